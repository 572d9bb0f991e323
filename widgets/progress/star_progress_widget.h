#pragma once
// A row of stars that appear and fill one after another.
//
//   stars.Play(2);                  // animate: stars pop in, then the first two fill
//   stars.SetStarsFilledInstant(3);
//   stars.Reset();                  // empty (and invisible with the start animation)
//
// Play(n) with the start animation sets the fills at once (to 0 when the fill animation follows),
// then pops star i in after i x startAnimItemDuration: from invisible, scale 2 and turned 60 degrees
// about z to visible, scale 1 and upright, over startAnimItemDuration. The fill animation empties the
// first n stars and fills star i after i x fillAnimItemDuration over fillAnimItemDuration.
// OnPlayFinished is raised once per Play, when the last animation that Play runs ends; a Play that
// has nothing to animate (no stars, or a fill animation for no star) raises it at once. Animations run
// on game time and cannot be cancelled.

#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"

namespace vowline::widgets {

struct StarItem {
  engine::Ref<engine::Object> parentTransform;   // the star's frame
  engine::Ref<engine::Image> fillImage;          // the star's filling
  engine::Ref<engine::CanvasGroup> canvasGroup;  // on the frame, found or added when the widget wakes
};
BOOST_DESCRIBE_STRUCT(StarItem, (), (parentTransform, fillImage, canvasGroup))

class StarProgressWidget : public engine::Component {
 public:
  std::vector<StarItem> starItems;
  bool useStartAnimation = false;
  float startAnimItemDuration = 0.2f;
  bool useFillAnimation = false;
  float fillAnimItemDuration = 0.75f;

  engine::Event<> OnPlayFinished;

  void Play(int filledStarCount);
  void SetStarsFilledInstant(int filledStarCount);
  void Reset();

  int FilledStarCount() const { return _filledStarCount; }

  BOOST_DESCRIBE_CLASS(StarProgressWidget, (engine::Component),
                       (starItems, useStartAnimation, startAnimItemDuration, useFillAnimation,
                        fillAnimItemDuration),
                       (), ())

 protected:
  void Awake() override;

 private:
  void ResetItem(StarItem& item) const;
  void PlayStartAnimation();
  void PlayFillAnimation();
  static void SetFill(const StarItem& item, float fill);

  int _filledStarCount = 0;
};

}  // namespace vowline::widgets
