/*
 * Takes the rate-us popup through its two waits, the review request and the launch, against a fake
 * client that holds each one open until the test answers it. A test calls ShowRateUsPopup,
 * completes the request, steps the world so the waiting routine can go on, then completes the
 * launch and steps again. Between steps it reads the ticket kept on the platform object and the
 * error lines in the captured log.
 */
#include "marketing/core/native_controller.h"

#include <memory>

#include <gtest/gtest.h>

#include "marketing/core/android_native_platform.h"
#include "platform/engine/object.h"
#include "tests/marketing/core/fake_review_client.h"
#include "tests/support/test_world.h"

namespace vowline::marketing {
namespace {

using services::review::ReviewErrorCode;

class NativeControllerTest : public vowline::testing::WorldTest {
 protected:
  NativeControllerTest()
      : host(World().CreateObject("MarketingSDK").AddComponent<engine::Component>()),
        client(std::make_shared<vowline::testing::FakeReviewClient>()),
        controller(host, client) {}

  // The cast is unchecked, so it holds only while the controller's platform really is the Android
  // one.
  const AndroidNativePlatform& Platform() {
    return static_cast<AndroidNativePlatform&>(controller.Platform());
  }
  std::size_t ErrorLines() const { return log.Count(engine::LogSeverity::Error); }

  // Members are initialised in declaration order, and the controller is built from host and
  // client, so both must stay above it.
  engine::Component& host;
  std::shared_ptr<vowline::testing::FakeReviewClient> client;
  NativeController controller;
};

TEST_F(NativeControllerTest, TwoQuickCallsRunApartAndEachClearsTheSharedTicket) {
  controller.ShowRateUsPopup();
  controller.ShowRateUsPopup();
  ASSERT_EQ(client->requests.size(), 2u);

  // The number is the ticket's id: it comes back as PlayReviewInfo()->id and, after the launch, in
  // launchedTickets.
  client->CompleteRequest(ReviewErrorCode::NoError, 1);
  Step();
  ASSERT_EQ(client->launches.size(), 1u);
  EXPECT_EQ(Platform().PlayReviewInfo()->id, 1u);

  client->CompleteRequest(ReviewErrorCode::NoError, 2);
  Step();
  ASSERT_EQ(client->launches.size(), 2u);
  EXPECT_EQ(client->launchedTickets, (std::deque<std::uint64_t>{1, 2}));
  EXPECT_EQ(Platform().PlayReviewInfo()->id, 2u) << "the later request's ticket replaces the first";

  // The first launch ends while the second is still open: the shared ticket goes all the same.
  client->CompleteLaunch(ReviewErrorCode::NoError);
  Step();
  EXPECT_FALSE(Platform().PlayReviewInfo().has_value());
  client->CompleteLaunch(ReviewErrorCode::NoError);
  Step();
  EXPECT_FALSE(Platform().PlayReviewInfo().has_value());
  EXPECT_EQ(ErrorLines(), 0u);
}

TEST_F(NativeControllerTest, AnErrorAtEitherStepEndsTheRoutineWithOneLineNamingTheCode) {
  controller.ShowRateUsPopup();
  client->CompleteRequest(ReviewErrorCode::StoreNotFound, 0);
  // One step would do for the error line; three leave room for a launch that should not come.
  Step(3);
  EXPECT_TRUE(client->launches.empty()) << "launched after a failed request";
  EXPECT_TRUE(
      log.Contains(engine::LogSeverity::Error,
                   "] Error at android rate us popup request review flow with error : StoreNotFound | "
                   "ShowRateUsPopup"));

  controller.ShowRateUsPopup();
  client->CompleteRequest(ReviewErrorCode::NoError, 7);
  Step();
  client->CompleteLaunch(ReviewErrorCode::InternalError);
  Step();
  EXPECT_FALSE(Platform().PlayReviewInfo().has_value());
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error,
                           "] Error at android rate us popup launch review flow with error : InternalError | "
                           "ShowRateUsPopup"));
  EXPECT_EQ(ErrorLines(), 2u);
  // Five more steps give a retry time to show up as a new open request.
  Step(5);
  EXPECT_TRUE(client->requests.empty()) << "a failed step was retried";
}

TEST_F(NativeControllerTest, AnAnswerAfterTheHostIsGoneReachesNoRoutine) {
  controller.ShowRateUsPopup();
  // The request is still open here. The host reference dangles from now on, so the rest of the
  // test must not touch it.
  World().DestroyImmediate(host.GetObject());
  client->CompleteRequest(ReviewErrorCode::NoError, 1);
  Step(2);
  EXPECT_TRUE(client->launches.empty());
}

TEST_F(NativeControllerTest, WithoutAClientEveryRequestIsGrantedAtOnce) {
  NativeController plain(host);
  plain.ShowRateUsPopup();
  // Nothing answers from outside in this test, so the routine has to reach its end within these
  // steps by itself.
  Step(3);
  EXPECT_FALSE(static_cast<AndroidNativePlatform&>(plain.Platform()).PlayReviewInfo().has_value());
  EXPECT_EQ(ErrorLines(), 0u);
}

}  // namespace
}  // namespace vowline::marketing
