// The sandbox settings: a missing or broken file gives exactly one warning and every default; a value
// of the wrong kind gives one warning naming it and its default; keys nobody reads are named.

#include "platform/services/sandbox/sandbox_settings.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "tests/support/test_world.h"

namespace vowline::services::sandbox {
namespace {

using engine::LogSeverity;

enum class Color { Red, Green };
// The description gives the settings reader the enumerator names as text. The name "Red" in a
// settings text and the list "Red, Green" in the warning both depend on it, in this order.
BOOST_DESCRIBE_ENUM(Color, Red, Green)

// Every reader on a section, with the defaults a client would pass.
struct Read {
  double delay;
  double rate;
  bool ready;
  std::string text;
  Color color;
};
// Asks for each key exactly once, in the order of the fields in Read. Each reader gets its default
// here, so the result is complete even when the section holds nothing.
Read ReadAll(SandboxSection s) {
  return {s.Seconds("delay", 0.25), s.Rate("fillRate", 1.0), s.Bool("ready", true),
          s.String("text", "fallback"), s.Enum("color", Color::Green)};
}
// Repeats the defaults passed in ReadAll, so the two must change together. Exact comparison works
// because 0.25 and 1.0 have exact binary values.
void ExpectDefaults(const Read& r) {
  EXPECT_EQ(r.delay, 0.25);
  EXPECT_EQ(r.rate, 1.0);
  EXPECT_TRUE(r.ready);
  EXPECT_EQ(r.text, "fallback");
  EXPECT_EQ(r.color, Color::Green);
}

TEST(SandboxSettings, MissingFileGivesOneWarningAndTheDefaults) {
  testing::TempDir dir;
  engine::LogCapture log;
  // With an empty explicit path, PathFor falls back to sandbox.json in the new folder, where
  // nothing has been written.
  SandboxSettings settings = SandboxSettings::Load(SandboxSettings::PathFor({}, dir.Path()));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].severity, LogSeverity::Warning);
  EXPECT_TRUE(log.Contains((dir.Path() / "sandbox.json").string()));
  ExpectDefaults(ReadAll(settings.Section("svc")));
  // The missing file was already reported once, and asking for unread keys afterwards must not add
  // a second line.
  settings.WarnUnread();
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(SandboxSettings, BrokenFileGivesOneWarningAndTheDefaults) {
  // The texts cover an empty file, a syntax error, valid JSON whose root is not an object, and an
  // object followed by extra text. In the second, the delay of 2 must not survive: the default
  // 0.25 is expected.
  for (const char* text :
       {"", "{\"svc\": {\"delay\": 2,}", "[1, 2]", "\"text\"", "null", "{\"svc\": 1} trailing"}) {
    SCOPED_TRACE(text);
    testing::TempDir dir;
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // opens the file.
    std::ofstream(dir.Path() / "mine.json") << text;
    engine::LogCapture log;
    SandboxSettings settings = SandboxSettings::Load(dir.Path() / "mine.json");
    ExpectDefaults(ReadAll(settings.Section("svc")));
    settings.WarnUnread();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].severity, LogSeverity::Warning);
    EXPECT_TRUE(log.Contains("mine.json"));
  }
}

TEST(SandboxSettings, ReadsEveryKindOfValue) {
  engine::LogCapture log;
  SandboxSettings settings = SandboxSettings::Parse(
      R"({"svc": {"delay": 1.5, "fillRate": 0.25, "ready": false, "text": "hi", "color": "Red"}})", "test");
  const Read r = ReadAll(settings.Section("svc"));
  EXPECT_EQ(r.delay, 1.5);
  EXPECT_EQ(r.rate, 0.25);
  EXPECT_FALSE(r.ready);
  EXPECT_EQ(r.text, "hi");
  EXPECT_EQ(r.color, Color::Red);
  // All five keys were asked for, so there is nothing left to name.
  settings.WarnUnread();
  EXPECT_TRUE(log.Lines().empty());
}

TEST(SandboxSettings, AValueOfTheWrongKindWarnsWithItsNameAndTakesItsDefault) {
  struct Case {
    const char* member;
    const char* problem;
  };
  const Case cases[] = {
      {R"("delay": -1)", "svc.delay: must be a number of seconds, zero or more; using 0.25"},
      {R"("delay": "soon")", "svc.delay: must be a number of seconds"},
      {R"("fillRate": 1.5)", "svc.fillRate: must be a number from 0 to 1; using 1"},
      {R"("ready": "yes")", "svc.ready: must be true or false; using true"},
      {R"("text": 3)", "svc.text: must be a text; using \"fallback\""},
      {R"("color": "Blue")", "svc.color: must be one of Red, Green; using Green"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    engine::LogCapture log;
    // Puts the member inside a section, for example {"svc": {"delay": -1}}.
    SandboxSettings settings = SandboxSettings::Parse(std::string(R"({"svc": {)") + c.member + "}}", "test");
    ExpectDefaults(ReadAll(settings.Section("svc")));
    settings.WarnUnread();
    // One line covers two rules: the four absent keys take their defaults silently, and a rejected
    // value still counts as read, so WarnUnread does not name it again.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogSeverity::Warning, c.problem)) << log.Lines()[0].message;
  }
  engine::LogCapture log;
  // A number where a text is wanted brings up the default, but the message must leave it out,
  // unlike the "text" case above, which quotes "fallback".
  SandboxSettings tokens = SandboxSettings::Parse(R"({"svc": {"token": 5}})", "test");
  EXPECT_EQ(tokens.Section("svc").String("token", "default-token-8c1"), "default-token-8c1");
  EXPECT_FALSE(log.Contains("default-token-8c1")) << "a token is not quoted back";
  // Drops the line logged for the token, so the count below belongs to the next settings alone.
  log.Clear();
  SandboxSettings settings = SandboxSettings::Parse(R"({"svc": 3})", "test");
  ExpectDefaults(ReadAll(settings.Section("svc")));
  settings.WarnUnread();
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains(LogSeverity::Warning, "svc: must be an object; using the defaults"));
}

TEST(SandboxSettings, NamesTheKeysNoReadAskedFor) {
  engine::LogCapture log;
  SandboxSettings settings = SandboxSettings::Parse(
      R"({"svc": {"delay": 1, "dealy": 2, "banner": {"fillRate": 0.5, "fillrate": 1}, "values": {"Any": 1}},
          "admob": {}, "other": 3})",
      "test");
  SandboxSection svc = settings.Section("svc");
  // Reading "delay" marks only that exact key, which leaves the misspelt "dealy" to be named.
  svc.Seconds("delay", 0);
  svc.Section("banner").Rate("fillRate", 1);
  ASSERT_NE(svc.Raw("values"), nullptr);  // read whole: nothing under it is unknown
  EXPECT_TRUE(log.Lines().empty());
  settings.WarnUnread();
  // A section nobody opened gives one line under its own name, as "admob" does. Keys are
  // case-sensitive, so "fillrate" is unknown although "fillRate" was read.
  EXPECT_EQ(log.Count(LogSeverity::Warning), 4u);
  for (const char* path : {"svc.dealy", "svc.banner.fillrate", "admob", "other"}) {
    EXPECT_TRUE(log.Contains(std::string("Sandbox settings: ") + path + ": unknown setting")) << path;
  }
}

TEST(SandboxSettings, AnExplicitFileWinsOverTheDataFolder) {
  EXPECT_EQ(SandboxSettings::PathFor("/elsewhere/mine.json", "/data"),
            std::filesystem::path("/elsewhere/mine.json"));
  EXPECT_EQ(SandboxSettings::PathFor({}, "/data"), std::filesystem::path("/data/sandbox.json"));
}

}  // namespace
}  // namespace vowline::services::sandbox
