#pragma once
// Drives the tutorial hands on a gallery page. The hands play while their objects are active, so
// the stop button puts them away and the restart button brings them back from their first pose
// (taking each out and in again, which starts its loop afresh).

#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"

namespace vowline::widgets {

class TutorialHandsPageDriver : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Object>> hands;  // the objects carrying the hand widgets
  engine::Ref<engine::Button> restartButton;
  engine::Ref<engine::Button> stopButton;

  BOOST_DESCRIBE_CLASS(TutorialHandsPageDriver, (engine::Component), (hands, restartButton, stopButton), (),
                       ())

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void RestartButton_OnClick();
  void StopButton_OnClick();
};

}  // namespace vowline::widgets
