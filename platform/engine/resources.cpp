#include "platform/engine/resources.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/template.h"

namespace vowline::engine {
namespace {

// With the transparent equality in the map below, this lets Found look up a string_view without
// allocating a string on a hit.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct Cache {
  std::filesystem::path root;
  // The type in the key makes the casts from void valid: an entry is cast back only to the type it
  // was stored under. It also lets one name hold a Json and a Template side by side.
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> assets;
  // Keys whose load has begun and not ended; used to notice a load that reaches itself again.
  std::vector<std::pair<std::type_index, std::string>> loading;
  // Names already found on disk. Templates name the same few assets thousands of times per level,
  // and asking the file system each time cost more than building the level; a name that was not
  // found is asked again, so a file written later is still seen.
  std::unordered_map<std::string, std::filesystem::path, NameHash, std::equal_to<>> resolved;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size >= 0) {
    // One read into a string of the file's size, rather than a stream's copies as it grows.
    std::string text(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (in.read(text.data(), size) && in.gcount() == size && in.peek() == std::ifstream::traits_type::eof())
      return text;
    in.clear();
  }
  in.seekg(0);
  std::ostringstream out;
  out << in.rdbuf();
  return std::move(out).str();
}

// A reader for the plain JSON of content files, several times faster than the general parser: it
// builds the same tree (numbers of the same kinds and values, a repeated key keeping its last value)
// but takes only ASCII text without \u escapes, nested at most kMaxDepth deep. Anything else, and
// every text that is not valid JSON, goes to the general parser, which also words the errors.
class PlainJsonReader {
 public:
  explicit PlainJsonReader(std::string_view text) : _p(text.data()), _end(text.data() + text.size()) {}

  std::optional<Json> Read() {
    Json value;
    if (!Value(value, 0)) return std::nullopt;
    SkipSpace();
    if (_p != _end) return std::nullopt;
    return value;
  }

 private:
  static constexpr int kMaxDepth = 200;

  void SkipSpace() { _p = SkipJsonSpace(_p, _end); }

  bool Literal(std::string_view word) {
    if (static_cast<std::size_t>(_end - _p) < word.size() || std::string_view(_p, word.size()) != word)
      return false;
    _p += word.size();
    return true;
  }

  bool Value(Json& out, int depth) {
    SkipSpace();
    if (_p == _end) return false;
    switch (*_p) {
      case '{':
        return Object(out, depth + 1);
      case '[':
        return Array(out, depth + 1);
      case '"': {
        std::string text;
        if (!String(text)) return false;
        out = std::move(text);
        return true;
      }
      case 't':
        out = true;
        return Literal("true");
      case 'f':
        out = false;
        return Literal("false");
      case 'n':
        out = nullptr;
        return Literal("null");
      default:
        return Number(out);
    }
  }

  bool Object(Json& out, int depth) {
    if (depth > kMaxDepth) return false;
    ++_p;
    out = Json::object();
    auto& members = out.get_ref<Json::object_t&>();
    SkipSpace();
    if (_p < _end && *_p == '}') {
      ++_p;
      return true;
    }
    for (;;) {
      SkipSpace();
      std::string key;
      if (_p == _end || *_p != '"' || !String(key)) return false;
      SkipSpace();
      if (_p == _end || *_p != ':') return false;
      ++_p;
      Json value;
      if (!Value(value, depth)) return false;
      members[std::move(key)] = std::move(value);
      SkipSpace();
      if (_p == _end) return false;
      const char next = *_p++;
      if (next == '}') return true;
      if (next != ',') return false;
    }
  }

  bool Array(Json& out, int depth) {
    if (depth > kMaxDepth) return false;
    ++_p;
    out = Json::array();
    auto& items = out.get_ref<Json::array_t&>();
    SkipSpace();
    if (_p < _end && *_p == ']') {
      ++_p;
      return true;
    }
    for (;;) {
      if (!Value(items.emplace_back(), depth)) return false;
      SkipSpace();
      if (_p == _end) return false;
      const char next = *_p++;
      if (next == ']') return true;
      if (next != ',') return false;
    }
  }

  bool String(std::string& out) {
    ++_p;
    const char* start = _p;
    while (_p < _end && *_p != '"' && *_p != '\\') {
      const auto c = static_cast<unsigned char>(*_p);
      if (c < 0x20 || c >= 0x80) return false;
      ++_p;
    }
    out.assign(start, _p);
    while (_p < _end && *_p != '"') {
      const auto c = static_cast<unsigned char>(*_p);
      if (c < 0x20 || c >= 0x80) return false;
      if (c != '\\') {
        out.push_back(*_p++);
        continue;
      }
      if (++_p == _end) return false;
      switch (*_p++) {
        case '"':
          out.push_back('"');
          break;
        case '\\':
          out.push_back('\\');
          break;
        case '/':
          out.push_back('/');
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        default:
          return false;
      }
    }
    if (_p == _end) return false;
    ++_p;
    return true;
  }

  bool Number(Json& out) {
    const char* start = _p;
    bool integer = true;
    const char* q = ScanJsonNumber(_p, _end, integer);
    if (!q) return false;
    _p = q;
    if (integer && *start == '-') {
      std::int64_t v = 0;
      if (std::from_chars(start, q, v).ec != std::errc()) return false;
      out = static_cast<Json::number_integer_t>(v);
      return true;
    }
    if (integer) {
      std::uint64_t v = 0;
      if (std::from_chars(start, q, v).ec != std::errc()) return false;
      out = static_cast<Json::number_unsigned_t>(v);
      return true;
    }
    double d = 0.0;
    const auto result = std::from_chars(start, q, d);
    if (result.ec != std::errc() || result.ptr != q || !std::isfinite(d)) return false;
    out = d;
    return true;
  }

  const char* _p;
  const char* _end;
};

}  // namespace

void Resources::SetContentRoot(const std::filesystem::path& root) {
  TheCache().root = root;
  TheCache().assets.clear();
  TheCache().resolved.clear();
}

const std::filesystem::path& Resources::ContentRoot() {
  if (TheCache().root.empty()) TheCache().root = DefaultContentRoot();
  return TheCache().root;
}

// The environment variable wins when it is set and not empty. Otherwise the folder sits beside the
// executable, so /opt/game/bin/app gives /opt/game/bin/content; the working directory serves only
// when the executable's link cannot be read.
std::filesystem::path Resources::DefaultContentRoot() {
  if (const char* env = std::getenv("VOWLINE_CONTENT"); env && *env) return env;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return exe.parent_path() / "content";
  return std::filesystem::current_path() / "content";
}

const std::filesystem::path* Resources::Found(std::string_view name) {
  auto& resolved = TheCache().resolved;
  if (auto it = resolved.find(name); it != resolved.end()) return &it->second;
  auto found = ResolveOnDisk(name);
  if (!found) return nullptr;
  return &resolved.emplace(std::string(name), std::move(*found)).first->second;
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view name) {
  if (const auto* file = Found(name)) return *file;
  return std::nullopt;
}

bool Resources::Exists(std::string_view name) { return Found(name) != nullptr; }

std::optional<std::filesystem::path> Resources::ResolveOnDisk(std::string_view name) {
  const std::filesystem::path relative(name);
  // Names are relative to the content root. Any ".." part is refused, even in "a/../b", which
  // would end up inside it.
  if (name.empty() || relative.is_absolute() || relative.has_root_name()) return std::nullopt;
  for (const auto& part : relative) {
    if (part == "..") return std::nullopt;
  }
  const std::filesystem::path base = ContentRoot() / relative;
  std::error_code ec;
  // A name with an extension is tried exactly first, then falls through: "level.v2" can still find
  // "level.v2.json". When both suffixes exist, .json wins.
  if (relative.has_extension() && std::filesystem::is_regular_file(base, ec)) return base;
  for (const char* ext : {".json", ".txt"}) {
    std::filesystem::path candidate = base;
    candidate += ext;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::shared_ptr<const void> Resources::Cached(const Key& key) {
  auto it = TheCache().assets.find(key);
  return it == TheCache().assets.end() ? nullptr : it->second;
}

void Resources::Store(const Key& key, std::shared_ptr<const void> asset) {
  TheCache().assets[key] = std::move(asset);
}

bool Resources::BeginLoading(const Key& key) {
  auto& loading = TheCache().loading;
  if (std::find(loading.begin(), loading.end(), key) != loading.end()) return false;
  loading.push_back(key);
  return true;
}

void Resources::EndLoading(const Key& key) {
  auto& loading = TheCache().loading;
  if (auto it = std::find(loading.begin(), loading.end(), key); it != loading.end()) loading.erase(it);
}

std::string Resources::FileLabel(std::string_view name) {
  // Lines about a data asset name the file it came from, as the JSON parser's lines do.
  if (const auto file = Resolve(name)) return file->lexically_relative(ContentRoot()).generic_string();
  return std::string(name) + ".json";
}

std::optional<std::pair<std::filesystem::path, std::string>> Resources::ReadResource(std::string_view name) {
  const auto file = Resolve(name);
  if (!file) {
    Log::Error("Resource not found: " + std::string(name));
    return std::nullopt;
  }
  auto text = ReadFile(*file);
  if (!text) {
    Log::Error("Resource could not be read: " + std::string(name));
    return std::nullopt;
  }
  // The resolved path travels with the text so that parse errors can name the actual file.
  return std::make_pair(*file, std::move(*text));
}

std::optional<std::string> Resources::ReadResourceQuietly(std::string_view name) {
  const auto* file = Found(name);
  return file ? ReadFile(*file) : std::nullopt;
}

std::shared_ptr<const TextAsset> Resources::LoadText(std::string_view name) {
  const Key key{std::type_index(typeid(TextAsset)), std::string(name)};
  if (auto cached = Cached(key)) return std::static_pointer_cast<const TextAsset>(cached);
  auto read = ReadResource(name);
  // Failures are not stored, so a later call tries the file again.
  if (!read) return nullptr;
  auto asset = std::make_shared<const TextAsset>(TextAsset{std::string(name), std::move(read->second)});
  Store(key, asset);
  return asset;
}

std::optional<Json> ParseJson(std::string_view text, std::string_view file) {
  if (auto plain = PlainJsonReader(text).Read()) return plain;
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // Count lines up to the failing byte ourselves so the position is the same for every reason.
    const std::size_t at = e.byte == 0 ? 0 : std::min<std::size_t>(e.byte - 1, text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < at; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    // The parser's message repeats its own position before the reason; keep only the reason, which
    // may itself contain ": " (an invalid string quotes what it last read).
    std::string reason = e.what();
    const auto position = reason.find(", column ");
    if (auto colon = reason.find(": ", position == std::string::npos ? 0 : position);
        colon != std::string::npos) {
      reason = reason.substr(colon + 2);
    }
    Log::Error(std::string(file) + ": not valid JSON at line " + std::to_string(line) + ", column " +
               std::to_string(column) + ": " + reason);
    return std::nullopt;
  }
}

std::optional<Json> Resources::ParseResource(std::string_view name) {
  // A JSON document already loaded as such is copied rather than read again.
  if (auto cached = Cached({std::type_index(typeid(Json)), std::string(name)})) {
    return *std::static_pointer_cast<const Json>(cached);
  }
  auto read = ReadResource(name);
  if (!read) return std::nullopt;
  return ParseJson(read->second, read->first.lexically_relative(ContentRoot()).generic_string());
}

std::shared_ptr<const Json> Resources::LoadJson(std::string_view name) {
  const Key key{std::type_index(typeid(Json)), std::string(name)};
  if (auto cached = Cached(key)) return std::static_pointer_cast<const Json>(cached);
  auto json = ParseResource(name);
  if (!json) return nullptr;
  auto asset = std::make_shared<const Json>(std::move(*json));
  Store(key, asset);
  return asset;
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view name) {
  const Key key{std::type_index(typeid(Template)), std::string(name)};
  if (auto cached = Cached(key)) return std::static_pointer_cast<const Template>(cached);
  // The template keeps the one parsed tree; a cached copy beside it would double what the
  // templates of a level weigh.
  auto json = ParseResource(name);
  if (!json) return nullptr;
  auto asset = std::make_shared<const Template>(std::string(name), std::move(*json));
  Store(key, asset);
  return asset;
}

// Looks only in the cache: a template not loaded yet gives null, with no disk access and no log
// line.
std::shared_ptr<const Template> Resources::FindLoadedTemplate(std::string_view name) {
  return std::static_pointer_cast<const Template>(
      Cached({std::type_index(typeid(Template)), std::string(name)}));
}

std::size_t Resources::UnloadUnusedAssets() {
  // Assets may hold other assets (a data asset naming a template), so freeing one can leave another
  // unused: sweep until nothing more goes.
  std::size_t removed = 0;
  for (bool again = true; again;) {
    again = false;
    for (auto it = TheCache().assets.begin(); it != TheCache().assets.end();) {
      if (it->second.use_count() == 1) {
        it = TheCache().assets.erase(it);
        ++removed;
        again = true;
      } else {
        ++it;
      }
    }
  }
  return removed;
}

std::size_t Resources::LoadedAssetCount() { return TheCache().assets.size(); }

}  // namespace vowline::engine
