#pragma once
// A horizontal chain of stage knobs joined by fill bars, centred on the widget, that animates the
// passing of a stage.
//
//   stages.Initialize(3, 1);                          // stage 0 passed, stage 1 active, stage 2 ahead
//   stages.PlayStagePassAnimation([] { ... });        // check stage 1, fill the bar to stage 2, advance
//
// The knob and fill bar samples are the first elements; Initialize copies them (as live objects,
// under the sample's parent) until there are enough, and never destroys any: elements beyond the
// count are hidden. With s = the knob sample's width + knobDistance, knob i sits at
// x = (i - (n - 1) / 2) s and bar i at x = (i - (n - 2) / 2) s, bars drawn behind the knobs.
//
// A pass checks the active knob, then fills the bar after it (none after the last stage), then moves
// the active stage on (not past the last one) and calls the finish callback once. One pass runs at a
// time. A pass needs an active knob: asked for one with every stage passed, the widget logs a warning
// and calls the callback at once. Only the bars of the current layout take part: after shrinking the
// widget, the hidden bar past the last stage is left alone, so the pass still ends.

#include <functional>
#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/render/texture.h"
#include "widgets/progress/stage_progress_widget_fill_bar.h"
#include "widgets/progress/stage_progress_widget_knob.h"

namespace vowline::widgets {

class StageProgressWidget : public engine::Component {
 public:
  engine::Ref<StageProgressWidgetFillBar> fillBarSample;
  engine::Ref<StageProgressWidgetKnob> knobSample;
  float knobDistance = 100.0f;
  float fillBarSizeOffset = 10.0f;
  float knobAnimationDuration = 0.3f;
  float knobAnimationStartScale = 3.0f;
  float fillBarAnimationDuration = 0.5f;

  int ActiveItemIndex = 0;
  int TotalItemCount = 0;

  void Initialize(int itemCount, int activeItemIndex);
  void Initialize(const std::vector<std::shared_ptr<const engine::Texture>>& itemIcons, int activeItemIndex);
  void SetItemIcon(int itemIndex, std::shared_ptr<const engine::Texture> itemIcon);
  void PlayStagePassAnimation(std::function<void()> finishCallback);

  // None when ActiveItemIndex is not below the list's length.
  StageProgressWidgetKnob* ActiveItemKnob() const;
  StageProgressWidgetFillBar* ActiveItemFillBar() const;

  bool IsStagePassAnimationActive() const { return _isStagePassAnimationActive; }
  const std::vector<engine::Ref<StageProgressWidgetFillBar>>& FillBars() const { return _fillBars; }
  const std::vector<engine::Ref<StageProgressWidgetKnob>>& Knobs() const { return _knobs; }

  BOOST_DESCRIBE_CLASS(StageProgressWidget, (engine::Component),
                       (fillBarSample, knobSample, knobDistance, fillBarSizeOffset, knobAnimationDuration,
                        knobAnimationStartScale, fillBarAnimationDuration),
                       (), ())

 protected:
  void Awake() override;

 private:
  void CreateMissingElements(int itemCount);
  void Layout(int itemCount);
  void KnobPassed();
  void FinishStagePass();

  bool _isStagePassAnimationActive = false;
  std::vector<engine::Ref<StageProgressWidgetFillBar>> _fillBars;
  std::vector<engine::Ref<StageProgressWidgetKnob>> _knobs;
  std::function<void()> _stagePassAnimationFinishCallback;
};

}  // namespace vowline::widgets
