#include "platform/services/review/sandbox_review_client.h"

#include <utility>

#include "platform/engine/field_codec.h"

namespace vowline::services::review {

using sandbox::SandboxJson;

SandboxReviewClient::SandboxReviewClient(sandbox::SandboxRuntime& runtime, sandbox::SandboxSection settings)
    : SandboxClient(runtime, kService),
      _delay(settings.Seconds("delay", sandbox::kDefaultDelay)),
      _requestError(settings.Enum("requestError", ReviewErrorCode::NoError)),
      _launchError(settings.Enum("launchError", ReviewErrorCode::NoError)) {}

void SandboxReviewClient::RequestReviewFlow(
    std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)> onComplete) {
  Record("RequestReviewFlow");
  Later(_delay, [this, onComplete = std::move(onComplete)] {
    std::optional<ReviewInfo> ticket;
    SandboxJson result{{"error", engine::EnumName(_requestError)}};
    if (_requestError == ReviewErrorCode::NoError) {
      ticket = ReviewInfo{++_lastTicket};
      result["ticket"] = ticket->id;
    }
    RecordResult("RequestReviewFlow", {}, std::move(result));
    if (onComplete) onComplete(_requestError, ticket);
  });
}

void SandboxReviewClient::LaunchReviewFlow(const ReviewInfo& ticket,
                                           std::function<void(ReviewErrorCode)> onComplete) {
  const SandboxJson args{{"ticket", ticket.id}};
  Record("LaunchReviewFlow", args);
  Later(_delay, [this, args, onComplete = std::move(onComplete)] {
    RecordResult("LaunchReviewFlow", args, SandboxJson{{"error", engine::EnumName(_launchError)}});
    if (onComplete) onComplete(_launchError);
  });
}

}  // namespace vowline::services::review
