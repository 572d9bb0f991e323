/*
 * Ties the interface's component classes to the names the reflection registry knows them by, in
 * one function that has to run before anything looks those names up.
 */
#include "platform/engine/ui/ui_types.h"

#include "platform/engine/reflection.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/safe_area_fitter.h"
#include "platform/engine/ui/sliced_filled_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/ui/ui_particle_graphic.h"

namespace vowline::engine {

// The names are plain string literals, so renaming a class does not change them, while editing a
// string breaks data that uses the old one. A new component needs its own line here. Base classes
// such as Graphic and Selectable are not registered here; the components built on them are.
void RegisterUiTypes() {
  ReflectionRegistry::RegisterComponent<RectTransform>("RectTransform");
  ReflectionRegistry::RegisterComponent<Canvas>("Canvas");
  ReflectionRegistry::RegisterComponent<CanvasScaler>("CanvasScaler");
  ReflectionRegistry::RegisterComponent<CanvasGroup>("CanvasGroup");
  ReflectionRegistry::RegisterComponent<Image>("Image");
  ReflectionRegistry::RegisterComponent<SlicedFilledImage>("SlicedFilledImage");
  ReflectionRegistry::RegisterComponent<Mask>("Mask");
  ReflectionRegistry::RegisterComponent<Text>("Text");
  ReflectionRegistry::RegisterComponent<UIParticleGraphic>("UIParticleGraphic");
  ReflectionRegistry::RegisterComponent<Button>("Button");
  ReflectionRegistry::RegisterComponent<Toggle>("Toggle");
  ReflectionRegistry::RegisterComponent<EventSystem>("EventSystem");
  ReflectionRegistry::RegisterComponent<SafeAreaFitter>("SafeAreaFitter");
}

}  // namespace vowline::engine
