#include "widgets/currency_hud_particle.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "tests/support/test_world.h"

namespace vowline::widgets {
namespace {

// One particle stepped by hand after each world frame, as the widget does.
class CurrencyHudParticleTest : public testing::WorldTest {
 protected:
  CurrencyHudParticleTest() {
    engine::Object& o = World().CreateObject("Particle");
    o.AddComponent<engine::RectTransform>().sizeDelta = {40, 30};
    image = &o.AddComponent<engine::Image>();
  }

  // Frames until arrival, or -1 within `limit`.
  int FramesToArrive(CurrencyHudParticle& p, int limit = 600) {
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      p.Update();
      if (!p.IsActive) return frame;
    }
    return -1;
  }

  engine::Image* image = nullptr;
};

TEST_F(CurrencyHudParticleTest, StartsHiddenAndScalesItsRecordedSize) {
  CurrencyHudParticle p(*image, 25, 2000);
  EXPECT_FALSE(p.IsActive);
  EXPECT_EQ(image->color, (engine::Color{1, 1, 1, 0}));
  p.SetLocalScale(2.0f);
  p.SetLocalScale(0.5f);  // from the recorded size, not the current one
  EXPECT_EQ(image->rectTransform().sizeDelta, glm::vec2(20, 15));
  p.StartAnimation(3, {10, 20}, {0, 0}, 0, 6, 0.5f);
  EXPECT_TRUE(p.IsActive);
  EXPECT_EQ(p.CarriedCurrency, 3);
  EXPECT_EQ(image->color, engine::Color::White());
  EXPECT_EQ(p.Position(), glm::vec2(10, 20));
}

TEST_F(CurrencyHudParticleTest, HomingGainsSpeedPerFrameUpToTheLimitAndArrivesOnPassing) {
  // No burst: homing from the first frame, straight along -x from 300 units out. Per frame the
  // speed grows by the gain (not scaled by the frame time) and moves the particle speed/60.
  struct Case {
    float gain;
    float maxSpeed;
    int frames;  // the first frame that ends beyond the origin
  };
  const std::vector<Case> cases = {
      {600, 100000, 8},  // 10, 30, 60, ... 280 (at 20), then 360: passed
      {600, 1200, 16},   // 10, then 20 a frame: 270 - 13 x 20 = 10, then -10
  };
  for (const Case& c : cases) {
    CurrencyHudParticle p(*image, c.gain, c.maxSpeed);
    std::vector<int> heard;
    p.OnMovementFinished.Subscribe([&](int carried) { heard.push_back(carried); });
    p.StartAnimation(5, {300, 0}, {0, 0}, 0, 6, 0);
    EXPECT_EQ(FramesToArrive(p), c.frames) << c.gain << " " << c.maxSpeed;
    EXPECT_EQ(heard, std::vector<int>{5});
    EXPECT_EQ(p.FirstDestinationDirection(), glm::vec2(-1, 0));
    EXPECT_LE(glm::length(p.Velocity()), c.maxSpeed + 1e-2f);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
  }
}

TEST_F(CurrencyHudParticleTest, BurstIsARandomThrowThatBrakesOnGameTime) {
  engine::Random::Seed(7);
  CurrencyHudParticle p(*image, 25, 2000);
  p.StartAnimation(1, {0, 0}, {0, 500}, 2000, 6, 0.5f);
  const glm::vec2 thrown = p.Velocity();
  EXPECT_GT(glm::length(thrown), 0.0f);
  EXPECT_LE(glm::length(thrown), 2000.0f);

  Step();
  p.Update();
  // One frame keeps 1 - clamp01(6 / 60) of the speed, and moves by what is left.
  EXPECT_NEAR(p.Velocity().x, thrown.x * 0.9f, 1e-3f);
  EXPECT_NEAR(p.Velocity().y, thrown.y * 0.9f, 1e-3f);
  EXPECT_NEAR(p.Position().x, thrown.x * 0.9f / 60.0f, 1e-3f);
  EXPECT_TRUE(p.IsBurstActive());
  EXPECT_EQ(p.FirstDestinationDirection(), glm::vec2(0.0f)) << "set only when the burst is left";

  // The same seed throws the same way; another draws another direction.
  engine::Random::Seed(7);
  CurrencyHudParticle again(*image, 25, 2000);
  again.StartAnimation(1, {0, 0}, {0, 500}, 2000, 6, 0.5f);
  EXPECT_EQ(again.Velocity(), thrown);
  CurrencyHudParticle next(*image, 25, 2000);
  next.StartAnimation(1, {0, 0}, {0, 500}, 2000, 6, 0.5f);
  EXPECT_NE(next.Velocity(), thrown);

  Step(30);
  p.Update();
  EXPECT_FALSE(p.IsBurstActive());
}

TEST_F(CurrencyHudParticleTest, AParticleWhoseImageWasDestroyedStillDeliversItsAmount) {
  CurrencyHudParticle p(*image, 25, 2000);
  int heard = 0;
  p.OnMovementFinished.Subscribe([&](int carried) { heard = carried; });
  p.StartAnimation(9, {300, 0}, {0, 0}, 0, 6, 0);
  World().DestroyImmediate(image->GetObject());
  Step();
  p.Update();
  EXPECT_FALSE(p.IsActive);
  EXPECT_EQ(heard, 9);
}

}  // namespace
}  // namespace vowline::widgets
