#include "widgets/widget_types.h"

#include "platform/engine/reflection.h"
#include "widgets/countdown/countdown_clock_widget.h"
#include "widgets/countdown/countdown_image_widget.h"
#include "widgets/countdown/countdown_real_clock_widget.h"
#include "widgets/countdown/countdown_text_widget.h"
#include "widgets/currency_hud_widget.h"
#include "widgets/gallery/countdown_page_driver.h"
#include "widgets/gallery/currency_hud_page_driver.h"
#include "widgets/gallery/gallery_page.h"
#include "widgets/gallery/tutorial_hands_page_driver.h"
#include "widgets/gallery/ui_particle_effect_page_driver.h"
#include "widgets/gallery/widget_gallery.h"
#include "widgets/tutorial/tutorial_drag_drop_widget.h"
#include "widgets/tutorial/tutorial_eight_widget.h"
#include "widgets/tutorial/tutorial_hold_widget.h"
#include "widgets/tutorial/tutorial_slider_widget.h"
#include "widgets/tutorial/tutorial_swipe_widget.h"
#include "widgets/tutorial/tutorial_tap_widget.h"
#include "widgets/ui_particle_effect.h"

namespace vowline::widgets {

void RegisterWidgetTypes() {
  engine::ReflectionRegistry::RegisterComponent<CurrencyHudWidget>("CurrencyHudWidget");
  engine::ReflectionRegistry::RegisterComponent<UIParticleEffect>("UIParticleEffect");
  engine::ReflectionRegistry::RegisterComponent<WidgetGallery>("WidgetGallery");
  engine::ReflectionRegistry::RegisterComponent<GalleryPage>("GalleryPage");
  engine::ReflectionRegistry::RegisterComponent<CurrencyHudPageDriver>("CurrencyHudPageDriver");
  engine::ReflectionRegistry::RegisterComponent<UIParticleEffectPageDriver>("UIParticleEffectPageDriver");
  engine::ReflectionRegistry::RegisterComponent<CountdownPageDriver>("CountdownPageDriver");
  engine::ReflectionRegistry::RegisterComponent<TutorialHandsPageDriver>("TutorialHandsPageDriver");
  engine::ReflectionRegistry::RegisterComponent<CountdownClockWidget>("CountdownClockWidget");
  engine::ReflectionRegistry::RegisterComponent<CountdownTextWidget>("CountdownTextWidget");
  engine::ReflectionRegistry::RegisterComponent<CountdownImageWidget>("CountdownImageWidget");
  engine::ReflectionRegistry::RegisterComponent<CountdownRealClockWidget>("CountdownRealClockWidget");
  engine::ReflectionRegistry::RegisterComponent<TutorialDragDropWidget>("TutorialDragDropWidget");
  engine::ReflectionRegistry::RegisterComponent<TutorialEightWidget>("TutorialEightWidget");
  engine::ReflectionRegistry::RegisterComponent<TutorialHoldWidget>("TutorialHoldWidget");
  engine::ReflectionRegistry::RegisterComponent<TutorialSliderWidget>("TutorialSliderWidget");
  engine::ReflectionRegistry::RegisterComponent<TutorialSwipeWidget>("TutorialSwipeWidget");
  engine::ReflectionRegistry::RegisterComponent<TutorialTapWidget>("TutorialTapWidget");
}

}  // namespace vowline::widgets
