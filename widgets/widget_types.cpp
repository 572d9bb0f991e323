#include "widgets/widget_types.h"

#include "platform/engine/reflection.h"
#include "widgets/currency_hud_widget.h"
#include "widgets/effects/gradient_color_image.h"
#include "widgets/input/accuracy_mechanic_widget.h"
#include "widgets/input/multiplier_accuracy_widget.h"
#include "widgets/input/virtual_joystick_widget.h"
#include "widgets/ui_particle_effect.h"

namespace vowline::widgets {

void RegisterWidgetTypes() {
  engine::ReflectionRegistry::RegisterComponent<CurrencyHudWidget>("CurrencyHudWidget");
  engine::ReflectionRegistry::RegisterComponent<UIParticleEffect>("UIParticleEffect");
  engine::ReflectionRegistry::RegisterComponent<GradientColorImage>("GradientColorImage");
  GradientColorImage::RegisterShader();
  engine::ReflectionRegistry::RegisterComponent<VirtualJoystickWidget>("VirtualJoystickWidget");
  engine::ReflectionRegistry::RegisterComponent<AccuracyMechanicWidget>("AccuracyMechanicWidget");
  engine::ReflectionRegistry::RegisterComponent<MultiplierAccuracyWidget>("MultiplierAccuracyWidget");
}

}  // namespace vowline::widgets
