// The game's own picture of a moment of play, checked at probe points: the road, the grass, the
// props, an item, the runner and the interface each show the colour they showed when these points
// were taken. The moment is reproducible: a fixed step, a fixed seed, the bot playing.

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/backends/sdl/screenshot_image.h"
#include "tests/support/test_world.h"

namespace vowline::app {
namespace {

TEST(GameplayPicture, TheFirstLevelAtEightSecondsShowsWhatItShowedAtEveryProbe) {
  testing::TempDir data;
  const auto shot = data.Path() / "play.png";
  const std::string command = std::string(VOWLINE_GAME_EXECUTABLE) + " --content " + VOWLINE_CONTENT_ROOT +
                              " --size 720x1280 --step 0.0166667" +
                              " --seed 1 --autoplay --at-time 8 --log-level error --screenshot " +
                              shot.string() + " --data " + (data.Path() / "save").string() + " 2>&1";
  const auto [status, output] = testing::RunCommand(command);
  // Like the other window tests it skips without a display; under a virtual display a skip fails.
  if (status != 0 && output.find("no window could be opened") != std::string::npos) GTEST_SKIP() << output;
  ASSERT_EQ(status, 0) << output;
  const backends::ScreenshotImage image = backends::ScreenshotImage::Load(shot);
  ASSERT_EQ(image.width, 720);
  ASSERT_EQ(image.height, 1280);

  std::ifstream in(std::string(VOWLINE_APP_TEST_DATA) + "/picture/level1_at_8s.json");
  const auto probes = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(probes.is_object());
  ASSERT_FALSE(probes["probes"].empty());
  // A little room for rounding on another driver; a missing or moved thing is far outside it.
  constexpr float kTolerance = 12.0f / 255.0f;
  for (const auto& probe : probes["probes"]) {
    const int x = probe["at"][0];
    const int y = probe["at"][1];
    const glm::vec3 want(probe["rgb"][0].get<float>() / 255.0f, probe["rgb"][1].get<float>() / 255.0f,
                         probe["rgb"][2].get<float>() / 255.0f);
    const glm::vec3 seen = image.At({float(x), float(image.height - 1 - y)});
    const glm::vec3 off = glm::abs(seen - want);
    EXPECT_LE(std::max({off.r, off.g, off.b}), kTolerance)
        << probe["what"].get<std::string>() << " at " << x << "," << y << ": seen " << seen.r * 255.0f << " "
        << seen.g * 255.0f << " " << seen.b * 255.0f;
  }
}

}  // namespace
}  // namespace vowline::app
