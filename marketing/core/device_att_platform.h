#pragma once
// The app-tracking-transparency adapter of the Android build: the system has no tracking
// authorisation dialog, so the status is always NotAvailable, answered inside the call.

#include "marketing/core/att_platform_base.h"

namespace vowline::marketing {

class DeviceATTPlatform : public ATTPlatformBase {
 public:
  static constexpr const char* kTypeName = "vowline::marketing::DeviceATTPlatform";

  using ATTPlatformBase::ATTPlatformBase;

  void Initialize() override {}
  ATTStatus GetATTStatus() override { return ATTStatus::NotAvailable; }
  void ShowATTDialogOrGetStatus(std::function<void(ATTStatus)> onComplete) override {
    if (onComplete) onComplete(ATTStatus::NotAvailable);
  }
};

}  // namespace vowline::marketing
