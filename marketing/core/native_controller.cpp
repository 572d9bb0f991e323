/*
 * Creates the Android platform at construction, moving the review client into it, and forwards
 * each popup request there; the controller keeps no client of its own.
 */
#include "marketing/core/native_controller.h"

#include "marketing/core/android_native_platform.h"

namespace vowline::marketing {

NativeController::NativeController(engine::Component& hostComponent,
                                   std::shared_ptr<services::review::ReviewClient> reviewClient)
    : HostComponent(&hostComponent),
      _nativePlatform(std::make_unique<AndroidNativePlatform>(hostComponent, std::move(reviewClient))) {}

void NativeController::ShowRateUsPopup() { _nativePlatform->ShowRateUsPopup(); }

}  // namespace vowline::marketing
