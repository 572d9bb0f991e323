#pragma once
// A bot that plays the game, headless or in a window, the way a person would: it taps the start area of the
// menu, steers by dragging touch 0 and taps the finish screens' buttons, through the same input path, event
// system, screens and game manager as a player. It records one entry per level played and asks the
// application to quit after the requested number.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bot_steering.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_player_slot.h"
#include "platform/backends/headless/touch_script.h"
#include "platform/engine/world.h"

namespace vowline::app {

struct LevelPlayed {
  int levelID = 0;
  std::string mode;
  bool success = false;
  float stars = 0.0f;
  double seconds = 0.0;
  std::int64_t frames = 0;
  int items_collected = 0;
  int gates_passed = 0;
};

struct AutoplaySettings {
  int levels = 1;
  // Replaces the scene's starting mode.
  std::optional<game::GameManager::GameMode> mode;
  BotStyle style = BotStyle::Good;
  // With both playing, moves on to the next level of the list after every level, so a run covers
  // the whole list (the rules never move on in that mode).
  bool everyLevel = false;
  // Ends the run once the levels are played. A window leaves it to the user, the frame limit or the
  // screenshot, so the last finish screen stays on show.
  bool quitWhenDone = true;
};

class Autoplay {
 public:
  Autoplay(engine::World& world, backends::ScriptPlayer& input, AutoplaySettings settings);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  bool Done() const { return static_cast<int>(_played.size()) >= _settings.levels; }
  const std::vector<LevelPlayed>& Played() const { return _played; }
  nlohmann::json Report() const;

 private:
  void Bot(std::int64_t frame, backends::TouchFrameBuilder& touches);
  void Steer(std::int64_t frame, backends::TouchFrameBuilder& touches);
  void Tap(backends::TouchFrameBuilder& touches, glm::vec2 at);
  void ListenToRunners(bool listen);
  void GameManager_OnGameStateChanged(game::GameState from, game::GameState to);
  bool Attach();

  engine::World& _world;
  backends::ScriptPlayer& _input;
  AutoplaySettings _settings;
  BotSteering _steering;
  game::GameManager* _game = nullptr;
  engine::Ref<game::GameManager> _subscribed;
  std::vector<LevelPlayed> _played;
  LevelPlayed _current;
  double _startTime = 0.0;
  std::int64_t _startFrame = 0;
  std::int64_t _lookFrames = 0;
  std::vector<engine::Ref<engine::Component>> _listened;  // the runners' trigger detectors
  engine::Ref<game::PlayerSlot> _lastRunner;              // who walked its own road last
};

// "both", "man" or "girl".
std::optional<game::GameManager::GameMode> ParseGameMode(std::string_view text);
// "good" or "bad".
std::optional<BotStyle> ParseBotStyle(std::string_view text);

}  // namespace vowline::app
