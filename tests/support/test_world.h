#pragma once
// Shared fixtures for engine-level tests: a world stepped at a fixed 1/60 s, an in-memory preference
// store, a temporary data folder, a fixed random seed and a log capture.

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/world.h"

namespace vowline::testing {

// A fresh folder under the system temp directory, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// Runs a shell command; its exit code (-1 when it did not exit) and what it printed.
std::pair<int, std::string> RunCommand(const std::string& command);

class WorldTest : public ::testing::Test {
 protected:
  WorldTest();
  ~WorldTest() override;
  // The world goes first, so hooks that run at teardown still find the fixture's members alive.
  void TearDown() override;

  static constexpr double kStep = 1.0 / 60.0;
  void Step(int frames = 1, double delta = kStep);
  engine::World& World() { return *_world; }

  TempDir data;
  engine::LogCapture log;
  std::unique_ptr<engine::PreferenceStore> preferences;

 private:
  std::unique_ptr<engine::World> _world;
};

}  // namespace vowline::testing
