/*
 * Checks the star bar's fill and the currency particles of the gameplay panel. AddCurrency turns a
 * world position into a screen point through the main camera and bursts particles there, or from
 * the screen centre when there is no camera. The particle positions are read without stepping the
 * world in between.
 */
#include "game/screens/gameplay_panel.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tests/game/screens/screens_fixture.h"

namespace vowline::game::screenstest {
namespace {

class GameplayPanelTest : public ScreensTest {
 protected:
  // Where the particles started, read before any of them moved.
  std::vector<glm::vec2> ActiveParticleStarts() const {
    std::vector<glm::vec2> starts;
    for (const auto& p : currency->Particles())
      if (p->IsActive) starts.push_back(p->Position());
    return starts;
  }
};

TEST_F(GameplayPanelTest, TheStarBarShowsTheRatioUpToAFullBar) {
  struct Case {
    float ratio;
    float fill;
  };
  // Ratios outside 0 to 1 are held to the nearer end, so 1.5 fills the bar and -0.5 empties it; a
  // NaN must give an empty bar too.
  const Case cases[] = {{0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f},
                        {1.5f, 1.0f}, {-0.5f, 0.0f},  {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  BuildScene();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    gameplayPanel->SetFillBarRatio(c.ratio);
    EXPECT_EQ(gameplayPanel->fillBar->fillAmount, c.fill);
  }
}

TEST_F(GameplayPanelTest, ParticlesBurstFromWhereTheMainCameraSeesTheCollect) {
  BuildScene();
  const glm::vec3 world{1.5f, 2.0f, 8.0f};
  const glm::vec3 screen = camera->WorldToScreenPoint(world, {720.0f, 1280.0f});
  // A positive z means the point lies in front of the camera, so its x and y are usable.
  ASSERT_GT(screen.z, 0.0f);

  gameplayPanel->AddCurrency(10, world, 4);
  const std::vector<glm::vec2> starts = ActiveParticleStarts();
  ASSERT_EQ(starts.size(), 4u);
  for (const glm::vec2& s : starts) {
    EXPECT_NEAR(s.x, screen.x, 1e-2f);
    EXPECT_NEAR(s.y, screen.y, 1e-2f);
  }
}

TEST_F(GameplayPanelTest, WithoutACameraTheCurrencyStillCountsFromTheScreenCentre) {
  BuildScene();
  gameplayPanel->main = nullptr;
  // Called twice to show that the warning is logged once while both calls burst their two
  // particles, four in all.
  gameplayPanel->AddCurrency(10, {0.0f, 0.0f, 5.0f}, 2);
  gameplayPanel->AddCurrency(10, {0.0f, 0.0f, 5.0f}, 2);
  std::size_t warnings = 0;
  for (const engine::LogLine& line : log.Lines())
    warnings += line.message.find("has no main camera") != std::string::npos ? 1 : 0;
  EXPECT_EQ(warnings, 1u);
  for (const glm::vec2& s : ActiveParticleStarts()) {
    EXPECT_NEAR(s.x, 360.0f, 1e-2f);
    EXPECT_NEAR(s.y, 640.0f, 1e-2f);
  }
  EXPECT_EQ(currency->ActiveParticleCount(), 4);
}

}  // namespace
}  // namespace vowline::game::screenstest
