/*
 * Checks two operations on flag enums: whether one value holds all bits of another, and which
 * described members share a bit with a value. Member names come from the Boost.Describe list, so
 * an enum must be described before its names can be asked for. The two rules differ on members
 * made of several bits, which is why the sample enum has one.
 */
#include "utilities/enum_mask_extensions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace vowline::utilities {
namespace {

using namespace EnumMaskExtensions;

// Media is Sound and Music together, and it is declared after Haptics although its value is
// smaller, so declaration order and numeric order give different lists. Bit 8 is left without a
// member.
enum class Channel : std::uint8_t { None = 0, Sound = 1, Music = 2, Haptics = 4, Media = 3, Voice = 16 };
BOOST_DESCRIBE_ENUM(Channel, None, Sound, Music, Haptics, Media, Voice)

enum Wide : std::int32_t { Low = 1, High = 1 << 30, Sign = INT32_MIN };
BOOST_DESCRIBE_ENUM(Wide, Low, High, Sign)

constexpr Channel operator|(Channel a, Channel b) { return Channel(std::uint8_t(a) | std::uint8_t(b)); }

TEST(EnumMaskExtensions, IsInMeansEveryBitIsSet) {
  struct Case {
    Channel values, val;
    bool in;
  };
  // Sound against Media gives 1 & 3 = 1, which is not 3, so one shared bit is not enough. None
  // asks for no bits and is therefore in every value.
  for (const Case& c : std::vector<Case>{{Channel::Sound | Channel::Haptics, Channel::Haptics, true},
                                         {Channel::Sound | Channel::Haptics, Channel::Music, false},
                                         {Channel::Sound, Channel::Media, false},
                                         {Channel::Media | Channel::Voice, Channel::Media, true},
                                         {Channel::None, Channel::None, true},
                                         {Channel::Music, Channel::None, true}}) {
    EXPECT_EQ(IsIn(c.values, c.val), c.in) << int(c.values) << " " << int(c.val);
  }
}

TEST(EnumMaskExtensions, NamesAreTheMembersSharingABitInDeclarationOrder) {
  struct Case {
    Channel val;
    std::string names;
  };
  // Haptics with Sound is 5, and 5 & 3 = 1, so Media is named although Music is not set. None
  // shares no bit with anything and is not named.
  for (const Case& c : std::vector<Case>{{Channel::Haptics | Channel::Sound, "Sound,Haptics,Media"},
                                         {Channel::Music, "Music,Media"},
                                         {Channel::Voice, "Voice"},
                                         {Channel::None, ""},
                                         {Channel(8), ""},  // a bit no member has
                                         {Channel(0xFF), "Sound,Music,Haptics,Media,Voice"}}) {
    EXPECT_EQ(ToNamesStr(c.val), c.names) << int(c.val);
  }
  EXPECT_EQ(ToNames(Channel::Voice | Channel::Music),
            (std::vector<std::string_view>{"Music", "Media", "Voice"}));
  EXPECT_TRUE(ToNames(Channel::None).empty());
}

TEST(EnumMaskExtensions, ComparedAsSigned32BitValues) {
  // A member of the sign bit alone never reads as a positive overlap.
  EXPECT_EQ(ToNamesStr(Wide(Low | High | Sign)), "Low,High");
  // IsIn compares the masked value for equality, so the negative sign bit is found here although
  // the name list leaves it out.
  EXPECT_TRUE(IsIn(Wide(Low | Sign), Sign));
  EXPECT_FALSE(IsIn(Wide(Low), Sign));
}

}  // namespace
}  // namespace vowline::utilities
