#include "app/autoplay.h"

#include <cmath>

#include "game/flow/level_manager.h"
#include "game/flow/level_player_slot.h"
#include "platform/engine/application.h"
#include "platform/engine/input/input.h"
#include "platform/engine/reflection.h"
#include "platform/engine/time.h"

namespace vowline::app {

std::optional<game::GameManager::GameMode> ParseGameMode(std::string_view text) {
  if (text == "both") return game::GameManager::GameMode::BothPlaying;
  if (text == "man") return game::GameManager::GameMode::ManPlaying;
  if (text == "girl") return game::GameManager::GameMode::GirlPlaying;
  return std::nullopt;
}

Autoplay::Autoplay(engine::World& world, backends::HeadlessInput& input, int levels,
                   std::optional<game::GameManager::GameMode> mode)
    : _world(world), _input(input), _levels(levels), _mode(mode) {
  _input.SetBot([this](std::int64_t frame, backends::TouchFrameBuilder& touches) { Bot(frame, touches); });
}

Autoplay::~Autoplay() {
  _input.SetBot({});
  if (auto* game = _subscribed.Get()) game->OnGameStateChanged.UnsubscribeOwner(this);
}

bool Autoplay::Attach() {
  _game = game::GameManager::Instance();
  if (!_game) return false;
  if (!_subscribed) {
    _subscribed = _game;
    _game->OnGameStateChanged.Subscribe(this, &Autoplay::GameManager_OnGameStateChanged);
    if (_mode) _game->gameMode = *_mode;
  }
  return true;
}

void Autoplay::Bot(std::int64_t frame, backends::TouchFrameBuilder& touches) {
  if (!Attach()) return;
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  switch (_game->CurrentGameState()) {
    case game::GameState::Menu:
      // A short look at the menu, then a tap on the man's half (the girl's when she plays alone).
      if (touches.IsDown()) {
        touches.Release();
      } else if (++_menuFrames > 20) {
        const bool girl = _game->gameMode == game::GameManager::GameMode::GirlPlaying;
        touches.Press(backends::ScriptPosition{{girl ? width * 0.75f : width * 0.25f, height * 0.5f}});
        _menuFrames = 0;
      }
      break;
    case game::GameState::Gameplay: {
      // A slow weave across the road, so the runner meets what lies on both sides.
      const float x = width * (0.5f + 0.2f * std::sin(static_cast<float>(frame) * 0.03f));
      const backends::ScriptPosition at{{x, height * 0.35f}};
      if (touches.IsDown()) {
        touches.Move(at);
      } else {
        touches.Press(at);
      }
      break;
    }
    default:
      if (touches.IsDown()) touches.Release();
      break;
  }
}

void Autoplay::GameManager_OnGameStateChanged(game::GameState, game::GameState to) {
  if (to == game::GameState::Gameplay) {
    _current = {};
    _current.mode = std::string(engine::EnumName(_game->gameMode));
    if (auto* levels = _game->levelManager.Get()) _current.levelID = levels->currentLevelID;
    _startTime = engine::Time::time();
    _startFrame = engine::Time::frameCount();
    return;
  }
  if (to != game::GameState::FinishSuccess && to != game::GameState::FinishFail) return;
  _current.success = to == game::GameState::FinishSuccess;
  _current.seconds = engine::Time::time() - _startTime;
  _current.frames = engine::Time::frameCount() - _startFrame;
  if (auto* levels = _game->levelManager.Get()) {
    float stars = 0.0f;
    for (const auto* slot : {levels->manManager.Get(), levels->girlManager.Get()}) {
      if (slot) stars += slot->GetTotalStarCount();
    }
    _current.stars = stars;
  }
  _played.push_back(_current);
  if (Done()) engine::Application::Quit();
}

nlohmann::json Autoplay::Report() const {
  nlohmann::json levels = nlohmann::json::array();
  for (const LevelPlayed& l : _played) {
    levels.push_back({{"levelID", l.levelID},
                      {"mode", l.mode},
                      {"success", l.success},
                      {"stars", l.stars},
                      {"seconds", l.seconds},
                      {"frames", l.frames}});
  }
  return levels;
}

}  // namespace vowline::app
