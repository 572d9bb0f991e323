#include "platform/engine/render/mesh_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/field_codec.h"

namespace vowline::engine {
namespace {

class PlainMeshScanner {
 public:
  explicit PlainMeshScanner(std::string_view text) : _text(text) {}

  bool Read(Mesh& mesh) {
    if (!Take('{')) return false;
    unsigned seen = 0;
    if (Peek() == '}') {
      ++_at;
    } else {
      do {
        std::string_view key;
        if (!Key(key) || !Take(':')) return false;
        const unsigned bit = MemberBit(key);
        if (bit == 0 || (seen & bit) != 0) return false;  // unknown or repeated: the general way
        seen |= bit;
        if (!Member(key, mesh)) return false;
      } while (Comma());
      if (!Take('}')) return false;
    }
    SkipSpace();
    return _at == _text.size();
  }

 private:
  static unsigned MemberBit(std::string_view key) {
    constexpr std::string_view kMembers[] = {"positions", "normals", "uvs", "colors", "indices", "subMeshes"};
    for (unsigned i = 0; i < std::size(kMembers); ++i) {
      if (key == kMembers[i]) return 1u << i;
    }
    return 0;
  }

  bool Member(std::string_view key, Mesh& mesh) {
    if (key == "positions") return List([&] { return Vector<3>(mesh.positions.emplace_back()); });
    if (key == "normals") return List([&] { return Vector<3>(mesh.normals.emplace_back()); });
    if (key == "uvs") return List([&] { return Vector<2>(mesh.uvs.emplace_back()); });
    if (key == "indices") return List([&] { return Index(mesh.indices.emplace_back()); });
    if (key == "colors") return List([&] { return ColorText(mesh.colors.emplace_back()); });
    return List([&] { return Range(mesh.subMeshes.emplace_back()); });
  }

  void SkipSpace() {
    while (_at < _text.size() &&
           (_text[_at] == ' ' || _text[_at] == '\n' || _text[_at] == '\r' || _text[_at] == '\t')) {
      ++_at;
    }
  }
  char Peek() {
    SkipSpace();
    return _at < _text.size() ? _text[_at] : '\0';
  }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++_at;
    return true;
  }
  bool Comma() { return Take(','); }

  template <typename Item>
  bool List(Item item) {
    if (!Take('[')) return false;
    if (Peek() == ']') {
      ++_at;
      return true;
    }
    do {
      if (!item()) return false;
    } while (Comma());
    return Take(']');
  }

  // A string without escapes; anything else is left to the general reader.
  bool Key(std::string_view& out) {
    if (!Take('"')) return false;
    const std::size_t start = _at;
    while (_at < _text.size() && _text[_at] != '"') {
      const auto c = static_cast<unsigned char>(_text[_at]);
      if (c == '\\' || c < 0x20) return false;
      ++_at;
    }
    if (_at == _text.size()) return false;
    out = _text.substr(start, _at - start);
    ++_at;
    return true;
  }

  // A JSON number read as the parser would (to the nearest double) and then narrowed as the field
  // reader narrows it. Forms JSON refuses (a leading '+' or '.', leading zeros, inf) are refused.
  bool Number(double& out) {
    SkipSpace();
    std::size_t at = _at;
    if (at < _text.size() && _text[at] == '-') ++at;
    if (at >= _text.size() || _text[at] < '0' || _text[at] > '9') return false;
    if (_text[at] == '0' && at + 1 < _text.size() && _text[at + 1] >= '0' && _text[at + 1] <= '9')
      return false;
    const char* first = _text.data() + _at;
    const char* last = _text.data() + _text.size();
    const auto [end, error] = std::from_chars(first, last, out, std::chars_format::general);
    if (error != std::errc() || end == first) return false;
    // A bare exponent or a second point, where from_chars stops short.
    const char next = end < last ? *end : '\0';
    if (next == '.' || next == 'e' || next == 'E') return false;
    // JSON needs a digit after '.' and after an exponent's sign, where from_chars takes "1." too.
    const std::string_view literal(first, static_cast<std::size_t>(end - first));
    for (std::size_t i = 0; i < literal.size(); ++i) {
      if (literal[i] != '.' && literal[i] != 'e' && literal[i] != 'E') continue;
      std::size_t digit = i + 1;
      if (literal[i] != '.' && digit < literal.size() && (literal[digit] == '+' || literal[digit] == '-'))
        ++digit;
      if (digit >= literal.size() || literal[digit] < '0' || literal[digit] > '9') return false;
    }
    // The parser keeps a literal without fraction or exponent as an integer and the field narrows
    // that integer: "-0" is a plain zero there, and a long one is rounded once, not twice.
    if (literal.find_first_of(".eE") == std::string_view::npos) {
      if (literal.size() > 15) return false;
      if (out == 0.0) out = 0.0;
    }
    _at = static_cast<std::size_t>(end - _text.data());
    return std::isfinite(out) && std::fabs(out) <= static_cast<double>(std::numeric_limits<float>::max());
  }

  template <int N, typename Vec>
  bool Vector(Vec& v) {
    if (!Take('[')) return false;
    for (int i = 0; i < N; ++i) {
      if (i > 0 && !Comma()) return false;
      double value = 0.0;
      if (!Number(value)) return false;
      v[i] = static_cast<float>(value);
    }
    return Take(']');
  }

  // Plain digits only, short enough to fit the field: signs, fractions and exponents go the
  // general way, which knows what to say of them.
  bool Unsigned(std::uint32_t& out) {
    SkipSpace();
    const std::size_t start = _at;
    std::uint64_t value = 0;
    while (_at < _text.size() && _text[_at] >= '0' && _text[_at] <= '9') {
      value = value * 10 + static_cast<std::uint64_t>(_text[_at] - '0');
      ++_at;
    }
    const std::size_t digits = _at - start;
    if (digits == 0 || digits > 9 || (digits > 1 && _text[start] == '0')) return false;
    if (_at < _text.size() && (_text[_at] == '.' || _text[_at] == 'e' || _text[_at] == 'E')) return false;
    out = static_cast<std::uint32_t>(value);
    return true;
  }
  bool Index(std::uint32_t& out) { return Unsigned(out); }

  bool ColorText(Color& out) {
    std::string_view text;
    if (!Key(text)) return false;
    FieldContext ctx;
    std::string problem;
    return FieldCodec<Color>::Read(Json(std::string(text)), out, ctx, problem);
  }

  bool Range(SubMesh& out) {
    if (!Take('{')) return false;
    bool start = false;
    bool count = false;
    do {
      std::string_view key;
      if (!Key(key) || !Take(':')) return false;
      if (key == "indexStart" && !start) {
        start = true;
        if (!Unsigned(out.indexStart)) return false;
      } else if (key == "indexCount" && !count) {
        count = true;
        if (!Unsigned(out.indexCount)) return false;
      } else {
        return false;
      }
    } while (Comma());
    return Take('}');
  }

  std::string_view _text;
  std::size_t _at = 0;
};

}  // namespace

std::optional<Mesh> ReadPlainMeshText(std::string_view text) {
  Mesh mesh;
  if (!PlainMeshScanner(text).Read(mesh)) return std::nullopt;
  return mesh;
}

}  // namespace vowline::engine
