#pragma once
// Registers the widget kit's components with the reflection registry ("CurrencyHudWidget",
// "UIParticleEffect"), so templates can name them and fill their fields.

namespace vowline::widgets {

void RegisterWidgetTypes();

}  // namespace vowline::widgets
