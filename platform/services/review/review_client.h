#pragma once
// The store's in-app review client, in two asynchronous steps: request a review flow, which answers
// with a ticket or an error code, then launch the flow with that ticket, which answers with an error
// code. NoError is success. Whether the store shows its dialog is the store's decision: a launch
// that answers NoError says nothing about it. Both answers arrive on the main thread, never inside
// the call.

#include <cstdint>
#include <functional>
#include <optional>

#include <boost/describe/enum.hpp>

namespace vowline::services::review {

enum class ReviewErrorCode {
  NoError,
  StoreNotFound,
  RequestFailed,
  LaunchFailed,
  InvalidRequest,
  InternalError
};
BOOST_DESCRIBE_ENUM(ReviewErrorCode, NoError, StoreNotFound, RequestFailed, LaunchFailed, InvalidRequest,
                    InternalError)

// The ticket between the two steps.
struct ReviewInfo {
  std::uint64_t id = 0;
};

class ReviewClient {
 public:
  virtual ~ReviewClient() = default;
  // The ticket is there exactly when the error is NoError.
  virtual void RequestReviewFlow(
      std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)> onComplete) = 0;
  virtual void LaunchReviewFlow(const ReviewInfo& ticket,
                                std::function<void(ReviewErrorCode)> onComplete) = 0;
};

}  // namespace vowline::services::review
