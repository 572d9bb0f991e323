#pragma once
// Preference-store keys the game manager owns.

#include <string_view>

namespace vowline::game {

struct PlayerPrefKeys {
  static constexpr std::string_view IsVibrationEnabled = "IsVibrationEnabled";
};

}  // namespace vowline::game
