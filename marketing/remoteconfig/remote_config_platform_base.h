#pragma once
// The contract of a remote configuration adapter. An adapter gathers the fields of the remote
// configuration definition classes, hands their defaults to its service and writes the service's
// values into them, until the game has declared its loading finished (IsLoadingCompleted); from
// then on the values stay frozen for the session. It reports readiness with InitializeFinished and
// the end of its first fetch attempt, whatever its outcome, with RemoteFetched.

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace vowline::marketing {

struct Settings;

class RemoteConfigPlatformBase {
 public:
  RemoteConfigPlatformBase(engine::Component& hostComponent, marketing::Settings& settings)
      : HostComponent(&hostComponent), Settings(&settings) {}
  virtual ~RemoteConfigPlatformBase() = default;
  RemoteConfigPlatformBase(const RemoteConfigPlatformBase&) = delete;
  RemoteConfigPlatformBase& operator=(const RemoteConfigPlatformBase&) = delete;

  bool IsInitialized = false;
  engine::Component* HostComponent;
  marketing::Settings* Settings;
  bool IsRemoteFetched = false;
  bool IsLoadingCompleted = false;
  engine::Event<> OnInitializeFinished;
  engine::Event<> OnRemoteFetched;

  // `firstSessionTime` is the first session's yyMMddHHmm number.
  virtual void SetUserProperties(bool /*isFirstSession*/, std::int64_t /*firstSessionTime*/,
                                 const std::string& /*lastExperimentID*/) {}
  virtual void Initialize(bool dataSharable) = 0;
  virtual void DataSharableChanged(bool dataSharable) = 0;

  void InitializeFinished() {
    IsInitialized = true;
    OnInitializeFinished.Raise();
  }
  void RemoteFetched() {
    IsRemoteFetched = true;
    OnRemoteFetched.Raise();
  }
  void SetLoadingCompleted() { IsLoadingCompleted = true; }
};

}  // namespace vowline::marketing
