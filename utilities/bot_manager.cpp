#include "utilities/bot_manager.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"

namespace vowline::utilities {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::size_t kMaxNameLength = 10;

// Malformed bytes become U+FFFD one by one, so a damaged line still gives a usable part.
std::u32string Decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the sequence length. A stray continuation byte such as
    // 0x80 matches no pattern and gets 0.
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || i + length > text.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The mask drops the length marker: for C3 A9 the length is 2, 0xC3 & 0x1F is 3, and (3 << 6)
    // | 0x29 gives U+00E9.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = valid && (next >> 6) == 0x2;
      c = (c << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(kReplacement);
      // Skips only the lead byte, so a good character after it survives: C3 41 gives U+FFFD, then
      // "A".
      ++i;
      continue;
    }
    out.push_back(c);
    i += length;
  }
  return out;
}

std::string Encode(const std::u32string& text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// CR, LF and CR LF each end one line. The rest after the last break is added even when empty:
// "a\r\nb\n" gives "a", "b" and "", and empty text gives one empty line.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.emplace_back(text.substr(start));
  return lines;
}

// Spaces around a part, and the byte-order mark an editor may put before the first, are not part of
// anyone's name.
std::u32string PartOf(std::string_view line) {
  std::u32string part = Decode(line);
  const auto blank = [](char32_t c) { return c == U' ' || c == U'\t' || c == 0xFEFF; };
  const auto first = std::find_if_not(part.begin(), part.end(), blank);
  const auto last = std::find_if_not(part.rbegin(), part.rend(), blank).base();
  // In an all-blank line first is the end and last the beginning, so the comparison also guards
  // against an inverted range.
  return first < last ? std::u32string(first, last) : std::u32string();
}

void Capitalise(std::u32string& name) {
  if (!name.empty() && name[0] >= U'a' && name[0] <= U'z') name[0] = name[0] - U'a' + U'A';
}

char32_t LookAlikeDigit(char32_t c) {
  // Each letter followed by the digit that looks like it; capitals swap like their small letters.
  constexpr std::u32string_view kPairs = U"o0d0l1i1z2e3a4s5g6t7b8j9";
  const char32_t small = c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
  for (std::size_t i = 0; i < kPairs.size(); i += 2) {
    if (kPairs[i] == small) return kPairs[i + 1];
  }
  return c;
}

char32_t Digit(int value) { return static_cast<char32_t>(U'0' + value); }

}  // namespace

BotManager::BotManager() : BotManager([](int min, int max) { return engine::Random::Range(min, max + 1); }) {}

BotManager::BotManager(DrawSource draw) : _draw(std::move(draw)) {}

bool BotManager::ReadBotNames() {
  // Looked up first so that a missing list is the one line below, not the loader's line as well.
  auto text = engine::Resources::Resolve(BotNameDatabaseFileName)
                  ? engine::Resources::LoadText(BotNameDatabaseFileName)
                  : nullptr;
  _nameParts.clear();
  if (!text) {
    _botNames.reset();
    engine::Log::Error("The bot name list " + std::string(BotNameDatabaseFileName) + " is missing from " +
                       engine::Resources::ContentRoot().string());
    return false;
  }
  _botNames = SplitLines(text->text);
  for (const std::string& line : *_botNames) {
    if (std::u32string part = PartOf(line); !part.empty()) _nameParts.push_back(std::move(part));
  }
  _warnedNoNames = false;
  return true;
}

const std::vector<std::string>& BotManager::BotNames() const {
  static const std::vector<std::string> none;
  return _botNames ? *_botNames : none;
}

// Needs a non-empty list: with no parts the range would be 0 to -1, which std::clamp does not
// allow. The reference points into the list, so callers copy the part before changing it.
const std::u32string& BotManager::PickPart() const {
  return _nameParts[static_cast<std::size_t>(Draw(0, static_cast<int>(_nameParts.size()) - 1))];
}

void BotManager::AppendDigitsToShortName(std::u32string& name) const {
  if (name.size() == 1) {
    name.push_back(Digit(Draw(0, 9)));
    name.push_back(Digit(Draw(0, 9)));
  } else if (name.size() == 2) {
    name.push_back(Digit(Draw(0, 9)));
  }
}

// The coin is drawn only when something is cut off. Reversing first keeps the tail, backwards:
// "Falcon" cut to 3 gives "noc" on a 1 and "Fal" on a 0.
void BotManager::Shorten(std::u32string& part, int length) const {
  const auto keep = static_cast<std::size_t>(length);
  if (part.size() <= keep) return;
  if (Draw(0, 1) == 1) std::reverse(part.begin(), part.end());
  part.resize(keep);
}

std::string BotManager::GetRandomBotName() {
  if (_nameParts.empty()) {
    if (!_warnedNoNames) {
      engine::Log::Warning(_botNames ? "Bot names: BotNameDatabase holds no name parts; bots get no names"
                                     : "Bot names: GetRandomBotName before ReadBotNames; bots get no names");
      _warnedNoNames = true;
    }
    return {};
  }
  const int r = Draw(0, 99);
  std::u32string name = PickPart();
  if (r < 50) {
    Capitalise(name);
    AppendDigitsToShortName(name);
    if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
    return Encode(name);
  }
  std::u32string second = PickPart();
  // The two upper limits add up to kMaxNameLength, so the joined name needs no cut of its own.
  const int m = Draw(2, 5);
  const int n = Draw(1, 5);
  Shorten(name, m);
  Shorten(second, n);
  name += second;
  if (Draw(0, 99) < 20) {
    // True only at exactly 10 characters, where no digit fits. At 9 the other branch draws from 1
    // to 1, so its range is never empty.
    if (name.size() > kMaxNameLength - 1) {
      std::transform(name.begin(), name.end(), name.begin(), LookAlikeDigit);
    } else {
      const int k = Draw(1, static_cast<int>(kMaxNameLength - name.size()));
      for (int i = 0; i < k; ++i) name.push_back(Digit(Draw(1, 9)));
    }
  }
  // Matters when two one-character parts got no digits above: "a" and "b" give "ab", which becomes
  // three characters here.
  AppendDigitsToShortName(name);
  // Done last because a reversed part can bring a small letter to the front; a leading digit stays
  // as it is.
  Capitalise(name);
  return Encode(name);
}

std::string BotManager::Reverse(std::string_view s) {
  std::u32string characters = Decode(s);
  std::reverse(characters.begin(), characters.end());
  return Encode(characters);
}

}  // namespace vowline::utilities
