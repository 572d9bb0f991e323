#include "widgets/widget_types.h"

#include "platform/engine/reflection.h"
#include "widgets/currency_hud_widget.h"
#include "widgets/progress/generic_progress_bar.h"
#include "widgets/progress/stage_progress_widget.h"
#include "widgets/progress/stage_progress_widget_fill_bar.h"
#include "widgets/progress/stage_progress_widget_knob.h"
#include "widgets/progress/star_progress_widget.h"
#include "widgets/progress/unlock_fill_shader.h"
#include "widgets/progress/unlock_progress_widget.h"
#include "widgets/ui_particle_effect.h"

namespace vowline::widgets {

void RegisterWidgetTypes() {
  engine::ReflectionRegistry::RegisterComponent<CurrencyHudWidget>("CurrencyHudWidget");
  engine::ReflectionRegistry::RegisterComponent<UIParticleEffect>("UIParticleEffect");
  engine::ReflectionRegistry::RegisterComponent<StarProgressWidget>("StarProgressWidget");
  engine::ReflectionRegistry::RegisterComponent<StageProgressWidget>("StageProgressWidget");
  engine::ReflectionRegistry::RegisterComponent<StageProgressWidgetKnob>("StageProgressWidgetKnob");
  engine::ReflectionRegistry::RegisterComponent<StageProgressWidgetFillBar>("StageProgressWidgetFillBar");
  engine::ReflectionRegistry::RegisterComponent<UnlockProgressWidget>("UnlockProgressWidget");
  engine::ReflectionRegistry::RegisterComponent<GenericProgressBar>("GenericProgressBar");
  RegisterUnlockFillShader();
}

}  // namespace vowline::widgets
