#pragma once
// The store review request through the store's in-app review client: each ShowRateUsPopup runs its
// own routine that requests a review ticket, waits for it, launches the review flow with it and
// waits for that. An error at either step ends the routine with one error line naming the code;
// nothing is retried, and the caller hears no result.
//
// The ticket is kept in _playReviewInfo between the two steps. Two requests in quick succession share
// that field: each writes its ticket when its request completes and clears it when its launch
// completes, while each launch works on its own copy.

#include <memory>
#include <optional>

#include "marketing/core/native_platform_base.h"
#include "platform/services/review/review_client.h"

namespace vowline::marketing {

class AndroidNativePlatform : public NativePlatformBase {
 public:
  // `reviewClient` null: a client that grants every request at once.
  explicit AndroidNativePlatform(engine::Component& hostComponent,
                                 std::shared_ptr<services::review::ReviewClient> reviewClient = nullptr);

  void ShowRateUsPopup() override;

  const std::optional<services::review::ReviewInfo>& PlayReviewInfo() const { return _playReviewInfo; }

 private:
  engine::Routine RateUsRoutine();

  std::shared_ptr<services::review::ReviewClient> _reviewManager;
  std::optional<services::review::ReviewInfo> _playReviewInfo;
};

}  // namespace vowline::marketing
