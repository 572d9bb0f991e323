#include "widgets/widget_types.h"

#include "platform/engine/reflection.h"
#include "widgets/buttons/generic_button.h"
#include "widgets/buttons/generic_toggle.h"
#include "widgets/buttons/image_toggle.h"
#include "widgets/buttons/no_thanks_button.h"
#include "widgets/buttons/rewarded_button.h"
#include "widgets/buttons/upgrade_button.h"
#include "widgets/currency_hud_widget.h"
#include "widgets/effects/animated_text_widget.h"
#include "widgets/effects/emoji_feedback_widget.h"
#include "widgets/effects/image_sequence_widget.h"
#include "widgets/effects/japanese_sun_pop.h"
#include "widgets/effects/shiny_effect.h"
#include "widgets/effects/ui_outline.h"
#include "widgets/ui_particle_effect.h"

namespace vowline::widgets {

void RegisterWidgetTypes() {
  engine::ReflectionRegistry::RegisterComponent<CurrencyHudWidget>("CurrencyHudWidget");
  engine::ReflectionRegistry::RegisterComponent<UIParticleEffect>("UIParticleEffect");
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
  ShinyEffect::RegisterShader();
}

}  // namespace vowline::widgets
