#pragma once
// The Firebase client's start, shared by the analytics, remote configuration and messaging clients:
// before any of them is used, the client's dependencies are checked (and fixed where they can be),
// once for the whole application. The check answers later on the main thread with Available or the
// reason the client cannot run.

#include <functional>

#include <boost/describe/enum.hpp>

namespace vowline::services::firebase {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableMissing,
  UnavailableUpdateRequired,
  UnavailableOther
};
BOOST_DESCRIBE_ENUM(DependencyStatus, Available, UnavailableDisabled, UnavailableMissing,
                    UnavailableUpdateRequired, UnavailableOther)

class FirebaseApp {
 public:
  virtual ~FirebaseApp() = default;
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> onComplete) = 0;
};

}  // namespace vowline::services::firebase
