#pragma once
// A bot that plays the game headless the way a person would: it taps the start area of the menu
// and steers by dragging touch 0, through the same input path, screens stand-in and game manager
// as a player. It records one entry per level played and asks the application to quit after the
// requested number.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/flow/game_manager.h"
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
};

class Autoplay {
 public:
  // `mode`, when given, replaces the scene's starting mode.
  Autoplay(engine::World& world, backends::HeadlessInput& input, int levels,
           std::optional<game::GameManager::GameMode> mode);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  bool Done() const { return static_cast<int>(_played.size()) >= _levels; }
  const std::vector<LevelPlayed>& Played() const { return _played; }
  nlohmann::json Report() const;

 private:
  void Bot(std::int64_t frame, backends::TouchFrameBuilder& touches);
  void GameManager_OnGameStateChanged(game::GameState from, game::GameState to);
  bool Attach();

  engine::World& _world;
  backends::HeadlessInput& _input;
  int _levels;
  std::optional<game::GameManager::GameMode> _mode;
  game::GameManager* _game = nullptr;
  engine::Ref<game::GameManager> _subscribed;
  std::vector<LevelPlayed> _played;
  LevelPlayed _current;
  double _startTime = 0.0;
  std::int64_t _startFrame = 0;
  std::int64_t _menuFrames = 0;
};

// "both", "man" or "girl".
std::optional<game::GameManager::GameMode> ParseGameMode(std::string_view text);

}  // namespace vowline::app
