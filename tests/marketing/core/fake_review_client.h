#pragma once
// A review client whose answers the test gives: every request and launch waits in a queue until the
// test completes it, with the ticket or error code of its choice.

#include <deque>
#include <functional>
#include <optional>

#include "platform/services/review/review_client.h"

namespace vowline::testing {

class FakeReviewClient : public services::review::ReviewClient {
 public:
  using RequestDone =
      std::function<void(services::review::ReviewErrorCode, std::optional<services::review::ReviewInfo>)>;
  using LaunchDone = std::function<void(services::review::ReviewErrorCode)>;

  void RequestReviewFlow(RequestDone onCompleted) override { requests.push_back(std::move(onCompleted)); }
  void LaunchReviewFlow(const services::review::ReviewInfo& info, LaunchDone onCompleted) override {
    launchedTickets.push_back(info.id);
    launches.push_back(std::move(onCompleted));
  }

  // Answers the oldest open request: with a ticket on NoError, with none otherwise.
  void CompleteRequest(services::review::ReviewErrorCode error, std::uint64_t ticket) {
    RequestDone done = std::move(requests.front());
    requests.pop_front();
    using services::review::ReviewErrorCode;
    using services::review::ReviewInfo;
    done(error, error == ReviewErrorCode::NoError ? std::optional(ReviewInfo{ticket}) : std::nullopt);
  }
  void CompleteLaunch(services::review::ReviewErrorCode error) {
    LaunchDone done = std::move(launches.front());
    launches.pop_front();
    done(error);
  }

  std::deque<RequestDone> requests;
  std::deque<LaunchDone> launches;
  std::deque<std::uint64_t> launchedTickets;
};

}  // namespace vowline::testing
