#pragma once
// Registration of the offline adapters. RegisterOfflinePlatforms lists every offline adapter with
// the platform class registry under its name in offline_platform_names.h, with the constructor
// parameters its manager passes, the offline platform set, and the three ad screens with the
// reflection registry so that their templates load. The composition root calls it once at start;
// calling it again is harmless.

namespace vowline::marketing {

void RegisterOfflinePlatforms();

}  // namespace vowline::marketing
