#pragma once
// The store's in-app review client: what the game relies on to ask the store for its rating dialog.
// A review takes two asynchronous steps, both answered on the main thread:
//
//   RequestReviewFlow  asks for a review ticket; the answer is the ticket, or none and an error code
//   LaunchReviewFlow   shows the store's dialog for that ticket; the answer is an error code
//
// NoError means success. Whether the store actually shows its dialog is its own decision, and a
// successful launch says nothing about it.

#include <cstdint>
#include <functional>
#include <optional>

#include <boost/describe/enum.hpp>

namespace vowline::services {

enum class ReviewErrorCode : std::int32_t {
  NoError = 0,
  ApiNotAvailable,
  StoreNotFound,
  InvalidRequest,
  InternalError,
  NetworkError,
};
BOOST_DESCRIBE_ENUM(ReviewErrorCode, NoError, ApiNotAvailable, StoreNotFound, InvalidRequest, InternalError,
                    NetworkError)

// The ticket between the two steps; opaque to the caller.
struct ReviewInfo {
  std::uint64_t id = 0;
};

class ReviewClient {
 public:
  virtual ~ReviewClient() = default;
  virtual void RequestReviewFlow(
      std::function<void(std::optional<ReviewInfo>, ReviewErrorCode)> onCompleted) = 0;
  virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> onCompleted) = 0;
};

}  // namespace vowline::services
