#pragma once
// The device side of the store review request. NativeController holds one platform; each platform
// does its work in routines on the host component (the bootstrap).

#include "platform/engine/component.h"

namespace vowline::marketing {

class NativePlatformBase {
 public:
  explicit NativePlatformBase(engine::Component& hostComponent) : HostComponent(&hostComponent) {}
  virtual ~NativePlatformBase() = default;
  NativePlatformBase(const NativePlatformBase&) = delete;
  NativePlatformBase& operator=(const NativePlatformBase&) = delete;

  engine::Component* HostComponent;

  virtual void ShowRateUsPopup() = 0;
};

// For devices without the store's review client: asks for nothing.
class DummyNativePlatform : public NativePlatformBase {
 public:
  using NativePlatformBase::NativePlatformBase;
  void ShowRateUsPopup() override {}
};

}  // namespace vowline::marketing
