#include "widgets/widget_types.h"

#include "platform/engine/reflection.h"
#include "widgets/currency_hud_widget.h"
#include "widgets/effects/gradient_color_image.h"
#include "widgets/ui_particle_effect.h"

namespace vowline::widgets {

void RegisterWidgetTypes() {
  engine::ReflectionRegistry::RegisterComponent<CurrencyHudWidget>("CurrencyHudWidget");
  engine::ReflectionRegistry::RegisterComponent<UIParticleEffect>("UIParticleEffect");
  engine::ReflectionRegistry::RegisterComponent<GradientColorImage>("GradientColorImage");
  GradientColorImage::RegisterShader();
}

}  // namespace vowline::widgets
