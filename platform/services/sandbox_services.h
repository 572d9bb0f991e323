#pragma once
// Every sandbox client, built from one settings file and sharing one runtime (scheduler, event log,
// clock) in one world. This is what the game makes when it runs against the sandbox:
//
//   SandboxOptions options;
//   options.settingsFile = path;  // empty: sandbox.json in the data folder
//   options.dataFolder = engine::Application::persistentDataPath();
//   auto sandbox = std::make_unique<SandboxServices>(world, options);
//   ServiceClients clients = sandbox->Clients();
//
// The event log is sandbox-events.jsonl in the data folder. Settings are read once, here: a missing
// or broken file gives one warning and the defaults, and keys no client reads are warned about.
// Make it after the world; destroy it before the world. Adapters must let go of the clients first.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/engine/world.h"
#include "platform/services/applovin_max/sandbox_max_client.h"
#include "platform/services/appsflyer/sandbox_appsflyer_client.h"
#include "platform/services/consent/sandbox_consent_client.h"
#include "platform/services/facebook/sandbox_facebook_client.h"
#include "platform/services/firebase/sandbox_firebase_analytics.h"
#include "platform/services/firebase/sandbox_firebase_app.h"
#include "platform/services/firebase/sandbox_messaging.h"
#include "platform/services/firebase/sandbox_remote_config.h"
#include "platform/services/gameanalytics/sandbox_game_analytics_client.h"
#include "platform/services/review/sandbox_review_client.h"
#include "platform/services/sandbox/sandbox_runtime.h"
#include "platform/services/service_clients.h"

namespace vowline::services {

struct SandboxOptions {
  std::filesystem::path settingsFile;  // empty: sandbox.json in `dataFolder`
  std::filesystem::path dataFolder;
  // Fixes the services' wall clock at start (tests); by default the system's.
  std::optional<sandbox::WallClock::time_point> clockStart;
  // The run has a window: the clients may draw their own screens (the MAX client's ads).
  bool window = false;
};

class SandboxServices {
 public:
  SandboxServices(engine::World& world, const SandboxOptions& options);
  ~SandboxServices();
  SandboxServices(const SandboxServices&) = delete;
  SandboxServices& operator=(const SandboxServices&) = delete;

  ServiceClients Clients();
  sandbox::SandboxRuntime& Runtime() { return *_runtime; }

  applovin::SandboxMaxClient& ApplovinMax() { return *_applovinMax; }
  firebase::SandboxFirebaseApp& Firebase() { return *_firebase; }
  firebase::SandboxFirebaseAnalytics& FirebaseAnalytics() { return *_firebaseAnalytics; }
  firebase::SandboxRemoteConfig& FirebaseRemoteConfig() { return *_firebaseRemoteConfig; }
  firebase::SandboxMessaging& FirebaseMessaging() { return *_firebaseMessaging; }
  facebook::SandboxFacebookClient& Facebook() { return *_facebook; }
  gameanalytics::SandboxGameAnalyticsClient& GameAnalytics() { return *_gameAnalytics; }
  appsflyer::SandboxAppsflyerClient& Appsflyer() { return *_appsflyer; }
  review::SandboxReviewClient& Review() { return *_review; }
  consent::SandboxConsentClient& Consent() { return *_consent; }

 private:
  // The runtime first, so it outlives the clients that cancel their results in it.
  std::unique_ptr<sandbox::SandboxRuntime> _runtime;
  std::unique_ptr<applovin::SandboxMaxClient> _applovinMax;
  std::unique_ptr<firebase::SandboxFirebaseApp> _firebase;
  std::unique_ptr<firebase::SandboxFirebaseAnalytics> _firebaseAnalytics;
  std::unique_ptr<firebase::SandboxRemoteConfig> _firebaseRemoteConfig;
  std::unique_ptr<firebase::SandboxMessaging> _firebaseMessaging;
  std::unique_ptr<facebook::SandboxFacebookClient> _facebook;
  std::unique_ptr<gameanalytics::SandboxGameAnalyticsClient> _gameAnalytics;
  std::unique_ptr<appsflyer::SandboxAppsflyerClient> _appsflyer;
  std::unique_ptr<review::SandboxReviewClient> _review;
  std::unique_ptr<consent::SandboxConsentClient> _consent;
};

}  // namespace vowline::services
