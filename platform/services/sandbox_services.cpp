/*
 * Builds the sandbox's service clients from one settings file and hands them out as interface
 * pointers. The constructor loads the settings, makes the runtime, then makes the clients, giving
 * each the shared runtime and, where it has keys, its own section. The settings object is local to
 * the constructor, so a client has to take its values while it is being constructed and must not
 * keep its section.
 */
#include "platform/services/sandbox_services.h"

#include "platform/services/sandbox/sandbox_settings.h"

namespace vowline::services {

SandboxServices::SandboxServices(engine::World& world, const SandboxOptions& options) {
  const std::filesystem::path file =
      sandbox::SandboxSettings::PathFor(options.settingsFile, options.dataFolder);
  sandbox::SandboxSettings settings = sandbox::SandboxSettings::Load(file);
  // Made before the clients, since each of them is constructed with it.
  _runtime = std::make_unique<sandbox::SandboxRuntime>(
      world, options.dataFolder / sandbox::kSandboxEventLogFile, options.clockStart);
  // Recorded before the first client is made, so this entry comes ahead of theirs in the log.
  _runtime->EventLog().Record("sandbox", "Start", sandbox::SandboxJson{{"settings", file.string()}});
  using applovin::SandboxMaxClient;
  using firebase::SandboxFirebaseApp, firebase::SandboxFirebaseAnalytics, firebase::SandboxRemoteConfig,
      firebase::SandboxMessaging;
  _applovinMax = std::make_unique<SandboxMaxClient>(*_runtime, settings.Section(SandboxMaxClient::kService),
                                                    options.window);
  _firebase = std::make_unique<SandboxFirebaseApp>(*_runtime, settings.Section(SandboxFirebaseApp::kService));
  settings.Section(SandboxFirebaseAnalytics::kService);  // a service with no keys: known, and empty
  _firebaseAnalytics = std::make_unique<SandboxFirebaseAnalytics>(*_runtime);
  _firebaseRemoteConfig =
      std::make_unique<SandboxRemoteConfig>(*_runtime, settings.Section(SandboxRemoteConfig::kService));
  _firebaseMessaging =
      std::make_unique<SandboxMessaging>(*_runtime, settings.Section(SandboxMessaging::kService));
  _facebook = std::make_unique<facebook::SandboxFacebookClient>(
      *_runtime, settings.Section(facebook::SandboxFacebookClient::kService));
  _gameAnalytics = std::make_unique<gameanalytics::SandboxGameAnalyticsClient>(
      *_runtime, settings.Section(gameanalytics::SandboxGameAnalyticsClient::kService));
  _appsflyer = std::make_unique<appsflyer::SandboxAppsflyerClient>(
      *_runtime, settings.Section(appsflyer::SandboxAppsflyerClient::kService));
  _review = std::make_unique<review::SandboxReviewClient>(
      *_runtime, settings.Section(review::SandboxReviewClient::kService));
  _consent = std::make_unique<consent::SandboxConsentClient>(
      *_runtime, settings.Section(consent::SandboxConsentClient::kService));
  // Has to follow the last Section call: a check made sooner would report keys whose client had
  // not read them yet.
  settings.WarnUnread();
}

SandboxServices::~SandboxServices() = default;

// The pointers stay owned by this object. They fill ServiceClients by position, so their order
// must match its members; the consent client comes last and lands in `http`.
ServiceClients SandboxServices::Clients() {
  return ServiceClients{_applovinMax.get(),
                        _firebase.get(),
                        _firebaseAnalytics.get(),
                        _firebaseRemoteConfig.get(),
                        _firebaseMessaging.get(),
                        _facebook.get(),
                        _gameAnalytics.get(),
                        _appsflyer.get(),
                        _review.get(),
                        _consent.get()};
}

}  // namespace vowline::services
