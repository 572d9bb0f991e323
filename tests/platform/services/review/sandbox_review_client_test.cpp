// The sandbox's review client: both steps answer after their delay with the configured codes; a
// ticket comes only with NoError.

#include "platform/services/review/sandbox_review_client.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/platform/services/sandbox_fixture.h"

namespace vowline::services::review {
namespace {

using SandboxReviewTest = SandboxFixture;

// Runs the review flow in its two steps for several pairs of configured codes. The request yields
// a ticket, which the launch needs, so a refused request ends its case early. Each step is awaited
// by stepping frames until its callback has run.
TEST_F(SandboxReviewTest, BothStepsAnswerWithTheConfiguredCodes) {
  struct Case {
    const char* request;
    const char* launch;
  };
  for (const Case c :
       {Case{"NoError", "NoError"}, Case{"StoreNotFound", "NoError"}, Case{"NoError", "LaunchFailed"}}) {
    SCOPED_TRACE(std::string(c.request) + " " + c.launch);
    StartSandbox(std::string(R"({"review": {"requestError": ")") + c.request + R"(", "launchError": ")" +
                 c.launch + "\"}}");
    ReviewClient& client = services->Review();
    std::optional<ReviewErrorCode> requested;
    std::optional<ReviewInfo> ticket;
    client.RequestReviewFlow([&](ReviewErrorCode e, std::optional<ReviewInfo> t) {
      requested = e;
      ticket = t;
    });
    StepUntil([&] { return requested.has_value(); });
    EXPECT_EQ(engine::EnumName(*requested), c.request);
    EXPECT_EQ(ticket.has_value(), *requested == ReviewErrorCode::NoError);
    // With "StoreNotFound" there is nothing to launch with, and reading the empty optional below
    // would be undefined.
    if (!ticket) continue;
    std::optional<ReviewErrorCode> launched;
    client.LaunchReviewFlow(*ticket, [&](ReviewErrorCode e) { launched = e; });
    EXPECT_FALSE(launched) << "never inside the call";
    // The launch is timed from its own call: a quarter second at 60 frames a second is 15 frames.
    EXPECT_EQ(StepUntil([&] { return launched.has_value(); }), 15);
    EXPECT_EQ(engine::EnumName(*launched), c.launch);
  }
}

}  // namespace
}  // namespace vowline::services::review
