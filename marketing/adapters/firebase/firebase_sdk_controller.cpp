/*
 * Runs one dependency check for all Firebase adapters and hands its outcome to everyone who asked.
 * The static status decides what Initialize does: start the check, queue the caller, or answer at
 * once. InitializeFinished is where a check ends, good or bad, and where the queue is emptied. The
 * shared state has no lock, so calls and the check's answer belong on one thread.
 */
#include "marketing/adapters/firebase/firebase_sdk_controller.h"

#include <string>
#include <utility>

#include "marketing/core/sdk_log.h"
#include "platform/engine/field_codec.h"
#include "platform/services/firebase/firebase_analytics.h"
#include "platform/services/firebase/firebase_app.h"

namespace vowline::marketing {

using services::firebase::DependencyStatus;

// Must come before the first Initialize: a start without an app ends as Failed, and that status is
// kept, so setting the clients afterwards does not start a new check.
void FirebaseSDKController::SetClients(services::firebase::FirebaseApp* app,
                                       services::firebase::FirebaseAnalytics* analytics) {
  _app = app;
  _analytics = analytics;
}

void FirebaseSDKController::Initialize(bool dataSharable, CompleteCallback completeCallback) {
  switch (_initializeStatus) {
    case FirebaseInitializeStatus::Initialized:
    case FirebaseInitializeStatus::Failed:
      if (completeCallback) completeCallback(IsInitialized());
      return;
    case FirebaseInitializeStatus::InitializeWorking:
      if (completeCallback) _onInitializeFinished.push_back(std::move(completeCallback));
      return;
    case FirebaseInitializeStatus::None:
      break;
  }
  _initializeStatus = FirebaseInitializeStatus::InitializeWorking;
  if (completeCallback) _onInitializeFinished.push_back(std::move(completeCallback));
  SDKLog::Info("Firebase CheckAndFixDependenciesAsync method is being called.", "Initialize");
  if (!_app) {
    SDKLog::Error("Could not resolve all Firebase dependencies: no Firebase client", "Initialize");
    InitializeFinished(false);
    return;
  }
  // The generation is captured by value: a check begun at 0 and answered after ResetForTests has
  // raised the count to 1 is dropped.
  _app->CheckAndFixDependencies([dataSharable, generation = _generation](DependencyStatus status) {
    if (generation != _generation) return;
    if (status != DependencyStatus::Available) {
      SDKLog::Error("Could not resolve all Firebase dependencies: " + std::string(engine::EnumName(status)),
                    "Initialize");
      InitializeFinished(false);
      return;
    }
    if (_analytics) _analytics->SetAnalyticsCollectionEnabled(dataSharable);
    InitializeFinished(true);
  });
}

void FirebaseSDKController::InitializeFinished(bool ready) {
  if (ready) SDKLog::Info("Firebase Initialize Finished", "InitializeFinished");
  // Set before the waiters run, so one that calls Initialize again is answered at once instead of
  // joining the queue.
  _initializeStatus = ready ? FirebaseInitializeStatus::Initialized : FirebaseInitializeStatus::Failed;
  // Answered from a copy: a waiter may start something that asks again.
  std::vector<CompleteCallback> waiters = std::move(_onInitializeFinished);
  _onInitializeFinished.clear();
  for (CompleteCallback& waiter : waiters) waiter(ready);
}

void FirebaseSDKController::ResetForTests() {
  _initializeStatus = FirebaseInitializeStatus::None;
  _onInitializeFinished.clear();
  _app = nullptr;
  _analytics = nullptr;
  ++_generation;
}

}  // namespace vowline::marketing
