/*
 * Makes the layer's components and its tracking-consent adapter available by name. The two kinds
 * go to different registries: components to the engine's reflection registry, the adapter to the
 * platform class registry under its base type.
 */
#include "marketing/core/marketing_types.h"

#include "marketing/core/device_att_platform.h"
#include "marketing/core/info_dialog_panel.h"
#include "marketing/core/marketing_platforms.h"
#include "marketing/core/marketing_sdk.h"
#include "marketing/core/marketing_settings.h"
#include "marketing/core/privacy_policy_panel.h"
#include "marketing/core/time_manager.h"
#include "platform/engine/reflection.h"

namespace vowline::marketing {

void RegisterMarketingTypes() {
  using engine::ReflectionRegistry;
  ReflectionRegistry::RegisterComponent<MarketingSDK>("MarketingSDK");
  ReflectionRegistry::RegisterComponent<InfoDialogPanel>("InfoDialogPanel");
  ReflectionRegistry::RegisterComponent<TimeManager>("TimeManager");
  ReflectionRegistry::RegisterComponent<PrivacyPolicyPanel>("PrivacyPolicyPanel");
  // The empty ConstructorArgs object carries only types: the adapter is built from a component and
  // the settings, so a change to its constructor's parameters must be matched here.
  MarketingPlatforms().RegisterClass<DeviceATTPlatform, ATTPlatformBase>(
      DeviceATTPlatform::kTypeName, utilities::ConstructorArgs<engine::Component&, Settings&>{});
}

}  // namespace vowline::marketing
