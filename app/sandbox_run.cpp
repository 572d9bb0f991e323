/*
 * Connects one sandbox to the places the game looks for vendor clients: the world's service table,
 * the Firebase controller and the marketing SDK's manager factory. These take plain pointers into
 * this object, so the constructor builds the sandbox first and hands out its clients afterwards,
 * and the destructor withdraws them before the sandbox goes.
 */
#include "app/sandbox_run.h"

#include "marketing/adapters/firebase/firebase_sdk_controller.h"
#include "marketing/core/marketing_manager_factory.h"
#include "marketing/core/marketing_sdk.h"
#include "marketing/core/marketing_settings.h"
#include "platform/engine/log.h"
#include "platform/services/sandbox_services.h"

namespace vowline::app {

// The real managers, with the sandbox's review client for the store review.
class SandboxRun::Factory : public marketing::MarketingManagerFactory {
 public:
  explicit Factory(services::review::ReviewClient* review) : _review(review) {}
  std::shared_ptr<services::review::ReviewClient> CreateReviewClient() override {
    // Borrowed: the sandbox owns the client and outlives the bootstrap's use of it.
    return std::shared_ptr<services::review::ReviewClient>(_review, [](services::review::ReviewClient*) {});
  }

 private:
  // Not owned; the empty deleter above keeps the last shared_ptr from deleting it.
  services::review::ReviewClient* _review;
};

SandboxRun::SandboxRun(engine::World& world, const std::filesystem::path& settingsFile,
                       const std::filesystem::path& dataFolder, bool window)
    : _world(world) {
  services::SandboxOptions options;
  options.window = window;
  options.settingsFile = settingsFile;
  options.dataFolder = dataFolder;
  _sandbox = std::make_unique<services::SandboxServices>(world, options);
  _clients = _sandbox->Clients();
  // The world is given the address of the member, which therefore has to stay in place for the
  // whole run.
  world.SetService<services::ServiceClients>(&_clients);
  marketing::FirebaseSDKController::SetClients(_clients.firebase, _clients.firebaseAnalytics);
  _factory = std::make_unique<Factory>(_clients.review);
  marketing::MarketingSDK::SetManagerFactory(_factory.get());
  // A missing asset is not fatal: the run goes on with the clients already installed.
  if (!marketing::Settings::UseAsset(kSettingsAsset)) {
    engine::Log::Warning(std::string("The sandbox settings asset ") + kSettingsAsset +
                         " is missing; the marketing layer keeps its own settings");
  }
}

SandboxRun::~SandboxRun() {
  marketing::MarketingSDK::SetManagerFactory(nullptr);
  marketing::FirebaseSDKController::SetClients(nullptr, nullptr);
  // Clears the service only while it is still this run's, so clients installed later by someone
  // else stay.
  if (_world.GetService<services::ServiceClients>() == &_clients) {
    _world.SetService<services::ServiceClients>(nullptr);
  }
  _sandbox.reset();
}

}  // namespace vowline::app
