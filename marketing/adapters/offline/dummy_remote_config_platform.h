#pragma once
// The offline remote configuration adapter: ready and "fetched" as soon as it starts, with no I/O;
// it writes no field, so every remote value keeps its default.

#include "marketing/remoteconfig/remote_config_platform_base.h"

namespace vowline::marketing {

class DummyRemoteConfigPlatform : public RemoteConfigPlatformBase {
 public:
  using RemoteConfigPlatformBase::RemoteConfigPlatformBase;

  void Initialize(bool) override {
    InitializeFinished();
    RemoteFetched();
  }
  void DataSharableChanged(bool) override {}
};

}  // namespace vowline::marketing
