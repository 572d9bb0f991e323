#pragma once
// Registers the marketing layer's scene components (the bootstrap, the info dialog, the time manager)
// with the reflection registry, so the scene and the layer's templates can name them.

namespace vowline::marketing {

void RegisterMarketingTypes();

}  // namespace vowline::marketing
