#pragma once
// Drives the mask page: each strip slides left at `stripSpeed` interface units a second and jumps
// back by `stripPeriod` once it has gone that far (a strip holds its pattern twice over, so the jump
// does not show). The mask button switches the page's masks off and on, showing what they cut, and
// its label says what a press will do next.

#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

namespace vowline::widgets {

class MaskPageDriver : public engine::Component {
 public:
  std::vector<engine::Ref<engine::RectTransform>> strips;
  std::vector<engine::Ref<engine::Mask>> masks;
  engine::Ref<engine::Button> maskButton;
  engine::Ref<engine::Text> maskButtonLabel;
  float stripSpeed = 160.0f;
  float stripPeriod = 1100.0f;         // the length of one pattern
  std::string maskOnLabel = "Unmask";  // shown while the masks cut
  std::string maskOffLabel = "Mask";

  bool MasksOn() const { return _masksOn; }

  BOOST_DESCRIBE_CLASS(MaskPageDriver, (engine::Component),
                       (strips, masks, maskButton, maskButtonLabel, stripSpeed, stripPeriod, maskOnLabel,
                        maskOffLabel),
                       (), ())

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void MaskButton_OnClick();
  void SetMasks(bool on);

  bool _masksOn = true;
};

}  // namespace vowline::widgets
