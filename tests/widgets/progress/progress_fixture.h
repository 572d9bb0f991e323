#pragma once
// A screen with one canvas and a tween runner, stepped at 1/60 s, with the interface types and the
// widget kit registered.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_types.h"
#include "platform/tween/tween_runner.h"
#include "tests/platform/engine/ui/ui_fixture.h"
#include "widgets/widget_types.h"

namespace vowline::widgets {

class ProgressTest : public engine::UiTest {
 protected:
  ProgressTest() : runner(std::make_unique<tween::TweenRunner>(World())), canvas(&MakeCanvas()) {
    // Copies of live objects make their components again by registered type.
    engine::RegisterUiTypes();
    RegisterWidgetTypes();
  }
  // The runner detaches from the world, so it goes first.
  void TearDown() override {
    runner.reset();
    UiTest::TearDown();
  }

  // Steps whole frames for `seconds` of game time.
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

  engine::Image& MakeImage(engine::Object& parent, const std::string& name, glm::vec2 size) {
    return MakeRect(parent, name, size).GetObject().AddComponent<engine::Image>();
  }

  std::unique_ptr<tween::TweenRunner> runner;
  engine::Canvas* canvas;
};

}  // namespace vowline::widgets
