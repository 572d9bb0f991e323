#pragma once
// Plausible player names for fake opponents, made from the name parts of the text resource
// "BotNameDatabase" (one part per line). A name is either one part, capitalised, or two shortened
// parts joined, sometimes with digits appended or letters swapped for look-alike digits; it is 3 to
// 10 characters long.
//
// A plain object: whoever starts the program keeps one and calls ReadBotNames() before the first
// scene loads; tests make their own. Every draw goes through a draw source (engine::Random unless
// one is given), called in the order the algorithm in GetRandomBotName describes, so a test can
// script each path exactly.
//
// Name parts are UTF-8; lengths, cuts and reversal count characters (code points), and only ASCII
// letters change case. Empty lines stay in the list as read, but are never picked as a part.

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vowline::utilities {

class BotManager {
 public:
  static constexpr std::string_view BotNameDatabaseFileName = "BotNameDatabase";

  // An integer in min ... max, both ends included.
  using DrawSource = std::function<int(int min, int max)>;

  BotManager();
  explicit BotManager(DrawSource draw);

  // Loads the name parts; false (with an error line) when the resource is missing, and the list is
  // then unset.
  bool ReadBotNames();
  bool HasBotNames() const { return _botNames.has_value(); }
  // The lines as read, empty ones included; empty when the names were not read.
  const std::vector<std::string>& BotNames() const;

  // A new name; empty (with one warning per manager) before the names were read or when no line
  // holds a part.
  //
  // The draws, in order: r in 0 ... 99, then part A. Plain name (r < 50): A capitalised, with two
  // digits 0 ... 9 after a 1-character part or one after a 2-character part, cut to 10 characters.
  // Compound name: part B, m in 2 ... 5, n in 1 ... 5; when A is longer than m a coin (1 reverses)
  // and A cut to m characters; the same for B with n; S = A + B. Then p in 0 ... 99: when p < 20
  // either a 10-character S has its letters turned into look-alike digits, or k in 1 ... 10 - |S|
  // digits 1 ... 9 are appended. Last, a 1- or 2-character S gets digits as a plain name does and S
  // is capitalised.
  std::string GetRandomBotName();

  // The characters of `s` in reverse order.
  static std::string Reverse(std::string_view s);

 private:
  // Clamped, so a draw source that strays cannot index outside the parts.
  int Draw(int min, int max) const { return std::clamp(_draw(min, max), min, max); }
  const std::u32string& PickPart() const;
  void AppendDigitsToShortName(std::u32string& name) const;
  void Shorten(std::u32string& part, int length) const;

  DrawSource _draw;
  std::optional<std::vector<std::string>> _botNames;
  std::vector<std::u32string> _nameParts;  // the non-empty lines, decoded
  bool _warnedNoNames = false;
};

}  // namespace vowline::utilities
