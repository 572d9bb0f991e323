#include "marketing/core/android_native_platform.h"

#include <string>

#include "marketing/core/sdk_log.h"
#include "platform/engine/field_codec.h"

namespace vowline::marketing {

using services::review::ReviewErrorCode;
using services::review::ReviewInfo;

namespace {

// Where no store client is given: every request is granted at once, inside the call (the routine
// below waits for a frame either way).
class GrantingReviewClient : public services::review::ReviewClient {
 public:
  void RequestReviewFlow(
      std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)> onCompleted) override {
    onCompleted(ReviewErrorCode::NoError, ReviewInfo{++_lastTicket});
  }
  void LaunchReviewFlow(const ReviewInfo&, std::function<void(ReviewErrorCode)> onCompleted) override {
    onCompleted(ReviewErrorCode::NoError);
  }

 private:
  std::uint64_t _lastTicket = 0;
};

// One step's answer. Shared with the client's callback, so an answer that arrives after the routine
// ended (its host destroyed) lands here and not in a freed routine frame.
struct RequestAnswer {
  bool done = false;
  std::optional<ReviewInfo> info;
  ReviewErrorCode error = ReviewErrorCode::NoError;
};

}  // namespace

AndroidNativePlatform::AndroidNativePlatform(engine::Component& hostComponent,
                                             std::shared_ptr<services::review::ReviewClient> reviewClient)
    : NativePlatformBase(hostComponent),
      _reviewManager(reviewClient ? std::move(reviewClient) : std::make_shared<GrantingReviewClient>()) {}

void AndroidNativePlatform::ShowRateUsPopup() { HostComponent->StartRoutine(RateUsRoutine()); }

engine::Routine AndroidNativePlatform::RateUsRoutine() {
  // The client lives as long as this routine, even if the platform goes first.
  const std::shared_ptr<services::review::ReviewClient> client = _reviewManager;
  auto request = std::make_shared<RequestAnswer>();
  client->RequestReviewFlow([request](ReviewErrorCode error, std::optional<ReviewInfo> info) {
    request->info = info;
    request->error = error;
    request->done = true;
  });
  // Named awaiters: a temporary one holding a predicate is destroyed twice by some compilers'
  // coroutines. The frame's shared pointers keep the answers alive for the predicates.
  const engine::WaitUntil requestAnswered{[answer = request.get()] { return answer->done; }};
  co_await requestAnswered;
  if (request->error != ReviewErrorCode::NoError || !request->info) {
    SDKLog::Error("Error at android rate us popup request review flow with error : " +
                      std::string(engine::EnumName(request->error)),
                  "ShowRateUsPopup");
    co_return;
  }

  _playReviewInfo = request->info;
  auto launch = std::make_shared<RequestAnswer>();
  client->LaunchReviewFlow(*_playReviewInfo, [launch](ReviewErrorCode error) {
    launch->error = error;
    launch->done = true;
  });
  const engine::WaitUntil launchAnswered{[answer = launch.get()] { return answer->done; }};
  co_await launchAnswered;
  _playReviewInfo.reset();
  if (launch->error != ReviewErrorCode::NoError) {
    SDKLog::Error("Error at android rate us popup launch review flow with error : " +
                      std::string(engine::EnumName(launch->error)),
                  "ShowRateUsPopup");
  }
}

}  // namespace vowline::marketing
