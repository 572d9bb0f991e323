#pragma once
// The characters' animation state machine, authored in code: the base layer (idle, walk, greeting,
// turn, the final actions) and the man's and the girl's arm layers of the wedding road. The clips
// animate these limbs, found by name anywhere under the animator's object.

#include <array>
#include <memory>
#include <string_view>

#include "platform/engine/animation/animator.h"

namespace vowline::game {

namespace limbs {
inline constexpr std::string_view kHips = "Hips";
inline constexpr std::string_view kSpine = "Spine";
inline constexpr std::string_view kHead = "Head";
inline constexpr std::string_view kArmL = "ArmL";
inline constexpr std::string_view kArmR = "ArmR";
inline constexpr std::string_view kLegL = "LegL";
inline constexpr std::string_view kLegR = "LegR";
inline constexpr std::array<std::string_view, 7> kAll{kHips, kSpine, kHead, kArmL, kArmR, kLegL, kLegR};
}  // namespace limbs

// Base-layer state names.
namespace animation_states {
inline constexpr std::string_view kIdle = "Idle";
inline constexpr std::string_view kWalk = "Walk";
inline constexpr std::string_view kHello = "Hello";
inline constexpr std::string_view kTurn = "Turn";
inline constexpr std::string_view kArgue = "Argue";
inline constexpr std::string_view kCry = "Cry";
inline constexpr std::string_view kDisappointed = "Disappointed";
inline constexpr std::string_view kKissMan = "KissMan";
inline constexpr std::string_view kKissGirl = "KissGirl";
inline constexpr std::string_view kSad = "Sad";
inline constexpr std::string_view kSlap = "Slap";
inline constexpr std::string_view kGetHit = "GetHit";
inline constexpr std::string_view kManArms = "ManArms";
inline constexpr std::string_view kGirlArms = "GirlArms";
}  // namespace animation_states

// A fresh controller; characters may share it, the animator never changes it.
std::shared_ptr<const engine::AnimatorController> BuildCharacterAnimatorController();

}  // namespace vowline::game
