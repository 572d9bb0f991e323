/*
 * Checks that JSON text turns into C++ values and back, and what becomes of text that is
 * malformed, incomplete or of the wrong kind. Read and ExpectRoundTrip handle whole values, while
 * Fill reads text over a Profile that starts from its defaults, which shows whether a field was
 * set or left alone. Two outcomes are kept apart: a read with no error but no value, and a failed
 * read whose status carries an error. Settings holds static fields, so its fixture resets them
 * around each test.
 */
#include "utilities/save_system_deserializer.h"

#include <any>
#include <clocale>
#include <cstdint>
#include <functional>
#include <limits>
#include <locale>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "utilities/save_definition.h"
#include "utilities/save_system_serializer.h"

namespace vowline::utilities {
namespace {
// This file's own scope: other tests of its binary have helpers of the same names.
namespace save_system_deserializer_test {

enum class Difficulty { Easy = 0, Normal = 1, Hard = 2 };
BOOST_DESCRIBE_ENUM(Difficulty, Easy, Normal, Hard)

template <typename T>
std::optional<T> Read(std::string_view text) {
  // An unexpected error is reported here, yet the value is still returned. A nullopt in a test
  // that reports nothing therefore means that the text was accepted but did not fit T, as with 3.5
  // read as an int.
  DeserializeResult<T> result = SaveSystemDeserializer::Deserialize<T>(text);
  EXPECT_TRUE(result.Ok()) << text << ": " << result.error;
  return result.value;
}

template <typename T>
void ExpectRoundTrip(const T& value) {
  const std::string text = SaveSystemSerializer::Serialize(value);
  EXPECT_EQ(Read<T>(text), std::optional<T>(value)) << text;
}

TEST(SaveSystemDeserializerTest, EachKindReadsBackWhatWasWritten) {
  ExpectRoundTrip(true);
  ExpectRoundTrip(std::int32_t{-7});
  ExpectRoundTrip(std::uint8_t{255});
  ExpectRoundTrip(std::numeric_limits<std::int64_t>::min());
  ExpectRoundTrip(std::numeric_limits<std::uint64_t>::max());
  ExpectRoundTrip(0.1f);
  ExpectRoundTrip(1e-5f);
  ExpectRoundTrip(-2.5e12f);
  ExpectRoundTrip(0.1);
  // Floating-point values in this list have a decimal text short enough to come back exactly:
  // 1/4096 is 0.000244140625, nine significant digits. A double is written with at most fifteen,
  // so 1.0 / 3.0 would return as a different number.
  ExpectRoundTrip(1.0 / 4096.0);
  ExpectRoundTrip(Difficulty::Hard);
  ExpectRoundTrip(std::string("a\"b\\c\n\x01 caf\xC3\xA9"));
  ExpectRoundTrip(*DateTime::FromCivil(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc));
  ExpectRoundTrip(DateTime(123'456'789, DateTimeKind::Local));
  ExpectRoundTrip(glm::vec2(1.5f, -2.0f));
  ExpectRoundTrip(glm::vec3(1.5f, 0.0f, -2.0f));
  ExpectRoundTrip(glm::vec4(1.0f, 2.0f, 3.0f, 4.0f));
  ExpectRoundTrip(glm::quat(0.5f, 0.5f, -0.5f, 0.5f));
  ExpectRoundTrip(engine::Color{1.0f, 0.5f, 0.0f, 0.25f});
  ExpectRoundTrip(engine::Rect{1.0f, 2.0f, 30.0f, 40.5f});
  const engine::Bounds bounds{{1.0f, 2.0f, 3.0f}, {0.5f, 0.25f, 4.0f}};
  const engine::Bounds readBounds =
      Read<engine::Bounds>(SaveSystemSerializer::Serialize(bounds)).value_or(engine::Bounds{});
  EXPECT_EQ(readBounds.center, bounds.center);
  EXPECT_EQ(readBounds.extents, bounds.extents);
  ExpectRoundTrip(std::map<int, std::string>{{5, "a"}, {-1, "b"}});
  ExpectRoundTrip(std::unordered_map<std::string, std::vector<int>>{{"k", {1, 2}}, {"e", {}}});
  ExpectRoundTrip(std::vector<std::vector<float>>{{0.5f}, {}});
  ExpectRoundTrip(std::array<int, 3>{1, 2, 3});
  ExpectRoundTrip(std::vector<std::optional<int>>{1, std::nullopt});
  ExpectRoundTrip(std::optional<int>(3));
}

TEST(SaveSystemDeserializerTest, ScalarsParseFromTheNodeTextOrGiveNone) {
  EXPECT_EQ(Read<int>("3"), 3);
  // Quotes around a number do not matter, but the whole text has to fit the type: 3.5 and
  // 2147483648, one past the largest 32-bit value, give none instead of being cut or wrapped.
  EXPECT_EQ(Read<int>(R"("3")"), 3);
  EXPECT_EQ(Read<int>("3.5"), std::nullopt);
  EXPECT_EQ(Read<int>("true"), std::nullopt);
  EXPECT_EQ(Read<int>("2147483648"), std::nullopt);
  EXPECT_EQ(Read<std::uint8_t>("256"), std::nullopt);
  EXPECT_EQ(Read<std::uint8_t>("-1"), std::nullopt);
  EXPECT_EQ(Read<std::int64_t>("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(Read<bool>("true"), true);
  EXPECT_EQ(Read<bool>(R"("true")"), std::nullopt);  // a bool only from a boolean node
  EXPECT_EQ(Read<bool>("1"), std::nullopt);
  EXPECT_EQ(Read<float>("1E-05"), 1e-5f);
  EXPECT_EQ(Read<float>(R"("0.25")"), 0.25f);
  EXPECT_EQ(Read<float>(R"("0,25")"), std::nullopt);
  EXPECT_EQ(Read<float>(R"("nan")"), std::nullopt);
  // The largest float is about 3.4e38, so this gives none rather than infinity. The next line
  // shows that the same text fits a double.
  EXPECT_EQ(Read<float>("1e39"), std::nullopt);
  EXPECT_EQ(Read<double>("1e39"), 1e39);
  EXPECT_EQ(Read<std::string>("12"), "12");
  EXPECT_EQ(Read<std::string>("false"), "false");
  EXPECT_EQ(Read<DateTime>(R"("not a date")"), std::nullopt);
  EXPECT_EQ(Read<DateTime>(R"("4611686018427387903")"), std::nullopt);  // beyond the last day
  EXPECT_EQ(Read<int>("null"), std::nullopt);
  EXPECT_EQ(Read<std::vector<int>>("null"), std::nullopt);
}

TEST(SaveSystemDeserializerTest, ComponentsMissingFromTheTextReadAsZero) {
  EXPECT_EQ(Read<glm::vec3>(R"({"x":1})"), glm::vec3(1.0f, 0.0f, 0.0f));
  // A component that does not parse counts as zero and the others are still read. An array does
  // not supply components, so [1,2] below gives a zero vector and not (1,2).
  EXPECT_EQ(Read<glm::vec3>(R"({"x":"bad","z":2})"), glm::vec3(0.0f, 0.0f, 2.0f));
  EXPECT_EQ(Read<glm::vec2>("[1,2]"), glm::vec2(0.0f));
  const engine::Bounds bounds = Read<engine::Bounds>(R"({"extents":{"y":3}})").value_or(engine::Bounds{});
  EXPECT_EQ(bounds.center, glm::vec3(0.0f));
  EXPECT_EQ(bounds.extents, glm::vec3(0.0f, 3.0f, 0.0f));
}

TEST(SaveSystemDeserializerTest, GeneralValuesFollowTheText) {
  const std::optional<std::any> value = Read<std::any>(R"([1.5,true,"s",{"k":"v","n":null},[]])");
  ASSERT_TRUE(value.has_value());
  // any_cast throws std::bad_any_cast unless the type matches exactly, so these casts also pin
  // down the types chosen: double for a number, std::map for an object, std::vector for an array.
  // The reference points into value.
  const auto& items = std::any_cast<const std::vector<std::any>&>(*value);
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(std::any_cast<double>(items[0]), 1.5);
  EXPECT_EQ(std::any_cast<bool>(items[1]), true);
  EXPECT_EQ(std::any_cast<std::string>(items[2]), "s");
  const auto& members = std::any_cast<const std::map<std::string, std::any>&>(items[3]);
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(std::any_cast<std::string>(members.at("k")), "v");
  EXPECT_TRUE(std::any_cast<const std::vector<std::any>&>(items[4]).empty());

  // Nesting deeper than any save needs reads as none below a limit instead of exhausting the stack.
  const std::string deep = std::string(20'000, '[') + std::string(20'000, ']');
  EXPECT_TRUE(Read<std::any>(deep).has_value());
}

TEST(SaveSystemDeserializerTest, ArgumentErrorsNameTheArgument) {
  const DeserializeResult<int> none = SaveSystemDeserializer::Deserialize<int>("");
  EXPECT_EQ(none.argument, "jsonString");
  EXPECT_FALSE(none.Ok());
  EXPECT_FALSE(none.value.has_value());
  for (std::string_view text : {"{", "  ", R"({"a":1,})", "nope"}) {
    const DeserializeResult<int> bad = SaveSystemDeserializer::Deserialize<int>(text);
    EXPECT_EQ(bad.argument, "node") << text;
    EXPECT_NE(bad.error.find("not JSON"), std::string::npos) << bad.error;
  }
  int target = 4;
  EXPECT_EQ(SaveSystemDeserializer::DeserializeInto("", target).argument, "jsonString");
  EXPECT_EQ(SaveSystemDeserializer::DeserializeInto("[", target).argument, "node");
  EXPECT_EQ(target, 4);
}

// Sets a comma-decimal language for the program (C++ and, where installed, the C library) and
// puts the previous one back.
class CommaLocale {
 public:
  // setlocale with nullptr changes nothing and returns the current name in storage that a later
  // call may overwrite, so the name is copied into a std::string before the constructor body
  // changes the locale.
  CommaLocale() : _previous(std::locale()), _previousC(std::setlocale(LC_ALL, nullptr)) {
    struct CommaDecimal : std::numpunct<char> {
      char do_decimal_point() const override { return ','; }
      char do_thousands_sep() const override { return '.'; }
    };
    // The new locale owns the facet through its reference count, so there is no delete. A locale
    // built from a facet has no name to pass on to the C library, hence the separate setlocale
    // below.
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // The loop stops at the first language that is installed. When none is, the C library keeps
    // its setting and the test covers the C++ locale alone.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
      if (std::setlocale(LC_NUMERIC, name) != nullptr) break;
    }
  }
  ~CommaLocale() {
    // The C++ locale goes back first: installing a named std::locale also sets the C locale, so in
    // the other order it would overwrite the C setting just restored.
    std::locale::global(_previous);
    std::setlocale(LC_ALL, _previousC.c_str());
  }

 private:
  std::locale _previous;
  std::string _previousC;
};

struct Tuning {
  float speed = 0.1f;
  glm::vec3 offset{1.5f, 0.0f, -2.0f};
  double precise = 0.1;
};
BOOST_DESCRIBE_STRUCT(Tuning, (), (speed, offset, precise))

TEST(SaveSystemDeserializerTest, DecimalPointIsADotInEveryDeviceLanguage) {
  CommaLocale comma;
  // A stream takes the global locale when it is constructed, so comma has to come before it.
  std::ostringstream probe;
  probe << 0.5;
  ASSERT_EQ(probe.str(), "0,5");  // the language is in force for streams

  const std::string text = SaveSystemSerializer::Serialize(Tuning{});
  EXPECT_EQ(text, R"({"speed":0.1,"offset":{"x":1.5,"y":0,"z":-2},"precise":0.1})");
  // Starts from zeros because Tuning's defaults equal the written numbers and would hide a field
  // that was not read.
  Tuning read{0.0f, glm::vec3(0.0f), 0.0};
  ASSERT_TRUE(SaveSystemDeserializer::DeserializeInto(text, read));
  EXPECT_EQ(read.speed, 0.1f);
  EXPECT_EQ(read.offset, glm::vec3(1.5f, 0.0f, -2.0f));
  EXPECT_EQ(read.precise, 0.1);
}

struct Inner {
  int a = 1;
  int b = 2;
};
BOOST_DESCRIBE_STRUCT(Inner, (), (a, b))

struct Profile {
  int count = 3;
  std::string label = "a\"b";
  std::optional<std::vector<std::string>> tags;
  Difficulty difficulty = Difficulty::Normal;
  std::map<int, std::string> names;
  std::map<std::string, int> scores{{"x", 1}};
  std::vector<int> levels{1, 2};
  Inner inner;
  // This element differs from Inner's defaults on purpose of comparison: reading [{"a":0}] into
  // history gives b = 2, not 8, so the list gets new elements instead of having its old ones
  // filled.
  std::vector<Inner> history{Inner{7, 8}};
  std::optional<Inner> maybe;
  bool flag = true;
  glm::vec3 position{4.0f, 5.0f, 6.0f};
  DateTime when{DateTime::kUnixEpochTicks, DateTimeKind::Utc};
};
BOOST_DESCRIBE_STRUCT(Profile, (),
                      (count, label, tags, difficulty, names, scores, levels, inner, history, maybe, flag,
                       position, when))

Profile Fill(std::string_view text, DeserializeStatus* status = nullptr) {
  Profile profile;
  DeserializeStatus result = SaveSystemDeserializer::DeserializeInto(text, profile);
  // A caller that passes status judges the outcome itself. The profile is returned either way, so
  // the caller can see which fields were set before a failed read stopped.
  if (status)
    *status = result;
  else
    EXPECT_TRUE(result.Ok()) << result.error;
  return profile;
}

TEST(SaveSystemDeserializerFieldTest, TheLabelledObjectWritesTwoMembersAndReadsBack) {
  Profile source;
  const std::string text = SaveSystemSerializer::Serialize(source);
  // Twenty-nine characters reach two letters into the key after label. That key is difficulty and
  // not tags, since an optional field without a value is not written.
  EXPECT_EQ(text.substr(0, 29), R"({"count":3,"label":"a\"b","di)");
  source.count = 9;
  source.label = "c";
  source.tags = std::vector<std::string>{"t"};
  const Profile read = Fill(SaveSystemSerializer::Serialize(source));
  EXPECT_EQ(read.count, 9);
  EXPECT_EQ(read.label, "c");
  EXPECT_EQ(read.tags, std::vector<std::string>{"t"});
}

TEST(SaveSystemDeserializerFieldTest, EnumerationsReadFromNumberOrNameInAnyCase) {
  Profile hard;
  hard.difficulty = Difficulty::Hard;
  EXPECT_NE(SaveSystemSerializer::Serialize(hard).find(R"("difficulty":2)"), std::string::npos);
  for (std::string_view text : {R"({"difficulty":2})", R"({"difficulty":"2"})", R"({"difficulty":"Hard"})",
                                R"({"difficulty":"hARD"})"}) {
    EXPECT_EQ(Fill(text).difficulty, Difficulty::Hard) << text;
  }
  EXPECT_EQ(static_cast<int>(Fill(R"({"difficulty":7})").difficulty), 7);  // numbers need not be members
}

TEST(SaveSystemDeserializerFieldTest, AnEnumerationTextNamingNoMemberEndsTheReadWithALoggedError) {
  engine::LogCapture log;
  DeserializeStatus status;
  const Profile read = Fill(R"({"count":5,"difficulty":"Purple","label":"late"})", &status);
  EXPECT_FALSE(status.Ok());
  EXPECT_TRUE(status.argument.empty());
  EXPECT_NE(status.error.find("'Purple' at difficulty"), std::string::npos) << status.error;
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, "'Purple' at difficulty"));
  EXPECT_EQ(read.count, 5);  // set before the failure
  EXPECT_EQ(read.difficulty, Difficulty::Normal);
  EXPECT_EQ(read.label, "a\"b");  // never reached

  // Inside a list the failure ends the read as well, and says where it happened.
  const DeserializeResult<std::vector<Difficulty>> list =
      SaveSystemDeserializer::Deserialize<std::vector<Difficulty>>(R"(["easy","nope"])");
  // No partial list is returned, although "easy" at index 0 is a valid name.
  EXPECT_FALSE(list.value.has_value());
  EXPECT_NE(list.error.find("[1]"), std::string::npos) << list.error;
}

TEST(SaveSystemDeserializerFieldTest, IntKeyedMapsWriteKeysAsStringsAndReadThemAsNumbers) {
  Profile source;
  source.names = {{5, "a"}};
  const std::string text = SaveSystemSerializer::Serialize(source);
  EXPECT_NE(text.find(R"("names":{"5":"a"})"), std::string::npos) << text;
  EXPECT_EQ(Fill(text).names, (std::map<int, std::string>{{5, "a"}}));

  engine::LogCapture log;
  DeserializeStatus status;
  // Members are read in the order of the text, not of the declaration: count is declared before
  // names but stands after it here, so the failure at 'five' leaves it at 3. The valid entry 5 is
  // dropped along with the bad one.
  const Profile read = Fill(R"({"names":{"5":"a","five":"b"},"count":1})", &status);
  EXPECT_FALSE(status.Ok());
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, "'five'"));
  EXPECT_TRUE(read.names.empty());
  EXPECT_EQ(read.count, 3);
}

TEST(SaveSystemDeserializerFieldTest, ObjectFieldsAreFilledInPlace) {
  const Profile read = Fill(R"({"inner":{"a":5,"unknown":1},"maybe":{"b":9},"position":{"x":1}})");
  EXPECT_EQ(read.inner.a, 5);
  EXPECT_EQ(read.inner.b, 2);  // absent from the text: keeps its value
  ASSERT_TRUE(read.maybe.has_value());
  EXPECT_EQ(read.maybe->a, 1);  // an empty optional is read as a new value
  EXPECT_EQ(read.maybe->b, 9);
  EXPECT_EQ(read.position, glm::vec3(1.0f, 0.0f, 0.0f));  // vectors are built from their components

  Profile holding;
  // An optional that already holds a value is filled in place: a stays 3, where the empty one
  // above took the default 1.
  holding.maybe = Inner{3, 4};
  ASSERT_TRUE(SaveSystemDeserializer::DeserializeInto(R"({"maybe":{"b":0}})", holding));
  EXPECT_EQ(holding.maybe->a, 3);
  EXPECT_EQ(holding.maybe->b, 0);

  // Elements of a list are new values, so their absent members take the defaults.
  EXPECT_EQ(Fill(R"({"history":[{"a":0}]})").history.at(0).b, 2);
}

TEST(SaveSystemDeserializerFieldTest, EmptyCollectionsWriteAndReadAsEmpty) {
  Profile source;
  // Both fields hold elements by default, so once cleared they must be written as [] and {} rather
  // than left out; otherwise Fill would bring the defaults back.
  source.levels.clear();
  source.scores.clear();
  const std::string text = SaveSystemSerializer::Serialize(source);
  EXPECT_NE(text.find(R"("scores":{},"levels":[])"), std::string::npos) << text;
  const Profile read = Fill(text);
  EXPECT_TRUE(read.levels.empty());
  EXPECT_TRUE(read.scores.empty());
}

TEST(SaveSystemDeserializerFieldTest, MembersThatDoNotFitAreSkippedOrFollowTheReadingRules) {
  struct Case {
    const char* text;
    std::function<bool(const Profile&)> holds;
  };
  const Profile defaults;
  // Fill also expects a status without error, so each row states that its text is accepted as well
  // as what it leaves in the profile. In the first row flag stays true because the number 1 is not
  // a boolean node.
  const Case cases[] = {
      // Values that do not parse are skipped; the field keeps its value.
      {R"({"count":"many","flag":1,"when":"soon","label":null})",
       [&](const Profile& p) {
         return p.count == 3 && p.flag && p.when == defaults.when && p.label == defaults.label;
       }},
      {R"({"nothing":1,"Count":4})", [](const Profile& p) { return p.count == 3; }},  // names match exactly
      {R"({"flag":false,"count":-1})", [](const Profile& p) { return !p.flag && p.count == -1; }},
      // A list given anything but an array becomes empty; a text or list given an object keeps its value.
      {R"({"levels":5})", [](const Profile& p) { return p.levels.empty(); }},
      {R"({"levels":{"a":1},"label":{"a":1}})",
       [&](const Profile& p) { return p.levels == defaults.levels && p.label == defaults.label; }},
      // A vector given something other than an object is built from zero components.
      {R"({"position":"up"})", [](const Profile& p) { return p.position == glm::vec3(0.0f); }},
      {R"({"tags":null,"maybe":null})", [](const Profile& p) { return !p.tags && !p.maybe; }},
      {R"({"scores":{"x":"bad","y":2}})",
       [](const Profile& p) {
         // The default entry x = 1 is gone: the map is built from the text, and an entry whose
         // value does not parse is skipped. A key that does not parse, by contrast, ends the read.
         return p.scores == std::map<std::string, int>{{"y", 2}};
       }},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.holds(Fill(c.text))) << c.text;
  }

  // A struct field given something other than an object is built anew, with its defaults.
  Profile rebuilt;
  // Both values differ from the defaults 1 and 2, so seeing the defaults afterwards proves that a
  // new Inner was assigned. The same mismatch at the top level, further down, changes nothing and
  // still succeeds.
  rebuilt.inner = Inner{9, 9};
  ASSERT_TRUE(SaveSystemDeserializer::DeserializeInto(R"({"inner":7})", rebuilt));
  EXPECT_EQ(rebuilt.inner.a, 1);
  EXPECT_EQ(rebuilt.inner.b, 2);

  // A struct filled from a node that is not an object is left as it is.
  Profile kept;
  kept.count = 11;
  EXPECT_TRUE(SaveSystemDeserializer::DeserializeInto("[1,2]", kept));
  EXPECT_EQ(kept.count, 11);
  EXPECT_EQ(SaveSystemDeserializer::Deserialize<Profile>("[1,2]").value->count, 3);
}

class Settings {
 public:
  static inline int volume = 5;
  static inline Difficulty difficulty = Difficulty::Normal;

  static int Secret() { return _secret; }
  static void Reset() {
    volume = 5;
    difficulty = Difficulty::Normal;
    _secret = 1;
  }

 private:
  static inline int _secret = 1;
  // The description stands inside the class because it has to name the private _secret. Its lists
  // are the bases, then the public, protected and private members.
  BOOST_DESCRIBE_CLASS(Settings, (), (volume, difficulty), (), (_secret))
};

class SaveDefinitionApplyTest : public ::testing::Test {
 protected:
  SaveDefinitionApplyTest() {
    engine::ReflectionRegistry::ClearForTests();
    Settings::Reset();
  }
  ~SaveDefinitionApplyTest() override {
    engine::ReflectionRegistry::ClearForTests();
    Settings::Reset();
  }
};

TEST_F(SaveDefinitionApplyTest, AClassOfStaticFieldsIsFilledAndReportsAFailedRead) {
  ASSERT_TRUE(SaveSystemDeserializer::DeserializeType<Settings>(R"({"volume":8,"_secret":42})"));
  EXPECT_EQ(Settings::volume, 8);
  EXPECT_EQ(Settings::Secret(), 42);
  EXPECT_EQ(SaveSystemDeserializer::DeserializeType<Settings>("").argument, "jsonString");

  RegisterSaveDefinitionClass<Settings>("Vowline.Tests.Settings");
  const SaveClassAccess& access = *SaveDefinitionClasses().at(0).access;
  std::string error;
  const std::optional<json::JsonDocument> saved = json::JsonDocument::Parse(access.serialize(), error);
  ASSERT_TRUE(saved.has_value()) << error;
  // Without this reset the checks below would pass on values still in place from before; after it,
  // 8 and 42 have to come from the saved text.
  Settings::Reset();
  EXPECT_TRUE(access.apply(saved->Root(), error));
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(Settings::volume, 8);
  EXPECT_EQ(Settings::Secret(), 42);

  engine::LogCapture log;
  const auto bad = json::JsonDocument::Parse(R"({"difficulty":"Nightmare","volume":1})", error);
  ASSERT_TRUE(bad.has_value());
  EXPECT_FALSE(access.apply(bad->Root(), error));
  EXPECT_NE(error.find("'Nightmare' at difficulty"), std::string::npos) << error;
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 1u);
  // The text does hold volume 1, but after the failing difficulty, so the value from the earlier
  // apply stays.
  EXPECT_EQ(Settings::volume, 8);
}

}  // namespace save_system_deserializer_test
}  // namespace
}  // namespace vowline::utilities
