#pragma once
// The one start of the Firebase client that the analytics, remote configuration and messaging
// adapters share. The first Initialize checks (and fixes) the client's dependencies; callers that
// come while the check runs wait for it, callers after it are answered at once:
//
//   FirebaseSDKController::Initialize(dataSharable, [this](bool ready) { if (ready) Start(); });
//
// The check either ends Initialized (analytics collection set to the first caller's permission) or
// Failed ("Could not resolve all Firebase dependencies: <status>"); a failed start answers every
// waiter, and every later caller, with ready = false, so no adapter waits for ever. The clients are
// given once by whoever builds them (the sandbox run; a device build's own clients); without them
// the start fails the same way.

#include <cstdint>
#include <functional>
#include <vector>

#include <boost/describe/enum.hpp>

namespace vowline::services::firebase {
class FirebaseApp;
class FirebaseAnalytics;
}  // namespace vowline::services::firebase

namespace vowline::marketing {

enum class FirebaseInitializeStatus : std::int32_t {
  None = 0,
  InitializeWorking = 1,
  Initialized = 2,
  Failed = 3
};
BOOST_DESCRIBE_ENUM(FirebaseInitializeStatus, None, InitializeWorking, Initialized, Failed)

class FirebaseSDKController {
 public:
  using CompleteCallback = std::function<void(bool ready)>;

  // The clients the start uses; borrowed, they must outlive every start that uses them.
  static void SetClients(services::firebase::FirebaseApp* app,
                         services::firebase::FirebaseAnalytics* analytics);

  static void Initialize(bool dataSharable, CompleteCallback completeCallback);
  static bool IsInitialized() { return _initializeStatus == FirebaseInitializeStatus::Initialized; }
  static FirebaseInitializeStatus InitializeStatus() { return _initializeStatus; }

  // Back to "never started", forgetting the clients and the waiters.
  static void ResetForTests();

 private:
  static void InitializeFinished(bool ready);

  static inline FirebaseInitializeStatus _initializeStatus = FirebaseInitializeStatus::None;
  // The waiters of OnInitializeFinished, answered once and then dropped.
  static inline std::vector<CompleteCallback> _onInitializeFinished;
  static inline services::firebase::FirebaseApp* _app = nullptr;
  static inline services::firebase::FirebaseAnalytics* _analytics = nullptr;
  // Bumped by ResetForTests so a check still under way from before is ignored when it answers.
  static inline std::uint64_t _generation = 0;
};

}  // namespace vowline::marketing
