/*
 * Answers the Firebase dependency check from settings read once at construction: the call is
 * recorded, then a delayed task records the configured status and hands it to the callback.
 */
#include "platform/services/firebase/sandbox_firebase_app.h"

#include <utility>

#include "platform/engine/field_codec.h"

namespace vowline::services::firebase {

SandboxFirebaseApp::SandboxFirebaseApp(sandbox::SandboxRuntime& runtime, sandbox::SandboxSection settings)
    : SandboxClient(runtime, kService),
      _delay(settings.Seconds("delay", sandbox::kDefaultDelay)),
      _ready(settings.Bool("ready", true)),
      _status(settings.Enum("dependencyStatus", DependencyStatus::Available)) {}

void SandboxFirebaseApp::CheckAndFixDependencies(std::function<void(DependencyStatus)> onComplete) {
  Record("CheckAndFixDependencies");
  // The call is already recorded here, so a check that never answers still leaves its line.
  if (!_ready) return;
  Later(_delay, [this, onComplete = std::move(onComplete)] {
    RecordResult("CheckAndFixDependencies", {}, sandbox::SandboxJson{{"status", engine::EnumName(_status)}});
    if (onComplete) onComplete(_status);
  });
}

}  // namespace vowline::services::firebase
