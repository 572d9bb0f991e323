#include "app/autoplay.h"

#include <cmath>

#include "game/characters/player_collision_detector.h"
#include "game/characters/player_controller.h"
#include "game/characters/player_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_player_slot.h"
#include "game/screens/finish_fail_panel.h"
#include "game/screens/finish_success_panel.h"
#include "game/screens/menu_panel.h"
#include "marketing/core/privacy_policy_panel.h"
#include "platform/engine/application.h"
#include "platform/engine/input/input.h"
#include "platform/engine/reflection.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/rect_transform.h"

namespace vowline::app {

std::optional<game::GameManager::GameMode> ParseGameMode(std::string_view text) {
  if (text == "both") return game::GameManager::GameMode::BothPlaying;
  if (text == "man") return game::GameManager::GameMode::ManPlaying;
  if (text == "girl") return game::GameManager::GameMode::GirlPlaying;
  return std::nullopt;
}

std::optional<BotStyle> ParseBotStyle(std::string_view text) {
  if (text == "good") return BotStyle::Good;
  if (text == "bad") return BotStyle::Bad;
  return std::nullopt;
}

namespace {

// The character walking its own road, whose steering the drag controls; null between roads.
game::PlayerManager* Runner(const game::LevelManager& levels) {
  for (game::PlayerSlot* slot : {levels.manManager.Get(), levels.girlManager.Get()}) {
    auto* manager = dynamic_cast<game::PlayerManager*>(slot);
    if (manager && manager->IsActive() && manager->CurrentRoad() == game::RoadType::self) return manager;
  }
  return nullptr;
}

// Pixels of horizontal drag per unit of wanted offset change, and the most the finger moves in one
// frame. The controller smooths the rest.
constexpr float kDragGain = 40.0f;
constexpr float kMaxDragStep = 24.0f;
// Frames the bot looks at a screen before it taps.
constexpr std::int64_t kLookFrames = 20;

// The centre of a shown button on the screen, in pixels; nothing for a missing or hidden one.
std::optional<glm::vec2> ButtonCentre(const engine::Button* button) {
  if (!button || !button->GetObject().ActiveInHierarchy()) return std::nullopt;
  const auto* rect = button->GetObject().GetComponent<engine::RectTransform>();
  if (!rect) return std::nullopt;
  const engine::Rect r = rect->ScreenRect();
  return glm::vec2(r.x + 0.5f * r.width, r.y + 0.5f * r.height);
}

}  // namespace

Autoplay::Autoplay(engine::World& world, backends::ScriptPlayer& input, AutoplaySettings settings)
    : _world(world), _input(input), _settings(settings), _steering(settings.style) {
  _input.SetBot([this](std::int64_t frame, backends::TouchFrameBuilder& touches) { Bot(frame, touches); });
}

Autoplay::~Autoplay() {
  _input.SetBot({});
  ListenToRunners(false);
  if (auto* game = _subscribed.Get()) game->OnGameStateChanged.UnsubscribeOwner(this);
}

bool Autoplay::Attach() {
  _game = game::GameManager::Instance();
  if (!_game) return false;
  if (!_subscribed) {
    _subscribed = _game;
    _game->OnGameStateChanged.Subscribe(this, &Autoplay::GameManager_OnGameStateChanged);
    if (_settings.mode) _game->gameMode = *_settings.mode;
  }
  return true;
}

void Autoplay::Bot(std::int64_t frame, backends::TouchFrameBuilder& touches) {
  if (!Attach()) return;
  if (Done()) {
    // Its levels are played: hands off, so the last finish screen stays as it is.
    if (touches.IsDown()) touches.Release();
    return;
  }
  if (engine::Time::IsTimeScaleHeld()) {
    // A full-screen ad covers the game: a player can only wait for it to close.
    if (touches.IsDown()) touches.Release();
    return;
  }
  if (_game->CurrentGameState() != game::GameState::Gameplay) {
    // The consent panel asks before anything else goes on; the bot agrees, as most players do.
    if (const auto* consent = _world.FindObjectOfType<marketing::PrivacyPolicyPanel>()) {
      auto accept = ButtonCentre(consent->gdprAcceptButton.Get());
      if (!accept) accept = ButtonCentre(consent->privacyAcceptButton.Get());
      if (accept) Tap(touches, *accept);
      return;
    }
  }
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  switch (_game->CurrentGameState()) {
    case game::GameState::Menu: {
      // A short look at the menu, then a tap on the start area, on the man's half (the girl's when
      // she plays alone).
      const auto* menu = _world.FindObjectOfType<game::MenuPanel>();
      const auto area = ButtonCentre(menu ? menu->startButton.Get() : nullptr);
      const bool girl = _game->gameMode == game::GameManager::GameMode::GirlPlaying;
      Tap(touches, glm::vec2(girl ? width * 0.75f : width * 0.25f, area ? area->y : height * 0.5f));
      break;
    }
    case game::GameState::FinishSuccess: {
      const auto* panel = _world.FindObjectOfType<game::FinishSuccessPanel>();
      if (const auto done = ButtonCentre(panel ? panel->doneButton.Get() : nullptr)) Tap(touches, *done);
      break;
    }
    case game::GameState::FinishFail: {
      const auto* panel = _world.FindObjectOfType<game::FinishFailPanel>();
      if (const auto retry = ButtonCentre(panel ? panel->retryButton.Get() : nullptr)) Tap(touches, *retry);
      break;
    }
    case game::GameState::Gameplay:
      Steer(frame, touches);
      break;
    default:
      if (touches.IsDown()) touches.Release();
      break;
  }
}

void Autoplay::Tap(backends::TouchFrameBuilder& touches, glm::vec2 at) {
  // Down one frame, up the next, after a short look at the screen: a click for the event system.
  if (touches.IsDown()) {
    touches.Release();
  } else if (++_lookFrames > kLookFrames) {
    touches.Press(backends::ScriptPosition{at});
    _lookFrames = 0;
  }
}

void Autoplay::Steer(std::int64_t frame, backends::TouchFrameBuilder& touches) {
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  const backends::ScriptPosition centre{{width * 0.5f, height * 0.35f}};
  const auto* levels = _game->levelManager.Get();
  game::PlayerManager* manager = levels ? Runner(*levels) : nullptr;
  if (manager) _lastRunner = manager;
  game::PlayerController* runner = manager ? manager->playerController.Get() : nullptr;
  const auto finger = touches.PositionOf();
  if (!runner || !finger) {
    if (!finger) touches.Press(centre);
    return;
  }
  // With nothing ahead worth taking, a slow weave lets the runner meet what lies on both sides.
  const float wanted =
      _steering.Target(_world, *runner)
          .value_or(0.5f * runner->MaxOffset() * std::sin(static_cast<float>(frame) * 0.02f));
  const float step = glm::clamp((wanted - runner->Offset()) * kDragGain, -kMaxDragStep, kMaxDragStep);
  const float x = finger->x + step;
  if (x < width * 0.1f || x > width * 0.9f) {
    // Out of room: lift the finger; the next press starts a fresh drag from the centre.
    touches.Release();
    return;
  }
  touches.Move(backends::ScriptPosition{{x, finger->y}});
}

void Autoplay::ListenToRunners(bool listen) {
  for (const auto& ref : _listened) {
    if (auto* detector = dynamic_cast<game::PlayerCollisionDetector*>(ref.Get())) {
      detector->OnCollectibleCollected.UnsubscribeOwner(this);
      detector->OnPassedFromGate.UnsubscribeOwner(this);
    }
  }
  _listened.clear();
  const auto* levels = listen && _game ? _game->levelManager.Get() : nullptr;
  if (!levels) return;
  for (game::PlayerSlot* slot : {levels->manManager.Get(), levels->girlManager.Get()}) {
    auto* manager = dynamic_cast<game::PlayerManager*>(slot);
    auto* detector = manager ? manager->playerCollisionDetector.Get() : nullptr;
    if (!detector) continue;
    detector->OnCollectibleCollected.Subscribe(
        [this](game::CollectibleItemBase&) { ++_current.items_collected; }, this);
    detector->OnPassedFromGate.Subscribe([this](game::GateBase&) { ++_current.gates_passed; }, this);
    _listened.emplace_back(detector);
  }
}

void Autoplay::GameManager_OnGameStateChanged(game::GameState, game::GameState to) {
  if (to == game::GameState::Gameplay) {
    _current = {};
    _current.mode = std::string(engine::EnumName(_game->gameMode));
    if (auto* levels = _game->levelManager.Get()) _current.levelID = levels->currentLevelID;
    _startTime = engine::Time::time();
    _startFrame = engine::Time::frameCount();
    _lastRunner.Reset();
    ListenToRunners(true);
    return;
  }
  if (to != game::GameState::FinishSuccess && to != game::GameState::FinishFail) return;
  ListenToRunners(false);
  _current.success = to == game::GameState::FinishSuccess;
  _current.seconds = engine::Time::time() - _startTime;
  _current.frames = engine::Time::frameCount() - _startFrame;
  if (auto* levels = _game->levelManager.Get()) {
    // One runner: its own total times the level's multiplier, as the junction weighs it (the waiting
    // character is dressed in a full outfit, which must not count). Both: what the two collected.
    float stars = 0.0f;
    if (_current.mode != "BothPlaying" && _lastRunner) {
      stars = levels->StarMultiplier() * _lastRunner->GetTotalStarCount();
    } else {
      for (const auto* slot : {levels->manManager.Get(), levels->girlManager.Get()}) {
        if (slot) stars += slot->GetTotalStarCount();
      }
    }
    _current.stars = stars;
  }
  _played.push_back(_current);
  if (Done()) {
    if (_settings.quitWhenDone) engine::Application::Quit();
  } else if (_settings.everyLevel) {
    // With both playing the rules never move on; the bot does, as the level keys would.
    auto* levels = _game->levelManager.Get();
    if (levels && _game->gameMode == game::GameManager::GameMode::BothPlaying) levels->IncreaseLevel();
  }
}

nlohmann::json Autoplay::Report() const {
  nlohmann::json levels = nlohmann::json::array();
  for (const LevelPlayed& l : _played) {
    levels.push_back({{"levelID", l.levelID},
                      {"mode", l.mode},
                      {"success", l.success},
                      {"stars", l.stars},
                      {"seconds", l.seconds},
                      {"frames", l.frames},
                      {"items_collected", l.items_collected},
                      {"gates_passed", l.gates_passed}});
  }
  return levels;
}

}  // namespace vowline::app
