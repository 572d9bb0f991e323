#pragma once
// Drives the stage chain on its gallery page: one stage per picture in `stageIcons`, starting at
// `startStage`. The pass button plays the pass of the active stage (check it, fill the bar to the
// next one, move on); after the last stage's pass every stage shows as passed and the pass button
// rests until the restart button lays the chain out afresh. The buttons rest while a pass runs.
// `statusText` (optional) shows "Stage 2 of 5" or "All stages passed".

#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "widgets/progress/stage_progress_widget.h"

namespace vowline::widgets {

class StageProgressPageDriver : public engine::Component {
 public:
  engine::Ref<StageProgressWidget> stages;
  std::vector<std::shared_ptr<const engine::Texture>> stageIcons;
  int startStage = 0;
  engine::Ref<engine::Button> passButton;
  engine::Ref<engine::Button> restartButton;
  engine::Ref<engine::Text> statusText;  // optional

  // Stages passed since the last restart (startStage counts as passed ones).
  int PassedStageCount() const { return _passed; }
  bool IsPassing() const { return _passing; }

  BOOST_DESCRIBE_CLASS(StageProgressPageDriver, (engine::Component),
                       (stages, stageIcons, startStage, passButton, restartButton, statusText), (), ())

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void PassButton_OnClick();
  void RestartButton_OnClick();
  void StagePassed();
  void Refresh();

  bool _started = false;
  bool _passing = false;
  int _passed = 0;
};

}  // namespace vowline::widgets
