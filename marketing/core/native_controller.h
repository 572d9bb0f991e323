#pragma once
// The store review request: ShowRateUsPopup asks the store's in-app review dialog to appear. The
// controller always works through the Android platform, whatever the settings say; the review client
// it is given (or the granting default) decides what a request does.

#include <memory>

#include "marketing/core/manager_apis.h"
#include "marketing/core/native_platform_base.h"
#include "platform/services/review/review_client.h"

namespace vowline::marketing {

class NativeController : public NativeControllerApi {
 public:
  // `reviewClient` null: the platform's own client, which grants every request at once.
  explicit NativeController(engine::Component& hostComponent,
                            std::shared_ptr<services::review::ReviewClient> reviewClient = nullptr);

  engine::Component* HostComponent;

  void ShowRateUsPopup();
  NativePlatformBase& Platform() { return *_nativePlatform; }

 private:
  std::unique_ptr<NativePlatformBase> _nativePlatform;
};

}  // namespace vowline::marketing
