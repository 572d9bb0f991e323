#pragma once
// A run of the game against the service sandbox (`vowline --sandbox FILE`): every vendor client is
// the sandbox's, configured by FILE, and the marketing layer takes the sandbox's own settings asset
// ("MarketingSettingsSandbox": made-up keys and identifiers, the vendor adapters' names). Adapters
// find the clients as the world's ServiceClients service; the store review and the shared Firebase
// start are handed theirs here.
//
// Make it after the world and its services and before the scene is loaded; destroy it before the
// world. Without it the layer runs on its offline adapters, as a fresh checkout does.

#include <filesystem>
#include <memory>

#include "platform/engine/world.h"
#include "platform/services/service_clients.h"

namespace vowline::services {
class SandboxServices;
}

namespace vowline::app {

class SandboxRun {
 public:
  static constexpr const char* kSettingsAsset = "MarketingSettingsSandbox";

  // `window`: the run has a window, so the sandbox may show its own ad screens.
  SandboxRun(engine::World& world, const std::filesystem::path& settingsFile,
             const std::filesystem::path& dataFolder, bool window = false);
  ~SandboxRun();
  SandboxRun(const SandboxRun&) = delete;
  SandboxRun& operator=(const SandboxRun&) = delete;

  const services::ServiceClients& Clients() const { return _clients; }

 private:
  class Factory;
  engine::World& _world;
  std::unique_ptr<services::SandboxServices> _sandbox;
  services::ServiceClients _clients;
  std::unique_ptr<Factory> _factory;
};

}  // namespace vowline::app
