// Plays level 1 of the real game scene in a window: once with taps on the game's own screens, once
// with the bot at phone sizes. The frames it looks at come from the game's state, and every probe
// point and colour from the scene as it stands then, so a layout change moves the probes with it.
// Only the frames looked at are drawn; the others are stepped as in any run. Needs a display (run
// under xvfb-run); skipped without.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/composition.h"
#include "game/characters/player_controller.h"
#include "game/characters/player_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/road/single_collectible_item.h"
#include "game/screens/finish_fail_panel.h"
#include "game/screens/finish_success_panel.h"
#include "game/screens/gameplay_panel.h"
#include "game/screens/loading_panel.h"
#include "game/screens/menu_panel.h"
#include "platform/backends/headless/touch_script.h"
#include "platform/backends/sdl/sdl_app.h"
#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/input/input.h"
#include "platform/engine/render/light.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "tests/app/runner_feet.h"
#include "tests/backends/sdl/screen_probe.h"
#include "tests/backends/sdl/screenshot_image.h"
#include "tests/backends/sdl/window_test_support.h"
#include "tests/support/test_world.h"
#include "widgets/currency_hud_widget.h"

namespace vowline::app {
namespace {

using backends::Centre;
using backends::ShareShowing;
using game::GameState;
// Something the screenshot of a state must show at a place read from the scene.
using Probe = backends::ScreenProbe;

bool Near(const glm::vec3& pixel, const engine::Color& c) { return backends::NearColour(pixel, c); }

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr double kFrameStep = 1.0 / 30.0;
// Frames a screen gets to settle (its show steps, a first layout) before it is photographed.
constexpr std::int64_t kSettleFrames = 12;
// A level with both playing takes about 80 s of game time; this leaves room without letting a
// stuck game run for long.
constexpr std::int64_t kMaxFrames = static_cast<std::int64_t>(200.0 / kFrameStep);
// Metres behind the man where his road is probed.
constexpr float kRoadProbeBehind = 1.0f;

struct Shot {
  std::int64_t frame = 0;
  std::filesystem::path file;
  std::vector<Probe> probes;
  std::optional<glm::vec2> notSky;  // a point that must not show the clear colour
  engine::Color sky;
};

std::string Describe(const glm::vec3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
std::string Describe(const engine::Color& c) { return Describe(glm::vec3(c.r, c.g, c.b)); }
std::string Describe(const engine::Rect& r) {
  return "[" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + " " +
         std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + "]";
}

template <typename G>
std::optional<Probe> ProbeOf(const std::string& what, const G* graphic, bool glyphs) {
  if (!graphic || !graphic->GetObject().ActiveInHierarchy()) return std::nullopt;
  const auto* rect = graphic->GetObject().template GetComponent<engine::RectTransform>();
  if (!rect) return std::nullopt;
  return Probe{what, rect->ScreenRect(), graphic->color, glyphs};
}

class ScreensPlay : public testing::WorldTest {
 protected:
  ScreensPlay() { RegisterAllTypes(); }

  void SetUp() override {
    backends::SdlAppOptions options = backends::TestWindowOptions(kWidth, kHeight, {}, 0);
    options.fixedStep = kFrameStep;
    options.maxFrames = kMaxFrames;
    options.drawFrame = [this](std::int64_t frame) { return frame == _shotFrame; };
    options.onFrame = [this](std::int64_t frame, bool) { OnFrame(frame); };
    if (!app.Init(options)) GTEST_SKIP() << "no display with OpenGL 3.3 core";
    services = std::make_unique<WorldServices>(World(), panel);
  }

  void TearDown() override {
    services.reset();
    WorldTest::TearDown();
    app.Shutdown();
    engine::Application::ResetForTests();
  }

  void OnFrame(std::int64_t frame) {
    for (const PendingTap& tap : taps) {
      if (tap.frame == frame) PushMouse(SDL_MOUSEBUTTONDOWN, tap.at);
      if (tap.frame + 1 == frame) PushMouse(SDL_MOUSEBUTTONUP, tap.at);
    }
    auto* game = game::GameManager::Instance();
    if (!game) return;
    if (states.empty()) game->gameMode = game::GameManager::GameMode::BothPlaying;
    const GameState state = game->CurrentGameState();
    if (states.empty() || states.back() != state) {
      states.push_back(state);
      stateFrames.push_back(frame);
      _shotFrame = frame + kSettleFrames;  // the one frame of the state that is drawn
      stateTimes.push_back(engine::Time::time());
      if (state == GameState::Menu && shots.count(GameState::Menu) > 0) {
        engine::Application::Quit();  // back at the menu after the level: the run is complete
        return;
      }
    }
    if (frame != stateFrames.back() + kSettleFrames || shots.count(state) > 0) return;
    Shot& shot = shots[state];
    shot.frame = frame;
    shot.file = data.Path() / (std::string(engine::EnumName(state)) + ".png");
    Look(state, shot);
    app.WriteScreenshot(shot.file);
  }

  // Reads the probes of a state's screen from the scene, and queues the tap the state calls for.
  void Look(GameState state, Shot& shot) {
    auto add = [&](std::optional<Probe> probe, const char* missing) {
      if (probe) {
        shot.probes.push_back(*probe);
      } else {
        ADD_FAILURE() << missing << " is missing or hidden in " << engine::EnumName(state);
      }
    };
    switch (state) {
      case GameState::Loading: {
        const auto* panel = World().FindObjectOfType<game::LoadingPanel>();
        const engine::Object* root = panel ? &panel->GetObject() : nullptr;
        const engine::Object* title = root ? root->Find("SafeArea/Title") : nullptr;
        const engine::Object* backdrop = root ? root->Find("Backdrop") : nullptr;
        add(ProbeOf("loading title", title ? title->GetComponent<engine::Text>() : nullptr, true),
            "the title");
        add(ProbeOf("loading backdrop", backdrop ? backdrop->GetComponent<engine::Image>() : nullptr, false),
            "the backdrop");
        break;
      }
      case GameState::Menu: {
        const auto* menu = World().FindObjectOfType<game::MenuPanel>();
        const engine::Button* start = menu ? menu->startButton.Get() : nullptr;
        const engine::Object* label = start ? start->GetObject().Find("Hint/Label") : nullptr;
        add(ProbeOf("start hint", label ? label->GetComponent<engine::Text>() : nullptr, true),
            "the start hint");
        add(ProbeOf("theme name", menu ? menu->themeText.Get() : nullptr, true), "the theme name");
        if (const auto* rect = start ? start->GetObject().GetComponent<engine::RectTransform>() : nullptr) {
          // The man's half of the start area: he is the one who starts when both play.
          const engine::Rect r = rect->ScreenRect();
          taps.push_back({shot.frame + 1, {r.x + 0.25f * r.width, Centre(r).y}});
        }
        break;
      }
      case GameState::Gameplay: {
        const auto* hud = World().FindObjectOfType<game::GameplayPanel>();
        const engine::Image* fill = hud ? hud->fillBar.Get() : nullptr;
        const engine::Object* back =
            fill ? fill->GetObject().Parent() ? fill->GetObject().Parent()->Find("Back") : nullptr : nullptr;
        add(ProbeOf("star bar", back ? back->GetComponent<engine::Image>() : nullptr, false), "the star bar");
        const auto* settings = World().FindObjectOfType<engine::RenderSettings>();
        shot.sky = settings ? settings->backgroundColor : engine::Color{};
        shot.notSky = RoadPoint(hud ? hud->main.Get() : nullptr);
        if (!shot.notSky) ADD_FAILURE() << "no road under the camera";
        break;
      }
      case GameState::FinishSuccess: {
        const auto* panel = World().FindObjectOfType<game::FinishSuccessPanel>();
        const engine::Button* done = panel ? panel->doneButton.Get() : nullptr;
        add(ProbeOf("done button", done ? done->GetObject().GetComponent<engine::Image>() : nullptr, false),
            "the done button");
        const engine::Object* title = panel ? panel->GetObject().Find("SafeArea/Title") : nullptr;
        add(ProbeOf("success title", title ? title->GetComponent<engine::Text>() : nullptr, true),
            "the title");
        if (!shot.probes.empty() && shot.probes.front().what == "done button") {
          taps.push_back({shot.frame + 1, Centre(shot.probes.front().rect)});
        }
        break;
      }
      default:
        break;
    }
  }

  // A point of the man's road on the screen: a little behind where he stands, which nothing but the
  // road covers at the start.
  std::optional<glm::vec2> RoadPoint(const engine::Camera* camera) {
    const auto* game = game::GameManager::Instance();
    const auto* levels = game ? game->levelManager.Get() : nullptr;
    const auto* man = levels ? dynamic_cast<game::PlayerManager*>(levels->manManager.Get()) : nullptr;
    const auto* runner = man ? man->playerController.Get() : nullptr;
    if (!camera || !runner) return std::nullopt;
    const engine::Transform& t = runner->GetObject().GetTransform();
    const glm::vec3 behind = t.Position() - t.Forward() * kRoadProbeBehind;
    const glm::vec3 p =
        camera->WorldToScreenPoint(behind, {float(engine::Screen::width()), float(engine::Screen::height())});
    return glm::vec2(p);
  }

  void PushMouse(Uint32 type, glm::vec2 screen) { backends::PushMouseButton(app.Window(), type, screen); }

  struct PendingTap {
    std::int64_t frame;
    glm::vec2 at;
  };

  backends::SdlApp app;
  options::OptionsPanel panel;
  std::unique_ptr<WorldServices> services;
  std::vector<GameState> states;
  std::vector<std::int64_t> stateFrames;
  std::vector<double> stateTimes;  // game time at each change, for the run's printout
  std::map<GameState, Shot> shots;
  std::vector<PendingTap> taps;

 private:
  std::int64_t _shotFrame = 1;
};

TEST_F(ScreensPlay, OneLevelBothPlayingThroughEveryScreen) {
  services->BeforeFirstSceneLoad();
  auto scene = engine::Resources::LoadTemplate("Scenes/Game");
  ASSERT_TRUE(scene);
  ASSERT_NE(World().Instantiate(*scene), nullptr);
  ASSERT_EQ(app.Run(World()), 0);

  std::string frames;
  for (std::size_t i = 0; i < states.size(); ++i) {
    frames += std::string(engine::EnumName(states[i])) + "@" + std::to_string(stateFrames[i]) + " (" +
              std::to_string(int(stateTimes[i])) + " s) ";
  }
  EXPECT_EQ(states, (std::vector<GameState>{GameState::Loading, GameState::Menu, GameState::Gameplay,
                                            GameState::FinishSuccess, GameState::Menu}))
      << frames;
  std::printf("[ screens  ] %s(%lld frames)\n", frames.c_str(), static_cast<long long>(app.FramesRun()));

  for (GameState state :
       {GameState::Loading, GameState::Menu, GameState::Gameplay, GameState::FinishSuccess}) {
    SCOPED_TRACE(std::string(engine::EnumName(state)));
    ASSERT_EQ(shots.count(state), 1u) << "no screenshot";
    const Shot& shot = shots[state];
    const backends::ScreenshotImage image = backends::ScreenshotImage::Load(shot.file);
    ASSERT_GT(image.width, 0) << shot.file;
    for (const Probe& probe : shot.probes) {
      const float share = ShareShowing(image, probe);
      EXPECT_GE(share, probe.glyphs ? 1.0f : 0.6f)
          << probe.what << " at " << Describe(probe.rect) << " should show " << Describe(probe.colour)
          << "; its middle shows " << Describe(image.At(Centre(probe.rect)));
    }
    if (shot.notSky) {
      const glm::vec3 p = image.At(*shot.notSky);
      EXPECT_FALSE(Near(p, shot.sky)) << "the road should cover the lower middle, not the clear colour";
    }
  }

  for (const engine::LogLine& line : log.Lines()) {
    EXPECT_LT(line.severity, engine::LogSeverity::Warning) << line.message;
  }
}

// The bot plays level 1 in a window of a phone's size, through the same input a player gives, and
// the run is photographed at each moment a player sees: the menu, early play, the wedding road, the
// final pose and the success screen; a second run, the bot taking the bad items, ends on the fail
// screen. Only the photographed frames are drawn; the rest are stepped as the game steps them.
// At each moment the scene says where to look:
// - feet: the lowest point of each runner in view is on the road and inside the picture;
// - in the menu and early play, the items in the runners' stretch of road are inside the screen's
//   sides (a tall screen keeps the width the portrait design was made for; further on, a curve may
//   well take the road off the side);
// - in play, the coin counter's amount stays inside its box;
// - on the finish screens, the button and the title show where the panel puts them.
// The stretch of a runner's own road whose items the player must see whole: metres ahead, and
// metres to either side (half a road's width).
constexpr float kRunnersStretch = 30.0f;
constexpr float kRoadHalfWidth = 3.5f;
// How far the lowest point of a body may lie under or over the road: a sole's thickness, a step.
constexpr float kFeetBelow = 0.05f;
constexpr float kFeetAbove = 0.08f;

struct WindowSize {
  const char* name;
  int width;
  int height;
};
void PrintTo(const WindowSize& size, std::ostream* os) { *os << size.name; }

enum class Moment { Menu, Play, Wedding, FinalPose, Success, Fail };
const char* NameOf(Moment m) {
  static constexpr std::array<const char*, 6> kNames{"menu", "play", "wedding", "final", "success", "fail"};
  return kNames[static_cast<std::size_t>(m)];
}

class BotInAWindow : public testing::WorldTest, public ::testing::WithParamInterface<WindowSize> {
 protected:
  BotInAWindow() { RegisterAllTypes(); }
  void SetUp() override {
    backends::SdlAppOptions options = backends::TestWindowOptions(GetParam().width, GetParam().height, {}, 0);
    options.fixedStep = kFrameStep;
    options.maxFrames = kMaxFrames;
    options.scriptedInput = [this](engine::InputFeed& feed) { input.PlayFrame(feed); };
    options.drawFrame = [this](std::int64_t frame) { return frame == _drawAt; };
    options.onFrame = [this](std::int64_t frame, bool drawn) { OnFrame(frame, drawn); };
    if (!app.Init(options)) GTEST_SKIP() << "no display with OpenGL 3.3 core";
    services = std::make_unique<WorldServices>(World(), panel);
  }
  void TearDown() override {
    bot.reset();
    services.reset();
    WorldTest::TearDown();
    app.Shutdown();
    engine::Application::ResetForTests();
  }

  // Plays level 1 with the bot until every moment is photographed (or the frames run out).
  void Play(game::GameManager::GameMode mode, BotStyle style, std::vector<Moment> moments) {
    _moments = std::move(moments);
    AutoplaySettings play;
    play.mode = mode;
    play.style = style;
    play.quitWhenDone = false;
    bot = std::make_unique<Autoplay>(World(), input, play);
    services->BeforeFirstSceneLoad();
    auto scene = engine::Resources::LoadTemplate("Scenes/Game");
    ASSERT_TRUE(scene);
    ASSERT_NE(World().Instantiate(*scene), nullptr);
    ASSERT_EQ(app.Run(World()), 0);
    std::string seen;
    for (Moment m : photographed) seen += std::string(NameOf(m)) + " ";
    EXPECT_EQ(photographed, _moments) << "photographed: " << seen << "in " << app.FramesRun() << " frames";
    EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
  }

  std::vector<game::PlayerController*> Runners() const {
    std::vector<game::PlayerController*> runners;
    const auto* game = game::GameManager::Instance();
    const auto* levels = game ? game->levelManager.Get() : nullptr;
    if (!levels) return runners;
    for (game::PlayerSlot* slot : {levels->manManager.Get(), levels->girlManager.Get()}) {
      const auto* manager = dynamic_cast<game::PlayerManager*>(slot);
      if (game::PlayerController* runner = manager ? manager->playerController.Get() : nullptr) {
        runners.push_back(runner);
      }
    }
    return runners;
  }

  // Whether the game is at the moment now; the moment is photographed once this has held a while.
  bool IsAt(Moment m) const {
    const auto* game = game::GameManager::Instance();
    const GameState state = game ? game->CurrentGameState() : GameState::None;
    using Road = game::PlayerController::RoadType;
    const auto all = [this](auto&& test) {
      const auto runners = Runners();
      return !runners.empty() && std::all_of(runners.begin(), runners.end(), test);
    };
    switch (m) {
      case Moment::Menu:
        return state == GameState::Menu && game->AcceptsStart();
      case Moment::Play:
        return state == GameState::Gameplay;
      case Moment::Wedding:
        return state == GameState::Gameplay &&
               all([](const game::PlayerController* r) { return r->currentRoad == Road::wedding; });
      case Moment::FinalPose:
        return state == GameState::Gameplay && all([](const game::PlayerController* r) {
                 return r->currentRoad == Road::final && r->IsRoadFinished();
               });
      case Moment::Success:
        return state == GameState::FinishSuccess;
      case Moment::Fail:
        return state == GameState::FinishFail;
    }
    return false;
  }

  static double SettleSeconds(Moment m) {
    switch (m) {
      case Moment::Menu:
        return 0.2;  // the start hint has come up
      case Moment::Play:
        return 0.5;  // the first items ahead
      case Moment::Wedding:
        return 1.0;  // both a little way along it
      case Moment::FinalPose:
        return 1.0;  // the closing actions under way
      case Moment::Success:
      case Moment::Fail:
        return 0.6;  // the panel's show steps done
    }
    return 0.0;
  }

  void OnFrame(std::int64_t frame, bool drawn) {
    if (photographed.size() == _moments.size()) return;
    const Moment next = _moments[photographed.size()];
    if (drawn && frame == _drawAt) {
      Photograph(next);
      photographed.push_back(next);
      _since.reset();
      if (photographed.size() == _moments.size()) engine::Application::Quit();
      return;
    }
    if (!IsAt(next)) {
      _since.reset();
      return;
    }
    if (!_since) _since = engine::Time::time();
    if (engine::Time::time() - *_since >= SettleSeconds(next)) _drawAt = frame + 1;
  }

  void Photograph(Moment m) {
    SCOPED_TRACE(std::string(GetParam().name) + " " + NameOf(m));
    const std::filesystem::path file =
        ShotFolder() / (std::string(GetParam().name) + "-" + NameOf(m) + ".png");
    ASSERT_TRUE(app.WriteScreenshot(file));
    const backends::ScreenshotImage image = backends::ScreenshotImage::Load(file);
    ASSERT_GT(image.width, 0) << file;
    const auto* hud = World().FindObjectOfType<game::GameplayPanel>();
    const engine::Camera* camera = hud ? hud->main.Get() : nullptr;
    ASSERT_NE(camera, nullptr);
    const auto* settings = World().FindObjectOfType<engine::RenderSettings>();
    const engine::Color sky = settings ? settings->backgroundColor : engine::Color{};
    switch (m) {
      case Moment::Menu:
        CheckFeet(*camera, image, sky, /*onlyActive=*/false);
        CheckItemsInsideTheSides(*camera, /*onlyActive=*/false);
        break;
      case Moment::Play:
        CheckFeet(*camera, image, sky, /*onlyActive=*/true);
        CheckItemsInsideTheSides(*camera, /*onlyActive=*/true);
        CheckTheCounter();
        break;
      case Moment::Wedding:
      case Moment::FinalPose:
        CheckFeet(*camera, image, sky, /*onlyActive=*/false);
        CheckTheCounter();
        break;
      case Moment::Success: {
        const auto* panel = World().FindObjectOfType<game::FinishSuccessPanel>();
        CheckPanel(image, panel, panel ? panel->doneButton.Get() : nullptr);
        break;
      }
      case Moment::Fail: {
        const auto* panel = World().FindObjectOfType<game::FinishFailPanel>();
        CheckPanel(image, panel, panel ? panel->retryButton.Get() : nullptr);
        break;
      }
    }
  }

  // Each runner in view stands on the road, with its feet inside the picture where something other
  // than the clear colour is drawn.
  void CheckFeet(const engine::Camera& camera, const backends::ScreenshotImage& image,
                 const engine::Color& sky, bool onlyActive) {
    const glm::vec2 screen(float(engine::Screen::width()), float(engine::Screen::height()));
    std::vector<engine::MeshRenderer*> scratch;
    int looked = 0;
    for (const game::PlayerController* runner : Runners()) {
      if (onlyActive && !runner->isActive) continue;
      const char* who = runner->activeType == game::ControllerType::man ? "the man" : "the girl";
      const float height = HeightAboveRoad(*runner, scratch);
      EXPECT_TRUE(height >= -kFeetBelow && height <= kFeetAbove)
          << who << "'s lowest point is " << height << " m above the road";
      const glm::vec3 feet = LowestBodyPoint(*runner, scratch) + glm::vec3(0.0f, 0.02f, 0.0f);
      const glm::vec3 p = camera.WorldToScreenPoint(feet, screen);
      EXPECT_TRUE(p.z > 0.0f && p.x >= 0.0f && p.x < screen.x && p.y >= 0.0f && p.y < screen.y)
          << who << "'s feet at " << int(p.x) << ", " << int(p.y) << " are outside the " << int(screen.x)
          << "x" << int(screen.y) << " picture";
      if (p.x >= 0.0f && p.x < screen.x && p.y >= 0.0f && p.y < screen.y) {
        EXPECT_FALSE(Near(image.At(glm::vec2(p)), sky)) << who << "'s feet show the clear colour";
      }
      ++looked;
    }
    EXPECT_GT(looked, 0) << "no runner to look at";
  }

  void CheckItemsInsideTheSides(const engine::Camera& camera, bool onlyActive) {
    const glm::vec2 screen(float(engine::Screen::width()), float(engine::Screen::height()));
    std::vector<const engine::Transform*> runners;
    for (const game::PlayerController* runner : Runners()) {
      if (!onlyActive || runner->isActive) runners.push_back(&runner->GetObject().GetTransform());
    }
    ASSERT_FALSE(runners.empty());
    const auto nearARunner = [&](const glm::vec3& at) {
      return std::any_of(runners.begin(), runners.end(), [&](const engine::Transform* r) {
        const glm::vec3 d = at - r->Position();
        const float ahead = glm::dot(d, r->Forward());
        return ahead >= -kRoadHalfWidth && ahead <= kRunnersStretch &&
               std::abs(glm::dot(d, r->Right())) <= kRoadHalfWidth;
      });
    };
    std::vector<game::SingleCollectibleItem*> items;
    World().FindObjectsOfType<game::SingleCollectibleItem>(items);
    int shown = 0;
    for (const game::SingleCollectibleItem* item : items) {
      const glm::vec3 at = item->GetObject().GetTransform().Position();
      if (!nearARunner(at)) continue;
      const glm::vec3 p = camera.WorldToScreenPoint(at, screen);
      if (p.z <= 0.0f || p.y < 0.0f || p.y > screen.y) continue;  // behind the camera, or above or below
      ++shown;
      EXPECT_TRUE(p.x >= 0.0f && p.x <= screen.x) << "an item at " << int(p.x) << ", " << int(p.y)
                                                  << " is outside a " << int(screen.x) << " wide screen";
    }
    EXPECT_GE(shown, 2) << "the camera shows the items ahead";
  }

  void CheckTheCounter() {
    const auto* hud = World().FindObjectOfType<game::GameplayPanel>();
    const widgets::CurrencyHudWidget* counter = hud ? hud->currency.Get() : nullptr;
    engine::Text* amount = counter ? counter->currencyAmountText.Get() : nullptr;
    ASSERT_NE(amount, nullptr);
    const engine::Rect own = amount->rectTransform().rect();
    for (const engine::UiVertex& v : amount->Mesh().vertices) {
      EXPECT_TRUE(v.position.x >= own.x - 0.5f && v.position.x <= own.x + own.width + 0.5f &&
                  v.position.y >= own.y - 0.5f && v.position.y <= own.y + own.height + 0.5f)
          << "the amount \"" << amount->text << "\" leaves its box";
    }
  }

  // A finish panel shows its button and its title where it lays them out.
  void CheckPanel(const backends::ScreenshotImage& image, const engine::Component* panel,
                  const engine::Button* button) {
    ASSERT_NE(panel, nullptr);
    const engine::Object* title = panel->GetObject().Find("SafeArea/Title");
    for (const std::optional<Probe>& probe :
         {ProbeOf("button", button ? button->GetObject().GetComponent<engine::Image>() : nullptr, false),
          ProbeOf("title", title ? title->GetComponent<engine::Text>() : nullptr, true)}) {
      ASSERT_TRUE(probe) << "a part of the panel is missing or hidden";
      EXPECT_GE(ShareShowing(image, *probe), probe->glyphs ? 1.0f : 0.6f)
          << probe->what << " at " << Describe(probe->rect) << " should show " << Describe(probe->colour)
          << "; its middle shows " << Describe(image.At(Centre(probe->rect)));
    }
  }

  std::filesystem::path ShotFolder() const { return backends::ShotFolder(data.Path()); }

  backends::SdlApp app;
  options::OptionsPanel panel;
  std::unique_ptr<WorldServices> services;
  backends::ScriptPlayer input;
  std::unique_ptr<Autoplay> bot;
  std::vector<Moment> photographed;

 private:
  std::vector<Moment> _moments;
  std::int64_t _drawAt = -1;
  std::optional<double> _since;
};

TEST_P(BotInAWindow, PlaysALevelThroughEveryScreen) {
  Play(game::GameManager::GameMode::BothPlaying, BotStyle::Good,
       {Moment::Menu, Moment::Play, Moment::Wedding, Moment::FinalPose, Moment::Success});
}

TEST_P(BotInAWindow, FailsALevelTakingTheBadItems) {
  Play(game::GameManager::GameMode::ManPlaying, BotStyle::Bad, {Moment::Play, Moment::Fail});
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, BotInAWindow,
                         ::testing::Values(WindowSize{"Portrait9x16", 720, 1280},
                                           WindowSize{"Tall9x20", 1080, 2400}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vowline::app
