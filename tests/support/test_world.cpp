/*
 * Prepares and clears the engine state behind a world test. The application is reset and pointed
 * at a temporary data folder, the preferences are installed and the random seed is fixed before
 * the world is built; on the way out the world goes before the preferences are uninstalled. It
 * also makes the numbered temp folders and runs shell commands.
 */
#include "tests/support/test_world.h"

#include <atomic>
#include <random>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "platform/engine/application.h"
#include "platform/engine/preferences.h"
#include "platform/engine/random.h"

namespace vowline::testing {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    _path = base / ("vowline-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // False means the name already exists, perhaps left by an earlier process with the same id, so
    // the next number is tried.
    if (std::filesystem::create_directory(_path)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

std::pair<int, std::string> RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, output};
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

WorldTest::WorldTest() : preferences(engine::PreferenceStore::InMemory()) {
  engine::Log::SetStderrThreshold(engine::LogSeverity::Warning);
  engine::Application::ResetForTests();
  engine::Application::SetPersistentDataPath(data.Path());
  engine::Preferences::Install(preferences.get());
  engine::Random::Seed(12345);
  _world = std::make_unique<engine::World>();
}

void WorldTest::TearDown() { _world.reset(); }

WorldTest::~WorldTest() {
  // Does nothing after TearDown; otherwise the world still goes before the store is uninstalled.
  _world.reset();
  engine::Preferences::Install(nullptr);
}

void WorldTest::Step(int frames, double delta) {
  for (int i = 0; i < frames; ++i) _world->Step(delta);
}

}  // namespace vowline::testing
