/*
 * Checks how a name list is split into parts and how random draws turn those parts into bot names.
 * Scripted tests replace the random source with a queue of expected ranges and values, which pins
 * down the order of the draws as well as the finished name. Seeded tests use the engine's own
 * generator instead and look at repeatability, length and variety over many names. The fixture
 * keeps the list in a temporary content root, and a separate test reads the shipped list from the
 * default root.
 */
#include "utilities/bot_manager.h"

#include <cctype>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "tests/support/test_world.h"

namespace vowline::utilities {
namespace {

using engine::LogSeverity;
using engine::Resources;

// One scripted draw: the range the algorithm must ask for and the value it gets.
struct Draw {
  // Both ends are inclusive: {0, 99} covers a hundred values, and picking from a single name asks
  // for {0, 0}.
  int min, max, value;
};

class BotManagerTest : public ::testing::Test {
 public:
  BotManagerTest() { Resources::SetContentRoot(content.Path()); }
  ~BotManagerTest() override { Resources::SetContentRoot(Resources::DefaultContentRoot()); }

 protected:
  void WriteNames(const std::string& text) {
    std::ofstream(content.Path() / "BotNameDatabase.txt", std::ios::binary) << text;
    Resources::SetContentRoot(content.Path());  // forgets what was loaded before
  }

  // A manager over `names` whose draws come from `script`; a draw outside it, or of another range,
  // fails the test.
  BotManager Scripted(const std::string& names) {
    WriteNames(names);
    // The callback reads the fixture's script at the time of each draw, so the script must be
    // filled before a name is requested and the fixture must outlive the returned manager.
    BotManager manager([this](int min, int max) {
      // An extra draw is reported and answered with a value in range, because front() on an empty
      // deque is undefined.
      if (script.empty()) {
        ADD_FAILURE() << "unscripted draw in " << min << " ... " << max;
        return min;
      }
      const Draw next = script.front();
      script.pop_front();
      EXPECT_EQ(min, next.min);
      EXPECT_EQ(max, next.max);
      return next.value;
    });
    EXPECT_TRUE(manager.ReadBotNames());
    return manager;
  }

  testing::TempDir content;
  engine::LogCapture log;
  std::deque<Draw> script;
};

TEST_F(BotManagerTest, LinesSplitAtEveryLineEndAndEmptyOnesStay) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  // A \r\n pair is one line end, but a lone \r is one too, so "\r\r\n" holds two ends and gives
  // three empty lines. An end at the close of the text leaves a final empty line.
  for (const Case& c : std::vector<Case>{{"anna\r\nben\rcara\ndave", {"anna", "ben", "cara", "dave"}},
                                         {"anna\n\nben", {"anna", "", "ben"}},
                                         {"anna\r\n", {"anna", ""}},
                                         {"\r\r\n", {"", "", ""}},
                                         {"solo", {"solo"}}}) {
    WriteNames(c.text);
    BotManager manager;
    ASSERT_TRUE(manager.ReadBotNames());
    EXPECT_EQ(manager.BotNames(), c.lines) << c.text;
  }
}

TEST_F(BotManagerTest, AMissingListIsOneErrorAndNoNames) {
  BotManager manager;
  EXPECT_EQ(manager.GetRandomBotName(), "");  // not read yet
  EXPECT_FALSE(manager.ReadBotNames());
  ASSERT_EQ(log.Count(LogSeverity::Error), 1u);
  EXPECT_TRUE(log.Contains(LogSeverity::Error, "The bot name list BotNameDatabase is missing from " +
                                                   engine::Resources::ContentRoot().string()));
  EXPECT_FALSE(manager.HasBotNames());
  EXPECT_TRUE(manager.BotNames().empty());
  EXPECT_EQ(manager.GetRandomBotName(), "");
  EXPECT_EQ(manager.GetRandomBotName(), "");
  EXPECT_EQ(log.Count(LogSeverity::Warning), 1u);  // said once, not per name

  WriteNames("\n\n");
  // A file of empty lines still counts as read. With nothing to pick from, the name is empty, and
  // the new read lets the warning be given once more.
  ASSERT_TRUE(manager.ReadBotNames());
  EXPECT_EQ(manager.GetRandomBotName(), "");
  EXPECT_EQ(log.Count(LogSeverity::Warning), 2u);
}

// The first draw chooses the path: 49 gives a plain name, 50 a compound. A plain name then draws
// an index among the non-empty lines, and digits if it is shorter than three characters. A
// compound draws two indices, two cut lengths (2 to 5, then 1 to 5), a reversal flag for each part
// longer than its cut, and a last 0 to 99 that decides on digits.
TEST_F(BotManagerTest, EachPathDrawsInItsOrderAndBuildsItsName) {
  struct Case {
    const char* what;
    const char* names;
    std::vector<Draw> draws;
    // For example, maximilian and jonathan with cuts 2 and 3 and both flags set turn into
    // nailimixam and nahtanoj, are cut to na and nah, and give Nanah.
    const char* name;
  };
  // In the Maxjo cases jo is shorter than its cut of 4, so there is one reversal flag, for
  // maximilian. A last draw of 20 adds nothing, while 19 wins and draws a count of 3 and the
  // digits 4, 1, 9. At ten letters a win swaps letters instead: Chrissebas becomes Chr1553845.
  const std::vector<Case> cases = {
      {"plain two letters get one digit", "al", {{0, 99, 10}, {0, 0, 0}, {0, 9, 7}}, "Al7"},
      {"plain one letter gets two digits", "q", {{0, 99, 49}, {0, 0, 0}, {0, 9, 0}, {0, 9, 9}}, "Q09"},
      {"plain long part is cut to ten", "bartholomewson", {{0, 99, 0}, {0, 0, 0}}, "Bartholome"},
      {"plain part keeps its own case", "McKay\nLee", {{0, 99, 3}, {0, 1, 0}}, "McKay"},
      {"compound without digits",
       "maximilian\njo",
       {{0, 99, 50}, {0, 1, 0}, {0, 1, 1}, {2, 5, 3}, {1, 5, 4}, {0, 1, 0}, {0, 99, 20}},
       "Maxjo"},
      {"compound winning the draw gets 1 ... 5 digits",
       "maximilian\njo",
       {{0, 99, 99},
        {0, 1, 0},
        {0, 1, 1},
        {2, 5, 3},
        {1, 5, 4},
        {0, 1, 0},
        {0, 99, 19},
        {1, 5, 3},
        {1, 9, 4},
        {1, 9, 1},
        {1, 9, 9}},
       "Maxjo419"},
      {"compound reverses before cutting",
       "maximilian\njonathan",
       {{0, 99, 60}, {0, 1, 0}, {0, 1, 1}, {2, 5, 2}, {1, 5, 3}, {0, 1, 1}, {0, 1, 1}, {0, 99, 80}},
       "Nanah"},
      {"ten letters winning the draw become look-alike digits",
       "christopher\nsebastian",
       {{0, 99, 77}, {0, 1, 0}, {0, 1, 1}, {2, 5, 5}, {1, 5, 5}, {0, 1, 0}, {0, 1, 0}, {0, 99, 0}},
       "Chr1553845"},
      {"look-alike digits, lower case",
       "odliz\nEASGT",
       {{0, 99, 77}, {0, 1, 0}, {0, 1, 1}, {2, 5, 5}, {1, 5, 5}, {0, 99, 5}},
       "0011234567"},
      {"look-alike digits, upper case, and letters without one",
       "BJDLx\nOIZet",
       {{0, 99, 77}, {0, 1, 0}, {0, 1, 1}, {2, 5, 5}, {1, 5, 5}, {0, 99, 5}},
       "8901x01237"},
      {"short compound gets a digit like a short name",
       "q\nr",
       {{0, 99, 50}, {0, 1, 0}, {0, 1, 1}, {2, 5, 5}, {1, 5, 1}, {0, 99, 99}, {0, 9, 3}},
       "Qr3"},
      {"empty lines are never picked", "\n\nal\n", {{0, 99, 10}, {0, 0, 0}, {0, 9, 5}}, "Al5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script.assign(c.draws.begin(), c.draws.end());
    BotManager manager = Scripted(c.names);
    EXPECT_EQ(manager.GetRandomBotName(), c.name);
    // Leftover draws mean the path asked for fewer than planned, which the checks inside the
    // callback cannot notice.
    EXPECT_TRUE(script.empty()) << script.size() << " scripted draws left";
  }
}

TEST_F(BotManagerTest, SeededNamesAreShortCapitalisedWordsAndRepeat) {
  WriteNames("al\nq\nmaximilian\njo\nchristopher\nsebastian\nodette\nzane\nbo\ngabriella\n\nte\n");
  BotManager first;
  BotManager second;
  ASSERT_TRUE(first.ReadBotNames());
  ASSERT_TRUE(second.ReadBotNames());
  engine::Random::Seed(404);
  std::vector<std::string> names;
  names.reserve(3000);
  for (int i = 0; i < 3000; ++i) names.push_back(first.GetRandomBotName());
  engine::Random::Seed(404);
  // Both managers read the same list, so the same seed must give the same names in the same order.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(second.GetRandomBotName(), names[std::size_t(i)]);

  bool sawDigits = false;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_GE(name.size(), 3u);
    ASSERT_LE(name.size(), 10u);
    // A look-alike name may open with a digit; anything else opens with a capital.
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name[0])) ||
                std::isdigit(static_cast<unsigned char>(name[0])));
    for (char ch : name) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch)));
    sawDigits = sawDigits || std::isdigit(static_cast<unsigned char>(name.back()));
  }
  // Guards the sample itself: without a name ending in a digit, the loop would not have exercised
  // the digit paths.
  EXPECT_TRUE(sawDigits);
  EXPECT_GT(std::set<std::string>(names.begin(), names.end()).size(), 500u);
  EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(BotManagerContent, TheShippedListHoldsOnlyNameParts) {
  Resources::SetContentRoot(Resources::DefaultContentRoot());
  engine::LogCapture log;
  BotManager manager;
  ASSERT_TRUE(manager.ReadBotNames());
  const auto& parts = manager.BotNames();
  EXPECT_GE(parts.size(), 150u);
  // A set drops duplicates, so equal sizes mean that no part is listed twice.
  EXPECT_EQ(std::set<std::string>(parts.begin(), parts.end()).size(), parts.size());
  for (const std::string& part : parts) {
    // Empty lines are kept as parts, so this also fails if the shipped file ends with a line
    // break.
    EXPECT_GE(part.size(), 2u) << part;
    EXPECT_LE(part.size(), 10u) << part;
    for (char ch : part) EXPECT_TRUE(std::islower(static_cast<unsigned char>(ch))) << part;
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST(BotManagerReverse, ReversesCharactersNotBytes) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c :
       std::vector<Case>{{"abc", "cba"}, {"", ""}, {"x", "x"}, {"Zo\xC3\xAB", "\xC3\xABoZ"}}) {
    // The ë is the two bytes C3 AB, which must keep their order; reversing byte by byte would put
    // AB first and break the UTF-8.
    EXPECT_EQ(BotManager::Reverse(c.in), c.out) << c.in;
  }
}

TEST_F(BotManagerTest, PartsAreCountedInCharacters) {
  // "Zoë" is three characters: a compound cut to three keeps it whole.
  script.assign({{0, 99, 50}, {0, 0, 0}, {0, 0, 0}, {2, 5, 3}, {1, 5, 1}, {0, 1, 0}, {0, 99, 50}});
  // The first cut equals the three characters, so that part draws no reversal flag; counted as
  // four bytes it would need one. The second use is cut to one character with its flag at 0, which
  // adds the final z.
  BotManager manager = Scripted("zo\xC3\xAB\n");
  EXPECT_EQ(manager.GetRandomBotName(), "Zo\xC3\xABz");
}

}  // namespace
}  // namespace vowline::utilities
