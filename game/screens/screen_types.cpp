/*
 * Ties the screen components to the names by which scene data asks for them.
 */
#include "game/screens/screen_types.h"

#include "game/screens/finish_fail_panel.h"
#include "game/screens/finish_success_panel.h"
#include "game/screens/gameplay_panel.h"
#include "game/screens/loading_panel.h"
#include "game/screens/menu_panel.h"
#include "game/screens/settings_popup.h"
#include "game/screens/ui_manager.h"
#include "game/screens/ui_panel.h"
#include "platform/engine/reflection.h"

namespace vowline::game {

// The strings are the names stored in scene data, so changing one breaks the templates that use
// it, while a class can be renamed freely if its string stays. A new panel needs its own line here
// before a template can name it.
void RegisterScreenTypes() {
  using engine::ReflectionRegistry;
  ReflectionRegistry::RegisterComponent<UIManager>("UIManager");
  ReflectionRegistry::RegisterComponent<UIPanel>("UIPanel");
  ReflectionRegistry::RegisterComponent<LoadingPanel>("LoadingPanel");
  ReflectionRegistry::RegisterComponent<MenuPanel>("MenuPanel");
  ReflectionRegistry::RegisterComponent<GameplayPanel>("GameplayPanel");
  ReflectionRegistry::RegisterComponent<FinishSuccessPanel>("FinishSuccessPanel");
  ReflectionRegistry::RegisterComponent<FinishFailPanel>("FinishFailPanel");
  ReflectionRegistry::RegisterComponent<SettingsPopup>("SettingsPopup");
}

}  // namespace vowline::game
