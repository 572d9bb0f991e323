/*
 * Exercises access to C++ data by name at run time: enum names, static fields of plain structs and
 * fields of components, converted to and from JSON. Macros describe the types, the fixture
 * registers them, and the tests look up a type, pick a field and call its read or write. A refused
 * value comes back as false with a reason in problem, while a bad member inside a struct is logged
 * and the rest of the struct still loads. Registry and static fields outlive a single test, so the
 * fixture resets the fields around each one.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/field_codec.h"
#include "platform/engine/log.h"
#include "platform/engine/reflection.h"

namespace vowline::engine {
namespace {

// Gaps in the values make sure names come from the description, not from positions.
enum class Mood { Calm, Happy = 5, Angry };
BOOST_DESCRIBE_ENUM(Mood, Calm, Happy, Angry)

struct Gear {
  int level = 1;
  float weight = 0.5f;
};
BOOST_DESCRIBE_STRUCT(Gear, (), (level, weight))

struct Tuning {
  // Eight fields of eight different types, so a loop over the registered fields takes each of
  // these conversions through the same read and write calls.
  static inline int Lives = 3;
  static inline float Speed = 1.5f;
  static inline bool Hardcore = false;
  static inline std::string Greeting = "hi";
  static inline Mood StartMood = Mood::Calm;
  static inline std::vector<int> Steps = {1, 2};
  static inline glm::vec3 Offset{0.0f, 1.0f, 0.0f};
  static inline Gear Loadout{};
};
// The order of this list is the order of StaticClassInfo::fields, which a test compares name by
// name.
BOOST_DESCRIBE_STRUCT(Tuning, (), (Lives, Speed, Hardcore, Greeting, StartMood, Steps, Offset, Loadout))

struct OtherTuning {
  static inline int Coins = 0;
};
BOOST_DESCRIBE_STRUCT(OtherTuning, (), (Coins))

struct Untagged {
  static inline int Value = 0;
};
BOOST_DESCRIBE_STRUCT(Untagged, (), (Value))

// Component itself is not described; naming it as a base must still work.
class BaseProbe : public Component {
 public:
  // Reaches DerivedProbe's field list through the described base, although BaseProbe itself is not
  // registered.
  int shared = 0;
  int hidden = 1;
  BOOST_DESCRIBE_CLASS(BaseProbe, (Component), (shared, hidden), (), ())
};

class DerivedProbe : public BaseProbe {
 public:
  Mood mood = Mood::Calm;
  std::string hidden = "derived";  // hides the base's field of the same name
  BOOST_DESCRIBE_CLASS(DerivedProbe, (BaseProbe), (mood, hidden), (), ())
};

class UnregisteredProbe : public Component {};

// Static fields keep what a test reads into them, so without this the next test would start from
// those values. The tests count on exactly these defaults, such as Lives 3 and Loadout.level 1,
// and a field added to Tuning needs a line here too.
void ResetTuning() {
  Tuning::Lives = 3;
  Tuning::Speed = 1.5f;
  Tuning::Hardcore = false;
  Tuning::Greeting = "hi";
  Tuning::StartMood = Mood::Calm;
  Tuning::Steps = {1, 2};
  Tuning::Offset = {0.0f, 1.0f, 0.0f};
  Tuning::Loadout = {};
}

class ReflectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This concerns stderr output; the capture below still counts errors, which the test of a bad
    // struct member relies on.
    Log::SetStderrThreshold(LogSeverity::Exception);
    ResetTuning();
    // Registering again is harmless, so every test can rely on its own types being present.
    ReflectionRegistry::RegisterStaticClass<Tuning>("Tuning", {{"ReflectionTestTag", ""}, {"Key", "tuning"}});
    // Registered between the two tagged classes, so the lookup by attribute has something to skip.
    ReflectionRegistry::RegisterStaticClass<Untagged>("Untagged");
    ReflectionRegistry::RegisterStaticClass<OtherTuning>("OtherTuning", {{"ReflectionTestTag", "second"}});
    ReflectionRegistry::RegisterComponent<DerivedProbe>("DerivedProbe");
  }
  void TearDown() override { ResetTuning(); }

  // Finds a field by exact name. ADD_FAILURE records the failure without leaving the function, so
  // a reference must still be returned; the first field is used, which requires a class with at
  // least one.
  static const StaticField& Field(const StaticClassInfo& info, std::string_view name) {
    for (const StaticField& f : info.fields) {
      if (f.name == name) return f;
    }
    ADD_FAILURE() << "no static field " << name;
    return info.fields.front();
  }

  // Constructed with the fixture, before SetUp runs, so errors logged during registration would
  // count in the tests that expect none.
  LogCapture log;
};

TEST_F(ReflectionTest, EnumNamesComeFromTheDescription) {
  EXPECT_EQ(EnumName(Mood::Calm), "Calm");
  EXPECT_EQ(EnumName(Mood::Happy), "Happy");
  EXPECT_EQ(EnumName(Mood::Angry), "Angry");
  EXPECT_EQ(EnumName(static_cast<Mood>(1)), "");  // inside the gap: no name, not a neighbour's
  // Counts the described enumerators, not the span of their values, which runs from 0 to 6.
  EXPECT_EQ(EnumCount<Mood>(), 3u);

  EXPECT_EQ(EnumFromName<Mood>("Angry"), Mood::Angry);
  EXPECT_EQ(EnumFromName<Mood>("Happy"), Mood::Happy);
  // Matching is exact: a different case or a trailing space makes the name unknown.
  for (const char* unknown : {"", "angry", "Sad", "Happy "}) {
    EXPECT_EQ(EnumFromName<Mood>(unknown), std::nullopt) << unknown;
  }
}

// A number is accepted when it is an integer equal to a described value, so 5 gives Happy but 1,
// in the gap, is refused. Booleans and 1.0 are refused whatever their value, and 4000000000 does
// not fit the enum's int.
TEST_F(ReflectionTest, EnumCodecReadsNamesAndDescribedNumbersOnly) {
  struct Case {
    Json json;
    bool ok;
    Mood expected;
  };
  const Case cases[] = {
      {"Angry", true, Mood::Angry},      {5, true, Mood::Happy},    {6, true, Mood::Angry},
      {"angry", false, Mood::Calm},      {1, false, Mood::Calm},    {-1, false, Mood::Calm},
      {4000000000LL, false, Mood::Calm}, {true, false, Mood::Calm}, {1.0, false, Mood::Calm},
  };
  for (const Case& c : cases) {
    // Failing cases expect Calm again, so a refused number such as 1 that was stored anyway would
    // show.
    Mood value = Mood::Calm;
    FieldContext ctx;
    std::string problem;
    EXPECT_EQ(FieldCodec<Mood>::Read(c.json, value, ctx, problem), c.ok) << c.json;
    EXPECT_EQ(value, c.expected) << c.json;
    // The reason is filled in exactly when the read fails.
    EXPECT_EQ(problem.empty(), c.ok) << c.json << ": " << problem;
  }
  EXPECT_EQ(FieldCodec<Mood>::Write(Mood::Happy), Json("Happy"));
}

TEST_F(ReflectionTest, StaticClassesAreFoundByAttributeInRegistrationOrder) {
  // SetUp may have run several times in this process by now; a size of two shows that registering
  // again adds no duplicates.
  const auto tagged = ReflectionRegistry::StaticClassesWith("ReflectionTestTag");
  ASSERT_EQ(tagged.size(), 2u);
  EXPECT_EQ(tagged[0]->name, "Tuning");
  EXPECT_EQ(tagged[1]->name, "OtherTuning");
  EXPECT_TRUE(ReflectionRegistry::StaticClassesWith("NoSuchTag").empty());

  const StaticClassInfo* tuning = ReflectionRegistry::FindStaticClass("Tuning");
  ASSERT_EQ(tuning, tagged[0]);
  EXPECT_TRUE(tuning->HasAttribute("Key"));
  EXPECT_EQ(tuning->Attribute("Key"), "tuning");
  EXPECT_EQ(tuning->Attribute("ReflectionTestTag"), "");
  EXPECT_FALSE(tuning->HasAttribute("Other"));
  EXPECT_EQ(tagged[1]->Attribute("ReflectionTestTag"), "second");
  EXPECT_EQ(ReflectionRegistry::FindStaticClass("Nope"), nullptr);

  std::vector<std::string> names;
  for (const StaticField& f : tuning->fields) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Lives", "Speed", "Hardcore", "Greeting", "StartMood", "Steps",
                                             "Offset", "Loadout"}));
  // The field points at the real variable rather than a copy, so reads through the registry change
  // what game code sees.
  EXPECT_EQ(Field(*tuning, "Lives").address, static_cast<void*>(&Tuning::Lives));
  EXPECT_EQ(Field(*tuning, "StartMood").type, std::type_index(typeid(Mood)));
}

TEST_F(ReflectionTest, LookupsStayValidWhileOthersRegister) {
  const StaticClassInfo* tuning = ReflectionRegistry::FindStaticClass("Tuning");
  const ComponentType* probe = ReflectionRegistry::FindComponent("DerivedProbe");
  const auto tagged = ReflectionRegistry::StaticClassesWith("ReflectionTestTag");
  // Enough registrations to make a growing container reallocate several times. The fillers carry
  // no attribute, so the tagged lookup in other tests still finds two classes.
  for (int i = 0; i < 64; ++i)
    ReflectionRegistry::RegisterStaticClass<Untagged>("Filler" + std::to_string(i));
  // Read through the old pointers; with storage that moves on growth these would be freed memory.
  EXPECT_EQ(tuning->name, "Tuning");
  EXPECT_EQ(probe->name, "DerivedProbe");
  EXPECT_EQ(tagged[1]->name, "OtherTuning");
  EXPECT_EQ(ReflectionRegistry::FindStaticClass("Tuning"), tuning);
}

TEST_F(ReflectionTest, StaticFieldsWriteAndReadThroughTheRegistry) {
  const StaticClassInfo& tuning = *ReflectionRegistry::FindStaticClass("Tuning");
  // The starting numbers, such as 1.5 and 0.5, are exact in binary, so float fields compare equal
  // to the double literals. Enums are written by name, vectors as arrays and structs as objects.
  EXPECT_EQ(Field(tuning, "Lives").write(), Json(3));
  EXPECT_EQ(Field(tuning, "Speed").write(), Json(1.5));
  EXPECT_EQ(Field(tuning, "Hardcore").write(), Json(false));
  EXPECT_EQ(Field(tuning, "Greeting").write(), Json("hi"));
  EXPECT_EQ(Field(tuning, "StartMood").write(), Json("Calm"));
  EXPECT_EQ(Field(tuning, "Steps").write(), Json::parse("[1, 2]"));
  EXPECT_EQ(Field(tuning, "Offset").write(), Json::parse("[0.0, 1.0, 0.0]"));
  EXPECT_EQ(Field(tuning, "Loadout").write(), Json::parse(R"({"level": 1, "weight": 0.5})"));

  const Json incoming = Json::parse(R"({
    "Lives": 7, "Speed": 2.25, "Hardcore": true, "Greeting": "hello", "StartMood": "Angry",
    "Steps": [4, 5, 6], "Offset": [1, 2, 3], "Loadout": {"level": 9, "weight": 3}
  })");
  for (const StaticField& f : tuning.fields) {
    std::string problem;
    EXPECT_TRUE(f.read(incoming.at(f.name), problem)) << f.name << ": " << problem;
    // Round trip: what was read must be written back equal. 2.25 survives the trip through float
    // exactly, whereas a value like 2.1 could come back as a slightly different double.
    EXPECT_EQ(f.write(), incoming.at(f.name)) << f.name;
  }
  EXPECT_EQ(Tuning::Lives, 7);
  EXPECT_EQ(Tuning::Speed, 2.25f);
  EXPECT_TRUE(Tuning::Hardcore);
  EXPECT_EQ(Tuning::Greeting, "hello");
  EXPECT_EQ(Tuning::StartMood, Mood::Angry);
  EXPECT_EQ(Tuning::Steps, (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(Tuning::Offset, glm::vec3(1, 2, 3));
  EXPECT_EQ(Tuning::Loadout.level, 9);
  EXPECT_EQ(log.Count(LogSeverity::Error), 0u);
}

TEST_F(ReflectionTest, BadStaticValueLeavesTheFieldUnchanged) {
  const StaticClassInfo& tuning = *ReflectionRegistry::FindStaticClass("Tuning");
  // Each value has the wrong type or shape for its field: 2 is not taken as true, Offset has two
  // of its three numbers, and Loadout is an array where an object is needed.
  const Json bad = Json::parse(R"({
    "Lives": "seven", "Speed": "fast", "Hardcore": 2, "Greeting": 5, "StartMood": "Sleepy",
    "Steps": {"a": 1}, "Offset": [1, 2], "Loadout": [1]
  })");
  for (const StaticField& f : tuning.fields) {
    // The written JSON serves as a snapshot, since the loop does not know the C++ type of the
    // field.
    const Json before = f.write();
    std::string problem;
    EXPECT_FALSE(f.read(bad.at(f.name), problem)) << f.name;
    EXPECT_FALSE(problem.empty()) << f.name;
    EXPECT_EQ(f.write(), before) << f.name;
  }
  std::string problem;
  // 2 to the power 40 has 32 zero low bits, so plain truncation to int would quietly store 0. The
  // read must refuse it as out of range instead.
  EXPECT_FALSE(Field(tuning, "Lives").read(Json(1LL << 40), problem));
  EXPECT_NE(problem.find("range"), std::string::npos) << problem;
  EXPECT_EQ(Tuning::Lives, 3);
  // The registry hands the reason back; logging it with context is the caller's business.
  EXPECT_EQ(log.Count(LogSeverity::Error), 0u);
}

TEST_F(ReflectionTest, BadMemberOfAStaticStructIsReportedWithItsFullName) {
  const StaticClassInfo& tuning = *ReflectionRegistry::FindStaticClass("Tuning");
  std::string problem;
  // The struct read succeeds although level is bad: level keeps its 1, weight becomes 2, and the
  // failure goes to the log under the member's full name.
  EXPECT_TRUE(Field(tuning, "Loadout").read(Json::parse(R"({"level": "high", "weight": 2})"), problem));
  EXPECT_EQ(Tuning::Loadout.level, 1);
  EXPECT_EQ(Tuning::Loadout.weight, 2.0f);
  ASSERT_EQ(log.Count(LogSeverity::Error), 1u);
  EXPECT_TRUE(log.Contains("Tuning")) << log.Lines()[0].message;
  EXPECT_TRUE(log.Contains("Loadout.level")) << log.Lines()[0].message;
}

TEST_F(ReflectionTest, ComponentTypesListOwnAndInheritedFields) {
  const ComponentType* type = ReflectionRegistry::FindComponent("DerivedProbe");
  ASSERT_NE(type, nullptr);
  // Being a described base does not make a type findable; that takes its own registration.
  EXPECT_EQ(ReflectionRegistry::FindComponent("BaseProbe"), nullptr);
  ASSERT_NE(type->FindField("shared"), nullptr);
  ASSERT_NE(type->FindField("mood"), nullptr);
  EXPECT_EQ(type->FindField("Mood"), nullptr);

  auto component = type->create();
  // The factory hands back a general component, so the cast proves the concrete type. The pointer
  // borrows from component, which must outlive the uses below.
  auto* probe = dynamic_cast<DerivedProbe*>(component.get());
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(ReflectionRegistry::ComponentTypeName(*probe), "DerivedProbe");
  // A type that was not registered is reported under the general name instead of failing.
  EXPECT_EQ(ReflectionRegistry::ComponentTypeName(UnregisteredProbe{}), "Component");

  FieldContext ctx;
  std::string problem;
  EXPECT_TRUE(type->FindField("mood")->read(*probe, Json("Happy"), ctx, problem)) << problem;
  EXPECT_TRUE(type->FindField("shared")->read(*probe, Json(4), ctx, problem)) << problem;
  EXPECT_EQ(probe->mood, Mood::Happy);
  EXPECT_EQ(probe->shared, 4);
  EXPECT_EQ(type->FindField("mood")->write(*probe), Json("Happy"));

  // The derived declaration wins, as it does in C++.
  EXPECT_EQ(type->FindField("hidden")->write(*probe), Json("derived"));
  // The value check alone would pass if both fields were listed and the derived one came first;
  // the count shows the hidden base field is left out.
  EXPECT_EQ(std::count_if(type->fields.begin(), type->fields.end(),
                          [](const ComponentField& f) { return f.name == "hidden"; }),
            1);
}

}  // namespace
}  // namespace vowline::engine
