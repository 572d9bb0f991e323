#pragma once
// Starts the service sandbox for an adapter test: `settingsJson` becomes the sandbox settings file in
// `dataFolder`, the sandbox's clock starts at a fixed date, and its clients go into the world as its
// ServiceClients, where adapters look for them. `sandbox` and `clients` are the test's own members.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "platform/engine/world.h"
#include "platform/services/sandbox_services.h"
#include "platform/services/service_clients.h"

namespace vowline::marketing::testing {

inline void StartSandboxInWorld(engine::World& world, const std::filesystem::path& dataFolder,
                                std::string_view settingsJson,
                                std::unique_ptr<services::SandboxServices>& sandbox,
                                services::ServiceClients& clients) {
  std::ofstream(dataFolder / services::sandbox::kSandboxSettingsFile) << settingsJson;
  services::SandboxOptions options;
  options.dataFolder = dataFolder;
  options.clockStart = std::chrono::sys_seconds{std::chrono::seconds(1714564800)};
  sandbox = std::make_unique<services::SandboxServices>(world, options);
  clients = sandbox->Clients();
  world.SetService<services::ServiceClients>(&clients);
}

}  // namespace vowline::marketing::testing
