#include "widgets/widget_types.h"

#include "platform/engine/reflection.h"
#include "widgets/currency_hud_widget.h"
#include "widgets/gallery/currency_hud_page_driver.h"
#include "widgets/gallery/gallery_page.h"
#include "widgets/gallery/ui_particle_effect_page_driver.h"
#include "widgets/gallery/widget_gallery.h"
#include "widgets/ui_particle_effect.h"

namespace vowline::widgets {

void RegisterWidgetTypes() {
  engine::ReflectionRegistry::RegisterComponent<CurrencyHudWidget>("CurrencyHudWidget");
  engine::ReflectionRegistry::RegisterComponent<UIParticleEffect>("UIParticleEffect");
  engine::ReflectionRegistry::RegisterComponent<WidgetGallery>("WidgetGallery");
  engine::ReflectionRegistry::RegisterComponent<GalleryPage>("GalleryPage");
  engine::ReflectionRegistry::RegisterComponent<CurrencyHudPageDriver>("CurrencyHudPageDriver");
  engine::ReflectionRegistry::RegisterComponent<UIParticleEffectPageDriver>("UIParticleEffectPageDriver");
}

}  // namespace vowline::widgets
