/*
 * Ties each widget kit class to the string name under which the reflection registry knows it, and
 * registers the shaders that go with some of them. It is one flat run of calls with no branches
 * and no state of its own, so a single call to RegisterWidgetTypes covers the kit's widgets as
 * well as the gallery and its page drivers. A class becomes known by name here only through its
 * own line, and including its header is not enough.
 */
#include "widgets/widget_types.h"

#include "platform/engine/reflection.h"
#include "widgets/buttons/generic_button.h"
#include "widgets/buttons/generic_toggle.h"
#include "widgets/buttons/image_toggle.h"
#include "widgets/buttons/no_thanks_button.h"
#include "widgets/buttons/rewarded_button.h"
#include "widgets/buttons/upgrade_button.h"
#include "widgets/countdown/countdown_clock_widget.h"
#include "widgets/countdown/countdown_image_widget.h"
#include "widgets/countdown/countdown_real_clock_widget.h"
#include "widgets/countdown/countdown_text_widget.h"
#include "widgets/currency_hud_widget.h"
#include "widgets/effects/animated_text_widget.h"
#include "widgets/effects/emoji_feedback_widget.h"
#include "widgets/effects/gradient_color_image.h"
#include "widgets/effects/image_sequence_widget.h"
#include "widgets/effects/japanese_sun_pop.h"
#include "widgets/effects/shiny_effect.h"
#include "widgets/effects/ui_outline.h"
#include "widgets/gallery/accuracy_page_driver.h"
#include "widgets/gallery/buttons_page_driver.h"
#include "widgets/gallery/countdown_page_driver.h"
#include "widgets/gallery/currency_hud_page_driver.h"
#include "widgets/gallery/effects_page_driver.h"
#include "widgets/gallery/gallery_page.h"
#include "widgets/gallery/joystick_page_driver.h"
#include "widgets/gallery/mask_page_driver.h"
#include "widgets/gallery/multiplier_page_driver.h"
#include "widgets/gallery/progress_bar_page_driver.h"
#include "widgets/gallery/stage_progress_page_driver.h"
#include "widgets/gallery/star_progress_page_driver.h"
#include "widgets/gallery/tutorial_hands_page_driver.h"
#include "widgets/gallery/ui_particle_effect_page_driver.h"
#include "widgets/gallery/unlock_progress_page_driver.h"
#include "widgets/gallery/widget_gallery.h"
#include "widgets/input/accuracy_mechanic_widget.h"
#include "widgets/input/multiplier_accuracy_widget.h"
#include "widgets/input/virtual_joystick_widget.h"
#include "widgets/progress/generic_progress_bar.h"
#include "widgets/progress/stage_progress_widget.h"
#include "widgets/progress/stage_progress_widget_fill_bar.h"
#include "widgets/progress/stage_progress_widget_knob.h"
#include "widgets/progress/star_progress_widget.h"
#include "widgets/progress/unlock_fill_shader.h"
#include "widgets/progress/unlock_progress_widget.h"
#include "widgets/tutorial/tutorial_drag_drop_widget.h"
#include "widgets/tutorial/tutorial_eight_widget.h"
#include "widgets/tutorial/tutorial_hold_widget.h"
#include "widgets/tutorial/tutorial_slider_widget.h"
#include "widgets/tutorial/tutorial_swipe_widget.h"
#include "widgets/tutorial/tutorial_tap_widget.h"
#include "widgets/ui_particle_effect.h"

namespace vowline::widgets {

// Call this before loading a template that names one of these components. To add a component,
// include its header above and add a line here with the class and its name. The compiler does not
// compare the two, so a mistyped string still builds and registers the class under the wrong name.
void RegisterWidgetTypes() {
  // Each string here equals the class name without its namespace. Templates refer to the string,
  // so renaming a class in C++ can leave it alone, while changing the string breaks templates that
  // still use the old one.
  engine::ReflectionRegistry::RegisterComponent<CurrencyHudWidget>("CurrencyHudWidget");
  // The fields a class exposes come from its BOOST_DESCRIBE_CLASS list, not from this call. This
  // one lists playOnEnable, playDelay and playDuration, so a template can set playDelay, while its
  // private play state stays out of the list.
  engine::ReflectionRegistry::RegisterComponent<UIParticleEffect>("UIParticleEffect");
  engine::ReflectionRegistry::RegisterComponent<WidgetGallery>("WidgetGallery");
  engine::ReflectionRegistry::RegisterComponent<GalleryPage>("GalleryPage");
  // The gallery's page drivers are registered under names of their own like any other component.
  // Two more, for the buttons and effects pages, come further down beside the widgets of those
  // groups.
  engine::ReflectionRegistry::RegisterComponent<CurrencyHudPageDriver>("CurrencyHudPageDriver");
  engine::ReflectionRegistry::RegisterComponent<UIParticleEffectPageDriver>("UIParticleEffectPageDriver");
  engine::ReflectionRegistry::RegisterComponent<CountdownPageDriver>("CountdownPageDriver");
  engine::ReflectionRegistry::RegisterComponent<TutorialHandsPageDriver>("TutorialHandsPageDriver");
  engine::ReflectionRegistry::RegisterComponent<StarProgressPageDriver>("StarProgressPageDriver");
  engine::ReflectionRegistry::RegisterComponent<StageProgressPageDriver>("StageProgressPageDriver");
  engine::ReflectionRegistry::RegisterComponent<UnlockProgressPageDriver>("UnlockProgressPageDriver");
  engine::ReflectionRegistry::RegisterComponent<ProgressBarPageDriver>("ProgressBarPageDriver");
  engine::ReflectionRegistry::RegisterComponent<JoystickPageDriver>("JoystickPageDriver");
  engine::ReflectionRegistry::RegisterComponent<AccuracyPageDriver>("AccuracyPageDriver");
  engine::ReflectionRegistry::RegisterComponent<MultiplierPageDriver>("MultiplierPageDriver");
  engine::ReflectionRegistry::RegisterComponent<MaskPageDriver>("MaskPageDriver");
  engine::ReflectionRegistry::RegisterComponent<CountdownClockWidget>("CountdownClockWidget");
  engine::ReflectionRegistry::RegisterComponent<CountdownTextWidget>("CountdownTextWidget");
  engine::ReflectionRegistry::RegisterComponent<CountdownImageWidget>("CountdownImageWidget");
  engine::ReflectionRegistry::RegisterComponent<CountdownRealClockWidget>("CountdownRealClockWidget");
  // The tutorial hands are registered as concrete classes. TutorialHandWidget, the base of the
  // hold, slider, swipe and tap hands, gets no name here, so these lines give a template no way to
  // create it by itself. Its place in their description lists is what links its fields to theirs.
  engine::ReflectionRegistry::RegisterComponent<TutorialDragDropWidget>("TutorialDragDropWidget");
  engine::ReflectionRegistry::RegisterComponent<TutorialEightWidget>("TutorialEightWidget");
  engine::ReflectionRegistry::RegisterComponent<TutorialHoldWidget>("TutorialHoldWidget");
  engine::ReflectionRegistry::RegisterComponent<TutorialSliderWidget>("TutorialSliderWidget");
  engine::ReflectionRegistry::RegisterComponent<TutorialSwipeWidget>("TutorialSwipeWidget");
  engine::ReflectionRegistry::RegisterComponent<TutorialTapWidget>("TutorialTapWidget");
  engine::ReflectionRegistry::RegisterComponent<GenericButton>("GenericButton");
  engine::ReflectionRegistry::RegisterComponent<GenericToggle>("GenericToggle");
  engine::ReflectionRegistry::RegisterComponent<ImageToggle>("ImageToggle");
  engine::ReflectionRegistry::RegisterComponent<RewardedButton>("RewardedButton");
  engine::ReflectionRegistry::RegisterComponent<NoThanksButton>("NoThanksButton");
  engine::ReflectionRegistry::RegisterComponent<UpgradeButton>("UpgradeButton");
  engine::ReflectionRegistry::RegisterComponent<UIOutline>("UIOutline");
  engine::ReflectionRegistry::RegisterComponent<ShinyEffect>("ShinyEffect");
  engine::ReflectionRegistry::RegisterComponent<AnimatedTextWidget>("AnimatedTextWidget");
  engine::ReflectionRegistry::RegisterComponent<ImageSequenceWidget>("ImageSequenceWidget");
  engine::ReflectionRegistry::RegisterComponent<EmojiFeedbackWidget>("EmojiFeedbackWidget");
  engine::ReflectionRegistry::RegisterComponent<JapaneseSunPop>("JapaneseSunPop");
  engine::ReflectionRegistry::RegisterComponent<ButtonsPageDriver>("ButtonsPageDriver");
  engine::ReflectionRegistry::RegisterComponent<EffectsPageDriver>("EffectsPageDriver");
  // Registering a component does not register a shader, so ShinyEffect needs this second call.
  // Keep the two together when moving or removing the effect.
  ShinyEffect::RegisterShader();
  engine::ReflectionRegistry::RegisterComponent<StarProgressWidget>("StarProgressWidget");
  // The stage progress bar, its knob and its fill bar are separate components with separate names,
  // so each needs its own line even though the names share a prefix.
  engine::ReflectionRegistry::RegisterComponent<StageProgressWidget>("StageProgressWidget");
  engine::ReflectionRegistry::RegisterComponent<StageProgressWidgetKnob>("StageProgressWidgetKnob");
  engine::ReflectionRegistry::RegisterComponent<StageProgressWidgetFillBar>("StageProgressWidgetFillBar");
  engine::ReflectionRegistry::RegisterComponent<UnlockProgressWidget>("UnlockProgressWidget");
  engine::ReflectionRegistry::RegisterComponent<GenericProgressBar>("GenericProgressBar");
  // This shader is registered through a free function rather than a static member of a widget
  // class, so it is easy to overlook when the progress widgets are changed.
  RegisterUnlockFillShader();
  engine::ReflectionRegistry::RegisterComponent<GradientColorImage>("GradientColorImage");
  // As with ShinyEffect, the class brings its own shader and needs both calls.
  GradientColorImage::RegisterShader();
  // The input widgets close the list, and no shader call accompanies them here.
  engine::ReflectionRegistry::RegisterComponent<VirtualJoystickWidget>("VirtualJoystickWidget");
  engine::ReflectionRegistry::RegisterComponent<AccuracyMechanicWidget>("AccuracyMechanicWidget");
  engine::ReflectionRegistry::RegisterComponent<MultiplierAccuracyWidget>("MultiplierAccuracyWidget");
}

}  // namespace vowline::widgets
