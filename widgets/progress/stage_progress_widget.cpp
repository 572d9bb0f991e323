/*
 * Builds a row of stages out of two samples and runs the pass of one stage as a chain of
 * callbacks. Awake seeds the element lists with the samples; Initialize then adds copies, places
 * them and sets their look. PlayStagePassAnimation starts the active knob, whose finish leads to
 * KnobPassed, then to the bar if there is one, and last to FinishStagePass, which moves the index
 * on. The running flag spans the whole chain.
 */
#include "widgets/progress/stage_progress_widget.h"

#include <algorithm>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/world.h"

namespace vowline::widgets {

namespace {

constexpr const char* kItemCountError =
    "Item count must be at least 1! Canceling Stage Progress Widget initialization.";
constexpr const char* kPassRunningError =
    "Stage pass animation is working already. Can't start new one without finishing previous.";

engine::RectTransform* RectOf(const engine::Component& c) {
  return c.GetObject().GetComponent<engine::RectTransform>();
}

// Interface elements move by anchored position; one without a RectTransform falls back to its
// local position. Either way y becomes 0.
void Place(engine::Component& element, float x) {
  if (engine::RectTransform* rect = RectOf(element)) {
    rect->SetAnchoredPosition({x, 0.0f});
  } else {
    element.GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
  }
}

}  // namespace

void StageProgressWidget::Awake() {
  // The samples take index 0 of both lists, so the copies made later start at index 1 and a sample
  // is reused as the first element.
  _fillBars.clear();
  _knobs.clear();
  if (fillBarSample) _fillBars.push_back(fillBarSample);
  if (knobSample) _knobs.push_back(knobSample);
}

StageProgressWidgetKnob* StageProgressWidget::ActiveItemKnob() const {
  if (ActiveItemIndex < 0 || ActiveItemIndex >= static_cast<int>(_knobs.size())) return nullptr;
  return _knobs[static_cast<std::size_t>(ActiveItemIndex)].Get();
}

StageProgressWidgetFillBar* StageProgressWidget::ActiveItemFillBar() const {
  if (ActiveItemIndex < 0 || ActiveItemIndex >= static_cast<int>(_fillBars.size())) return nullptr;
  return _fillBars[static_cast<std::size_t>(ActiveItemIndex)].Get();
}

void StageProgressWidget::Initialize(int itemCount, int activeItemIndex) {
  if (itemCount <= 0) {
    engine::Log::Error(kItemCountError);
    return;
  }
  if (!knobSample || !fillBarSample) {
    engine::Log::Error("StageProgressWidget on " + GetObject().Path() +
                       " has no knob or fill bar sample; it cannot lay out its stages.");
    return;
  }
  // The upper bound is itemCount, not itemCount - 1: an index equal to the count means every stage
  // is passed, so Initialize(3, 3) leaves no stage to pass.
  ActiveItemIndex = std::clamp(activeItemIndex, 0, itemCount);
  TotalItemCount = itemCount;
  CreateMissingElements(itemCount);
  Layout(itemCount);

  // The look follows the index as asked, before clamping.
  for (std::size_t i = 0; i < _fillBars.size(); ++i) {
    if (StageProgressWidgetFillBar* bar = _fillBars[i].Get())
      bar->Initialize(static_cast<int>(i) < activeItemIndex, fillBarAnimationDuration);
  }
  for (int j = 0; j < itemCount && j < static_cast<int>(_knobs.size()); ++j) {
    if (StageProgressWidgetKnob* knob = _knobs[static_cast<std::size_t>(j)].Get())
      knob->Initialize(j == activeItemIndex, j < activeItemIndex, knobAnimationDuration,
                       knobAnimationStartScale);
  }
}

void StageProgressWidget::Initialize(const std::vector<std::shared_ptr<const engine::Texture>>& itemIcons,
                                     int activeItemIndex) {
  if (itemIcons.empty()) {
    engine::Log::Error(kItemCountError);
    return;
  }
  // Icons go on after the layout, because Layout clears the icon of every knob it shows.
  Initialize(static_cast<int>(itemIcons.size()), activeItemIndex);
  if (TotalItemCount != static_cast<int>(itemIcons.size())) return;  // initialization was refused
  for (std::size_t i = 0; i < itemIcons.size(); ++i) SetItemIcon(static_cast<int>(i), itemIcons[i]);
}

void StageProgressWidget::SetItemIcon(int itemIndex, std::shared_ptr<const engine::Texture> itemIcon) {
  if (itemIndex < 0 || itemIndex >= static_cast<int>(_knobs.size())) return;
  if (StageProgressWidgetKnob* knob = _knobs[static_cast<std::size_t>(itemIndex)].Get())
    knob->SetIcon(std::move(itemIcon));
}

void StageProgressWidget::CreateMissingElements(int itemCount) {
  engine::World& world = GetWorld();
  // n knobs have n - 1 gaps. With one stage the count is 0 and the sample bar stays in the list,
  // hidden by Layout.
  const auto barCount = static_cast<std::size_t>(itemCount - 1);
  while (_fillBars.size() < barCount) {
    engine::Object* parent = fillBarSample->GetObject().Parent();
    StageProgressWidgetFillBar* bar = world.Instantiate(*fillBarSample, parent);
    // Without a copy the list does not grow, so the loop has to stop here or it would run forever.
    if (!bar) break;
    bar->GetTransform().SetSiblingIndex(0);  // behind everything else
    _fillBars.emplace_back(bar);
  }
  while (_knobs.size() < static_cast<std::size_t>(itemCount)) {
    engine::Object* parent = knobSample->GetObject().Parent();
    StageProgressWidgetKnob* knob = world.Instantiate(*knobSample, parent);
    if (!knob) break;
    engine::Transform& t = knob->GetTransform();
    // Moves the copy to the end of its siblings, so it is drawn in front of the bars.
    if (engine::Object* p = t.GetObject().Parent())
      t.SetSiblingIndex(p->GetTransform().Children().size() - 1);
    _knobs.emplace_back(knob);
  }
}

void StageProgressWidget::Layout(int itemCount) {
  const engine::RectTransform* sampleRect = RectOf(*knobSample);
  // Example: a sample 80 wide and a knobDistance of 100 give s = 180, so three stages put the
  // knobs at -180, 0 and 180 and the bars at -90 and 90.
  const float s = (sampleRect ? sampleRect->rect().width : 0.0f) + knobDistance;
  const float n = static_cast<float>(itemCount);
  for (std::size_t i = 0; i < _knobs.size(); ++i) {
    StageProgressWidgetKnob* knob = _knobs[i].Get();
    if (!knob) continue;
    const bool shown = static_cast<int>(i) < itemCount;
    knob->GetObject().SetActive(shown);
    if (!shown) continue;
    knob->SetIcon(nullptr);
    Place(*knob, (static_cast<float>(i) - (n - 1.0f) / 2.0f) * s);
  }
  for (std::size_t i = 0; i < _fillBars.size(); ++i) {
    StageProgressWidgetFillBar* bar = _fillBars[i].Get();
    if (!bar) continue;
    const bool shown = static_cast<int>(i) < itemCount - 1;
    bar->GetObject().SetActive(shown);
    if (!shown) continue;
    Place(*bar, (static_cast<float>(i) - (n - 2.0f) / 2.0f) * s);
    if (engine::RectTransform* rect = RectOf(*bar))
      rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, knobDistance + fillBarSizeOffset);
  }
}

void StageProgressWidget::PlayStagePassAnimation(std::function<void()> finishCallback) {
  if (_isStagePassAnimationActive) {
    engine::Log::Error(kPassRunningError);
    return;
  }
  StageProgressWidgetKnob* knob = ActiveItemKnob();
  // An index at the count can still find a knob, a hidden one kept from a longer layout, so the
  // count is tested as well.
  if (!knob || ActiveItemIndex >= TotalItemCount) {
    engine::Log::Warning("StageProgressWidget on " + GetObject().Path() +
                         " has every stage passed; there is no stage to pass.");
    if (finishCallback) finishCallback();
    return;
  }
  _stagePassAnimationFinishCallback = std::move(finishCallback);
  _isStagePassAnimationActive = true;
  // The widget may be destroyed while the knob still animates; the Ref then tests false and the
  // finish is dropped.
  knob->PlayStagePassAnimation([self = engine::Ref<StageProgressWidget>(this)] {
    if (self) self->KnobPassed();
  });
}

void StageProgressWidget::KnobPassed() {
  // The bar past the last stage of the current layout is not part of it (it may be a hidden one left
  // from a longer layout, whose step would never run).
  StageProgressWidgetFillBar* bar = ActiveItemIndex < TotalItemCount - 1 ? ActiveItemFillBar() : nullptr;
  if (!bar) {
    FinishStagePass();
    return;
  }
  bar->PlayStagePassAnimation([self = engine::Ref<StageProgressWidget>(this)] {
    if (self) self->FinishStagePass();
  });
}

void StageProgressWidget::FinishStagePass() {
  // After the last stage the index stays put and its knob keeps the check mark.
  if (ActiveItemIndex < TotalItemCount - 1) {
    ++ActiveItemIndex;
    if (StageProgressWidgetKnob* knob = ActiveItemKnob()) knob->SetAsActiveItem();
  }
  // The flag is cleared and the callback moved out before the call, so the callback may start the
  // next pass at once without being refused.
  _isStagePassAnimationActive = false;
  auto callback = std::move(_stagePassAnimationFinishCallback);
  _stagePassAnimationFinishCallback = nullptr;
  if (callback) callback();
}

}  // namespace vowline::widgets
