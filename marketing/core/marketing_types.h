#pragma once
// Registers the marketing layer's scene components (the bootstrap, the info dialog, the time manager,
// the consent panel) with the reflection registry, so the scene and the layer's templates can name
// them, and the layer's own device adapter (DeviceATTPlatform) with the platform class registry.

namespace vowline::marketing {

void RegisterMarketingTypes();

}  // namespace vowline::marketing
