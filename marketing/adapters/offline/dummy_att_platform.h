#pragma once
// The offline app-tracking-transparency adapter: there is no system dialog, so the answer is always
// NotAvailable, given at once.

#include "marketing/core/att_platform_base.h"

namespace vowline::marketing {

class DummyATTPlatform : public ATTPlatformBase {
 public:
  using ATTPlatformBase::ATTPlatformBase;

  void Initialize() override {}
  ATTStatus GetATTStatus() override { return ATTStatus::NotAvailable; }
  void ShowATTDialogOrGetStatus(std::function<void(ATTStatus)> onComplete) override {
    if (onComplete) onComplete(ATTStatus::NotAvailable);
  }
};

}  // namespace vowline::marketing
