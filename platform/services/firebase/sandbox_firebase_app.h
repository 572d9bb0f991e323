#pragma once
// The sandbox's Firebase start: the dependency check answers after a delay with the configured status.
//
// Settings, section "firebase" (defaults in brackets):
//   delay [0.25]                       seconds until the check answers
//   ready [true]                       false: the check never answers
//   dependencyStatus ["Available"]     the answer (a DependencyStatus name)

#include <string_view>

#include "platform/services/firebase/firebase_app.h"
#include "platform/services/sandbox/sandbox_runtime.h"

namespace vowline::services::firebase {

class SandboxFirebaseApp final : public FirebaseApp, public sandbox::SandboxClient {
 public:
  static constexpr std::string_view kService = "firebase";

  SandboxFirebaseApp(sandbox::SandboxRuntime& runtime, sandbox::SandboxSection settings);
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> onComplete) override;

 private:
  double _delay;
  bool _ready;
  DependencyStatus _status;
};

}  // namespace vowline::services::firebase
