#pragma once
// The game's remotely tunable values. Each field's name is its remote key and its initial value the
// default; RegisterFlowTypes registers the class as a remote-configuration definition class, so the
// remote configuration adapter finds it and writes fetched values in until loading has ended.

#include <boost/describe/class.hpp>

namespace vowline::game {

struct RemoteConfigs {
  static inline int TargetFrameRate = 60;
  static inline int PerformanceMinFPS = 40;

  // Back to the defaults (tests, and a fresh session in one process).
  static void ResetToDefaults() {
    TargetFrameRate = 60;
    PerformanceMinFPS = 40;
  }
};
BOOST_DESCRIBE_STRUCT(RemoteConfigs, (), (TargetFrameRate, PerformanceMinFPS))

}  // namespace vowline::game
