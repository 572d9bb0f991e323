/*
 * Pins down the exact JSON text produced for single values, described objects and classes of
 * static fields. Text wraps the serializer and its whole output is compared, so field order,
 * number format and commas all count. The small described types show which members are written and
 * which are left out. The SaveDefinitionTest cases register classes in a registry that outlives a
 * test, so the fixture clears it before and after, and they use the stored accessors to list, read
 * and set static fields.
 */
#include "utilities/save_system_serializer.h"

#include <any>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "utilities/save_definition.h"

namespace vowline::utilities {
namespace {
// This file's own scope: other tests of its binary have helpers of the same names.
namespace save_system_serializer_test {

enum class Difficulty { Easy = 0, Normal = 1, Hard = 2 };
BOOST_DESCRIBE_ENUM(Difficulty, Easy, Normal, Hard)

template <typename T>
std::string Text(const T& value) {
  return SaveSystemSerializer::Serialize(value);
}

TEST(SaveSystemSerializerTest, EachKindOfValueHasItsForm) {
  // Two dates in these tests can be checked against each other: this one is written as
  // 5248820354427387904 and the Unix epoch, in Nested, as 5233041986427387904. The difference,
  // 15778368000000000, is 18262 days of 864000000000 ticks.
  const DateTime utc2020 = *DateTime::FromCivil(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc);
  // The constructor takes w first, whereas the text ends with w, so the 1 moves from the first
  // argument to the last member.
  glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  // Each pair holds the actual and the expected text. Floats keep at most seven significant digits
  // and doubles fifteen. An exponent appears when the whole part needs more digits than that or
  // the number is below 0.0001, so 1234567 stays plain and 12345678 becomes 1.234568E+07. Each
  // invalid byte becomes its own U+FFFD, three of them for \xED\xA0\x80. The literal with \xFF is
  // split before b because b is a hex digit and would join the escape. A map entry with an empty
  // key is left out.
  const std::pair<std::string, std::string> rows[] = {
      {Text(true), "true"},
      {Text(false), "false"},
      {Text(std::int32_t{-7}), "-7"},
      {Text(std::uint8_t{255}), "255"},
      {Text(std::int8_t{-128}), "-128"},
      {Text(std::numeric_limits<std::int64_t>::max()), "9223372036854775807"},
      {Text(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
      {Text(0.1f), "0.1"},
      {Text(1.5f), "1.5"},
      {Text(-2.0f), "-2"},
      {Text(100.0f), "100"},
      {Text(0.0001f), "0.0001"},
      {Text(0.00001f), "1E-05"},
      {Text(1234567.0f), "1234567"},
      {Text(12345678.0f), "1.234568E+07"},
      {Text(1e15f), "1E+15"},
      {Text(1.0f / 3.0f), "0.3333333"},
      {Text(0.1), "0.1"},
      {Text(1.0 / 3.0), "0.333333333333333"},
      {Text(1e-7), "1E-07"},
      {Text(123456789012345678.0), "1.23456789012346E+17"},
      {Text(Difficulty::Hard), "2"},
      {Text(std::string("plain")), R"("plain")"},
      {Text(std::string("a\"b\\c")), R"("a\"b\\c")"},
      {Text(std::string("\n\t\r\b\f\x01\x1f")), R"("\n\t\r\b\f\u0001\u001f")"},
      {Text(std::string("caf\xC3\xA9 \xF0\x9F\x8E\x82")), "\"caf\xC3\xA9 \xF0\x9F\x8E\x82\""},
      // Bytes that are not UTF-8 would make the whole text unreadable; they become U+FFFD.
      {Text(std::string("a\xFF"
                        "b\xC3")),
       "\"a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD\""},
      {Text(std::string("\xED\xA0\x80")), "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {Text(utc2020), R"("5248820354427387904")"},
      {Text(glm::vec2(1.0f, 2.0f)), R"({"x":1,"y":2})"},
      {Text(glm::vec3(1.5f, 0.0f, -2.0f)), R"({"x":1.5,"y":0,"z":-2})"},
      {Text(glm::vec4(1.0f, 2.0f, 3.0f, 4.0f)), R"({"x":1,"y":2,"z":3,"w":4})"},
      {Text(identity), R"({"x":0,"y":0,"z":0,"w":1})"},
      {Text(engine::Color{1.0f, 0.5f, 0.0f, 0.25f}), R"({"r":1,"g":0.5,"b":0,"a":0.25})"},
      {Text(engine::Rect{1.0f, 2.0f, 30.0f, 40.5f}), R"({"x":1,"y":2,"width":30,"height":40.5})"},
      {Text(engine::Bounds{{1.0f, 2.0f, 3.0f}, {0.5f, 0.5f, 0.5f}}),
       R"({"center":{"x":1,"y":2,"z":3},"extents":{"x":0.5,"y":0.5,"z":0.5}})"},
      {Text(std::map<int, std::string>{{5, "a"}}), R"({"5":"a"})"},
      {Text(std::map<std::string, int>{{"b", 2}, {"a", 1}}), R"({"a":1,"b":2})"},
      {Text(std::unordered_map<std::int64_t, bool>{{-3, true}}), R"({"-3":true})"},
      {Text(std::map<std::string, int>{{"", 1}, {"k", 2}}), R"({"k":2})"},
      {Text(std::vector<int>{}), "[]"},
      {Text(std::map<std::string, int>{}), "{}"},
      {Text(std::vector<std::string>{"a", "b"}), R"(["a","b"])"},
      {Text(std::array<int, 3>{1, 2, 3}), "[1,2,3]"},
      {Text(std::vector<std::vector<int>>{{1}, {}}), "[[1],[]]"},
      {Text(std::optional<int>(3)), "3"},
      {Text(std::optional<int>()), "null"},
      {Text(std::any(1.5)), "1.5"},
      {Text(std::any(std::vector<std::any>{true, std::string("x"), std::any()})), R"([true,"x",null])"},
      {Text(std::any(std::map<std::string, std::any>{{"k", 2}})), R"({"k":2})"},
  };
  for (const auto& [actual, expected] : rows) EXPECT_EQ(actual, expected);
}

TEST(SaveSystemSerializerTest, ValuesWithoutAFormAreLeftOutOrWrittenAsNull) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // A list writes null for an element without a form, so that later elements keep their index.
  // Maps and objects leave such an entry out, since the remaining ones are still identified by
  // their keys.
  EXPECT_EQ(Text(std::vector<std::optional<int>>{1, std::nullopt, 3}), "[1,null,3]");
  EXPECT_EQ(Text(std::vector<float>{nan, 1.0f}), "[null,1]");
  EXPECT_EQ(Text(std::map<int, double>{{1, inf}, {2, 2.0}, {3, -inf}}), R"({"2":2})");
  EXPECT_EQ(Text(glm::vec3(nan, 1.0f, nan)), R"({"y":1})");
  EXPECT_EQ(Text(std::any(glm::vec3(1.0f))), "null");
  EXPECT_EQ(Text(std::vector<std::any>{std::any(glm::vec2(0.0f)), std::any(1)}), "[null,1]");
}

struct Labelled {
  int count = 3;
  std::string label = "a\"b";
  std::optional<std::vector<std::string>> tags;
};
BOOST_DESCRIBE_STRUCT(Labelled, (), (count, label, tags))

struct Sparse {
  // Fields without a written value stand first, third and last, so a comma placed by position
  // instead of by written field would show up as a leading, doubled or trailing one.
  std::optional<int> first;
  int middle = 1;
  float notANumber = std::numeric_limits<float>::quiet_NaN();
  std::optional<std::string> last;
};
BOOST_DESCRIBE_STRUCT(Sparse, (), (first, middle, notANumber, last))

struct Empty {
  std::optional<int> only;
};
BOOST_DESCRIBE_STRUCT(Empty, (), (only))

TEST(SaveSystemSerializerTest, ObjectsWriteTheirValuedFieldsWithSingleCommas) {
  EXPECT_EQ(Text(Labelled{}), R"({"count":3,"label":"a\"b"})");
  EXPECT_EQ(Text(Sparse{}), R"({"middle":1})");
  EXPECT_EQ(Text(Sparse{7, 1, 0.5f, "z"}), R"({"first":7,"middle":1,"notANumber":0.5,"last":"z"})");
  EXPECT_EQ(Text(Empty{}), "{}");
  EXPECT_EQ(Text(std::vector<Labelled>{Labelled{}, Labelled{1, "", std::vector<std::string>{}}}),
            R"([{"count":3,"label":"a\"b"},{"count":1,"label":"","tags":[]}])");
}

struct Base {
  int inherited = 1;
  BOOST_DESCRIBE_CLASS(Base, (), (inherited), (), ())
};

// Being described is needed for a member to be written, but not enough: unlisted and _notListed
// are not described, while constant, kLimit and Method are described and still skipped.
class Record : public Base {
 public:
  int visible = 2;
  const int constant = 9;  // constants are never saved
  static constexpr int kLimit = 3;
  static inline int shared = 4;
  int unlisted = 5;
  void Method() {}
  Record() = default;
  Record(int hidden, int marked) : _hidden(hidden), _marked(marked) {}

 protected:
  int _hidden = 6;

 private:
  int _marked = 7;
  [[maybe_unused]] int _notListed = 8;
  BOOST_DESCRIBE_CLASS(Record, (Base), (visible, constant, kLimit, shared, Method), (_hidden), (_marked))
};

TEST(SaveSystemSerializerTest, SavedFieldsAreTheDescribedOnesBasesFirst) {
  // 60 and 70 replace the defaults 6 and 7, which shows that the protected and private values come
  // from this object. The static shared is written along with the object's own fields.
  EXPECT_EQ(Text(Record(60, 70)), R"({"inherited":1,"visible":2,"shared":4,"_hidden":60,"_marked":70})");
}

struct Nested {
  Labelled labelled;
  std::map<std::string, std::vector<glm::vec2>> paths{{"p", {glm::vec2(1.0f, 0.0f)}}};
  Difficulty difficulty = Difficulty::Normal;
  DateTime when{DateTime::kUnixEpochTicks, DateTimeKind::Utc};
};
BOOST_DESCRIBE_STRUCT(Nested, (), (labelled, paths, difficulty, when))

TEST(SaveSystemSerializerTest, NestedValuesUseTheirOwnForms) {
  EXPECT_EQ(Text(Nested{}),
            R"({"labelled":{"count":3,"label":"a\"b"},"paths":{"p":[{"x":1,"y":0}]},"difficulty":1,)"
            R"("when":"5233041986427387904"})");
}

// Saving a class by its static fields involves no object, so instanceOnly is missing from both the
// text and the list of accessors although it is described. _unsaved is static but not described,
// so it is missing too.
class Wallet {
 public:
  static inline int coins = 10;
  static inline std::vector<std::string> owned{"hat"};
  static inline std::optional<int> pending;
  int instanceOnly = 1;

 private:
  static inline float _bonus = 0.5f;
  [[maybe_unused]] static inline int _unsaved = 3;
  BOOST_DESCRIBE_CLASS(Wallet, (), (coins, owned, pending, instanceOnly), (), (_bonus))
};

class SaveDefinitionTest : public ::testing::Test {
 protected:
  SaveDefinitionTest() { engine::ReflectionRegistry::ClearForTests(); }
  ~SaveDefinitionTest() override { engine::ReflectionRegistry::ClearForTests(); }
};

TEST_F(SaveDefinitionTest, ARegisteredClassWritesItsStaticFieldsPrivateOnesIncluded) {
  EXPECT_EQ(SaveSystemSerializer::SerializeType<Wallet>(), R"({"coins":10,"owned":["hat"],"_bonus":0.5})");

  RegisterSaveDefinitionClass<Wallet>("Vowline.Tests.Wallet");
  const std::vector<SaveDefinitionClass> classes = SaveDefinitionClasses();
  ASSERT_EQ(classes.size(), 1u);
  const SaveClassAccess& access = *classes[0].access;
  EXPECT_EQ(classes[0].type, std::type_index(typeid(Wallet)));
  EXPECT_EQ(access.SaveKey(), "Vowline.Tests.Wallet");
  EXPECT_EQ(access.serialize(), R"({"coins":10,"owned":["hat"],"_bonus":0.5})");

  std::vector<std::pair<std::string, bool>> fields;
  for (const SaveFieldAccess& field : access.fields) fields.emplace_back(field.name, field.isPublic);
  // pending is listed although the text above lacks it: the accessors cover the described static
  // fields whether or not they hold a value. The outer parentheses keep the commas of the type
  // from splitting the macro's arguments.
  EXPECT_EQ(fields, (std::vector<std::pair<std::string, bool>>{
                        {"coins", true}, {"owned", true}, {"pending", true}, {"_bonus", false}}));
}

struct Progress {
  static inline int level = 1;
};
BOOST_DESCRIBE_STRUCT(Progress, (), (level))

TEST_F(SaveDefinitionTest, ClassesAreListedInRegistrationOrderWithTheirKeysAndAccessors) {
  RegisterSaveDefinitionClass<Progress>("Vowline.Tests.Progress", "Stats");
  RegisterSaveDefinitionClass<Wallet>("Vowline.Tests.Wallet");
  RegisterSaveDefinitionClass<Progress>("Vowline.Tests.Progress", "Stats");  // again: replaces
  // Carrying the attribute is not enough without the save system's accessors.
  engine::ReflectionRegistry::RegisterStaticClass<Empty>("Vowline.Tests.Bare",
                                                         {{std::string(kSaveDefinitionClassAttribute), ""}});

  const std::vector<SaveDefinitionClass> classes = SaveDefinitionClasses();
  // Four registrations leave two entries. Registering Progress again keeps its first place, and
  // Vowline.Tests.Bare has the attribute but no SaveClassAccess.
  ASSERT_EQ(classes.size(), 2u);
  EXPECT_EQ(classes[0].access->fullName, "Vowline.Tests.Progress");
  EXPECT_EQ(classes[0].access->SaveKey(), "Stats");
  EXPECT_EQ(classes[1].access->SaveKey(), "Vowline.Tests.Wallet");
  const engine::StaticClassInfo* info = engine::ReflectionRegistry::FindStaticClass("Vowline.Tests.Progress");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Attribute(kSaveDefinitionClassAttribute), "Stats");
  EXPECT_EQ(info->Facet<SaveClassAccess>(), classes[0].access);

  const SaveFieldAccess& level = classes[0].access->fields.at(0);
  // Set after registration, so the 4 read below shows that the accessor looks at the static when
  // it is called.
  Progress::level = 4;
  EXPECT_EQ(std::any_cast<int>(level.get()), 4);
  level.set(std::any(9));
  EXPECT_EQ(Progress::level, 9);
  engine::LogCapture log;
  level.set(std::any(std::string("nine")));
  EXPECT_EQ(Progress::level, 9);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, "Vowline.Tests.Progress.level"));
  // An empty std::any sets the field to 0, not to its declared initial value of 1, whereas the
  // wrong type above left it at 9.
  level.set(std::any());
  EXPECT_EQ(Progress::level, 0);
  // The fixture clears the registry but not this static, so the test restores it itself.
  Progress::level = 1;
}

}  // namespace save_system_serializer_test
}  // namespace
}  // namespace vowline::utilities
