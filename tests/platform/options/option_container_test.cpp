/*
 * Checks options, which are named and typed views of values that live elsewhere, and the container
 * that owns and looks them up. Typed tests run the same body for each supported value type, taking
 * samples from Values and registering through AddTyped or Bind. Reads and writes go straight to
 * the bound getter, setter or variable. Misuse leaves the value alone and shows up as a warning,
 * an error or a null pointer, so the other tests watch the captured log.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "platform/engine/color.h"
#include "platform/engine/log.h"
#include "platform/options/option_container.h"

namespace vowline::options {
namespace {

using engine::Color;
using engine::LogSeverity;

// Two distinct values of each option type and how the container adds it.
template <typename T>
struct Values;
// The general template has no body, so a type listed for the typed tests without its own
// specialisation fails to compile.
template <>
struct Values<int> {
  static constexpr OptionType type = OptionType::Int;
  static int A() { return 3; }
  static int B() { return -40; }
};
template <>
struct Values<float> {
  static constexpr OptionType type = OptionType::Float;
  static float A() { return 0.25f; }
  static float B() { return 12.5f; }
};
template <>
struct Values<std::string> {
  static constexpr OptionType type = OptionType::String;
  // The leading zero would be lost if the text were ever turned into a number and back.
  static std::string A() { return "0900"; }
  static std::string B() { return "a value too long for the small-string buffer"; }
};
template <>
struct Values<Color> {
  static constexpr OptionType type = OptionType::Color;
  static Color A() { return {0.1f, 0.2f, 0.3f, 1.0f}; }
  // A red of 2 lies above the usual 0 to 1 range and must come back unclamped.
  static Color B() { return {2.0f, 0.0f, 0.5f, 0.5f}; }
};
template <>
struct Values<glm::vec3> {
  static constexpr OptionType type = OptionType::Vector3;
  static glm::vec3 A() { return {1, 2, 3}; }
  static glm::vec3 B() { return {-0.5f, 0, 9}; }
};
template <>
struct Values<bool> {
  static constexpr OptionType type = OptionType::Bool;
  static bool A() { return false; }
  static bool B() { return true; }
};

// Maps T to the matching Add method, so that one test body can serve every type. The branches for
// other types are discarded at compile time; otherwise their calls would have to accept functions
// of the wrong type.
template <typename T>
Option* AddTyped(OptionContainer& c, OptionDef def, std::function<T()> get,
                 std::function<void(const T&)> set) {
  if constexpr (std::same_as<T, int>) return c.AddInt(std::move(def), std::move(get), std::move(set));
  if constexpr (std::same_as<T, float>) return c.AddFloat(std::move(def), std::move(get), std::move(set));
  if constexpr (std::same_as<T, std::string>)
    return c.AddString(std::move(def), std::move(get), std::move(set));
  if constexpr (std::same_as<T, Color>) return c.AddColor(std::move(def), std::move(get), std::move(set));
  if constexpr (std::same_as<T, glm::vec3>)
    return c.AddVector3(std::move(def), std::move(get), std::move(set));
  if constexpr (std::same_as<T, bool>) return c.AddBool(std::move(def), std::move(get), std::move(set));
}

template <typename T>
class OptionTypeTest : public ::testing::Test {};
using OptionTypes = ::testing::Types<int, float, std::string, Color, glm::vec3, bool>;
// Each TYPED_TEST below is instantiated once for every type in the list.
TYPED_TEST_SUITE(OptionTypeTest, OptionTypes);

TYPED_TEST(OptionTypeTest, ReadsAndWritesTheBoundValueWithNothingCached) {
  using T = TypeParam;
  T bound = Values<T>::A();
  int reads = 0;
  int writes = 0;
  OptionContainer container("Debug");
  Option* option = AddTyped<T>(
      container, {.name = "Value", .category = "Tests"},
      [&] {
        ++reads;
        return bound;
      },
      [&](const T& v) {
        ++writes;
        bound = v;
      });
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(option->Type(), Values<T>::type);
  EXPECT_FALSE(option->IsReadOnly());

  EXPECT_EQ(option->template Get<T>(), Values<T>::A());
  bound = Values<T>::B();  // changed behind the option's back
  EXPECT_EQ(option->template Get<T>(), Values<T>::B());
  // One getter call for each Get and none for registering the option or asking its type.
  EXPECT_EQ(reads, 2);

  // The bound value is B at this point, so this is a real change back to A.
  EXPECT_TRUE(option->Set(Values<T>::A()));
  EXPECT_EQ(bound, Values<T>::A());
  EXPECT_EQ(writes, 1);
}

TYPED_TEST(OptionTypeTest, BindFollowsAVariable) {
  using T = TypeParam;
  T variable = Values<T>::A();
  OptionContainer container("Debug");
  // The type is deduced from the variable. The option refers to that variable instead of copying
  // it, so the variable has to outlive its use through the option.
  Option* option = container.Bind({.name = "Field"}, variable);
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(option->Type(), Values<T>::type);
  variable = Values<T>::B();
  EXPECT_EQ(option->template Get<T>(), Values<T>::B());
  option->Set(Values<T>::A());
  EXPECT_EQ(variable, Values<T>::A());
}

TEST(OptionTest, WrongTypeAndReadOnlyAccessLeaveTheValueAlone) {
  engine::LogCapture log;
  int value = 7;
  OptionContainer container("Debug");
  Option* number = container.Bind({.name = "Count"}, value);
  // Leaving out the setter is what makes an option read-only.
  Option* shown = container.AddInt({.name = "Shown"}, [&] { return value; });

  // No conversion takes place: the 7 is not read as 7.0, and the caller gets the default of the
  // requested type.
  EXPECT_EQ(number->Get<float>(), 0.0f);
  EXPECT_FALSE(number->Set(std::string("8")));
  EXPECT_EQ(value, 7);
  EXPECT_TRUE(log.Contains(LogSeverity::Warning, "Count is Int, read as Float"));
  EXPECT_TRUE(log.Contains(LogSeverity::Warning, "Count is Int, written as String"));

  EXPECT_TRUE(shown->IsReadOnly());
  // The refused write to the other option left the shared variable at 7, and a read-only option
  // still reads it live.
  EXPECT_EQ(shown->Get<int>(), 7);
  EXPECT_FALSE(shown->Set(9));
  EXPECT_EQ(value, 7);
  EXPECT_TRUE(log.Contains(LogSeverity::Warning, "Shown is read-only"));
}

TEST(OptionTest, ThrowingBindingsAreReportedOnceAndGiveDefaults) {
  engine::LogCapture log;
  OptionContainer container("Debug");
  Option* option = container.AddString(
      {.name = "Broken"}, []() -> std::string { throw std::runtime_error("no settings yet"); },
      [](const std::string&) { throw std::runtime_error("read-only store"); });
  // The exception does not reach the caller; a failed read gives an empty string and a failed
  // write gives false.
  EXPECT_EQ(option->Get<std::string>(), "");
  EXPECT_EQ(option->Get<std::string>(), "");
  EXPECT_FALSE(option->Set(std::string("x")));
  // Two failed reads and one failed write make a single error, so reads and writes share one
  // report per option. The message carries the first reason, and the setter's is not logged.
  EXPECT_EQ(log.Count(LogSeverity::Error), 1u);
  EXPECT_TRUE(log.Contains(LogSeverity::Error, "Broken failed: no settings yet"));
}

TEST(OptionContainerTest, DefinitionsAreCheckedOnAdd) {
  engine::LogCapture log;
  int value = 0;
  OptionContainer container("Debug");
  Option* first = container.Bind({.name = "Speed", .category = "Player", .increment = 5}, value);
  Option* uncategorised = container.Bind({.name = "Plain"}, value);
  // A negative increment does not refuse the option: it is added with an increment of 0 and a
  // warning.
  Option* negative = container.Bind({.name = "Step", .increment = -2}, value);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Category(), "Player");
  EXPECT_EQ(first->Increment(), 5);
  EXPECT_EQ(uncategorised->Category(), kDefaultCategory);
  EXPECT_EQ(negative->Increment(), 0);
  EXPECT_TRUE(log.Contains(LogSeverity::Warning, "Step has a negative increment"));

  EXPECT_EQ(container.Bind({.name = ""}, value), nullptr);
  // Names are unique in the whole container, so another category does not help.
  EXPECT_EQ(container.Bind({.name = "Speed", .category = "Other"}, value), nullptr);
  // A setter alone is not enough, since the option could never be read.
  EXPECT_EQ(container.AddInt({.name = "NoGetter"}, {}, [](int) {}), nullptr);
  EXPECT_TRUE(log.Contains(LogSeverity::Warning, "an option needs a name"));
  EXPECT_TRUE(log.Contains(LogSeverity::Warning, "already has an option Speed"));
  EXPECT_TRUE(log.Contains(LogSeverity::Warning, "NoGetter has no getter"));

  // The three refused definitions take no place in the list.
  ASSERT_EQ(container.Count(), 3u);
  EXPECT_EQ(&container.At(0), first);
  EXPECT_EQ(&container.At(2), negative);
  EXPECT_EQ(container.Find("Plain"), uncategorised);
  EXPECT_TRUE(container.Remove("Plain"));
  EXPECT_FALSE(container.Remove("Plain"));
  EXPECT_EQ(container.Find("Plain"), nullptr);
  // Removing the middle option moves this one from index 2 to 1 while its address stays the same,
  // so pointers to the remaining options stay valid.
  EXPECT_EQ(&container.At(1), negative);
}

}  // namespace
}  // namespace vowline::options
