#pragma once
// A toggle whose own image says whether it is on: the sprite state's selected picture while on, its
// own picture while off, the disabled picture while disabled (when one is set). It has the
// press-scale feedback of GenericButton. A click swaps the picture before the value changes, so
// whoever listens to onValueChanged already sees the new look. Without a selected picture it keeps
// its own picture while on rather than showing a blank image.

#include <memory>

#include <boost/describe.hpp>

#include "platform/engine/ui/toggle.h"
#include "widgets/buttons/press_feedback.h"

namespace vowline::widgets {

class ImageToggle : public engine::Toggle {
 public:
  static constexpr float PressScaleFactor = PressFeedback::PressScaleFactor;

  void OnPointerClick(const engine::PointerEventData& data) override;
  float CurrentScaleFactor() const { return _feedback._currentScaleFactor; }

  BOOST_DESCRIBE_CLASS(ImageToggle, (engine::Toggle), (), (), ())

 protected:
  void Awake() override;
  void Update() override;
  void DoStateTransition(engine::SelectionState state, bool instant) override;

 private:
  const std::shared_ptr<const engine::Texture>& PictureFor(bool on) const;

  PressFeedback _feedback;
};

}  // namespace vowline::widgets
