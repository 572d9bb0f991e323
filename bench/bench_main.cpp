// Runs every benchmark, then prints each one's time as a ratio of its group's baseline. A group is
// the part of the name before '/'; its baseline is the benchmark whose name after '/' starts with
// "baseline". Ratios compare runs of the same binary on the same machine, so they travel between
// machines where absolute times do not.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine/log.h"

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration)
        times.emplace_back(run.benchmark_name(), run.GetAdjustedRealTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::vector<std::pair<std::string, double>> times;
};

std::string GroupOf(const std::string& name) { return name.substr(0, name.find('/')); }

}  // namespace

int main(int argc, char** argv) {
  vowline::engine::Log::SetStderrThreshold(vowline::engine::LogSeverity::Warning);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::map<std::string, double> baselines;
  for (const auto& [name, ns] : reporter.times) {
    const auto slash = name.find('/');
    if (slash != std::string::npos && name.compare(slash + 1, 8, "baseline") == 0)
      baselines[GroupOf(name)] = ns;
  }
  std::printf("\nRatios to each group's baseline:\n");
  for (const auto& [name, ns] : reporter.times) {
    const auto base = baselines.find(GroupOf(name));
    if (base == baselines.end() || base->second <= 0 || name.find("/baseline") != std::string::npos) continue;
    std::printf("  %-50s %8.2fx\n", name.c_str(), ns / base->second);
  }
  benchmark::Shutdown();
  return 0;
}
