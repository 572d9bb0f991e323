#pragma once
// A world with the whole sandbox running on a settings text of the test's own, and the event log read
// back as parsed lines. The services' wall clock starts at a fixed moment, so times in results are
// the same on every run.

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/services/sandbox/sandbox_event_log.h"
#include "platform/services/sandbox_services.h"
#include "tests/support/test_world.h"

namespace vowline::services {

class SandboxFixture : public testing::WorldTest {
 protected:
  // 2024-05-01 12:00:00 UTC.
  static constexpr std::chrono::sys_seconds kClockStart{std::chrono::seconds(1714564800)};

  // Writes `settings` as sandbox.json in the data folder and starts the sandbox on it (again: the
  // last one goes first, with its log).
  void StartSandbox(std::string_view settings = "{}") {
    services.reset();
    std::ofstream(data.Path() / sandbox::kSandboxSettingsFile) << settings;
    SandboxOptions options;
    options.dataFolder = data.Path();
    options.clockStart = kClockStart;
    services = std::make_unique<SandboxServices>(World(), options);
  }
  void TearDown() override {
    services.reset();
    WorldTest::TearDown();
  }

  // Every line of the event log written so far (lines are written once per frame).
  std::vector<nlohmann::json> Events() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(data.Path() / sandbox::kSandboxEventLogFile);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  // The result lines of one operation of one service, in order.
  std::vector<nlohmann::json> Results(std::string_view service, std::string_view op) const {
    std::vector<nlohmann::json> results;
    for (nlohmann::json& line : Events()) {
      if (line["service"] == service && line["op"] == op && line.contains("result")) {
        results.push_back(std::move(line["result"]));
      }
    }
    return results;
  }
  // Steps until `done` holds, at most `maxFrames` frames; returns how many were stepped.
  int StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    int frames = 0;
    while (!done() && frames < maxFrames) {
      Step();
      ++frames;
    }
    return frames;
  }

  std::unique_ptr<SandboxServices> services;
};

}  // namespace vowline::services
