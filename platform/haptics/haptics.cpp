/*
 * Counts each enabled request, then hands it to the installed player or writes a log line. The
 * player and counts are function-local statics, built on first use, so other static initialisers
 * can call in early.
 */
#include "platform/haptics/haptics.h"

#include <array>
#include <string>
#include <utility>

#include "platform/engine/field_codec.h"
#include "platform/engine/log.h"

namespace vowline::haptics {
namespace {

Haptics::Player& InstalledPlayer() {
  static Haptics::Player player;
  return player;
}

// Indexed by the enum's value, Success 0 and Failure 1; a third pattern needs a larger array.
std::array<std::size_t, 2>& Counts() {
  static std::array<std::size_t, 2> counts{};
  return counts;
}

}  // namespace

void Haptics::Play(HapticPattern pattern) {
  if (!_enabled) return;
  ++Counts()[static_cast<std::size_t>(pattern)];
  if (const Player& player = InstalledPlayer()) {
    player(pattern);
    return;
  }
  engine::Log::Info("Haptics: would play the " + std::string(engine::EnumName(pattern)) + " pattern");
}

void Haptics::SetPlayer(Player player) { InstalledPlayer() = std::move(player); }

std::size_t Haptics::PlayCount(HapticPattern pattern) { return Counts()[static_cast<std::size_t>(pattern)]; }

void Haptics::ResetForTests() {
  _enabled = true;
  Counts() = {};
  InstalledPlayer() = {};
}

}  // namespace vowline::haptics
