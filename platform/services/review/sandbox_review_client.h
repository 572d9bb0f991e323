#pragma once
// The sandbox's review client: both steps answer after a delay with the configured error codes.
//
// Settings, section "review" (defaults in brackets):
//   delay [0.25]                  seconds until each step answers
//   requestError ["NoError"]      the request's answer (a ReviewErrorCode name); NoError gives a ticket
//   launchError ["NoError"]       the launch's answer

#include <cstdint>
#include <string_view>

#include "platform/services/review/review_client.h"
#include "platform/services/sandbox/sandbox_runtime.h"

namespace vowline::services::review {

class SandboxReviewClient final : public ReviewClient, public sandbox::SandboxClient {
 public:
  static constexpr std::string_view kService = "review";

  SandboxReviewClient(sandbox::SandboxRuntime& runtime, sandbox::SandboxSection settings);

  void RequestReviewFlow(std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)> onComplete) override;
  void LaunchReviewFlow(const ReviewInfo& ticket, std::function<void(ReviewErrorCode)> onComplete) override;

 private:
  double _delay;
  ReviewErrorCode _requestError;
  ReviewErrorCode _launchError;
  std::uint64_t _lastTicket = 0;
};

}  // namespace vowline::services::review
