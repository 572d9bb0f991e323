#pragma once
// The offline GDPR adapter: it never knows, and says so at once ("ZZ" being the unknown country),
// so the consent check ends without asking the user and asks again at the next start.

#include "marketing/core/gdpr_platform_base.h"

namespace vowline::marketing {

class DummyGDPRPlatform : public GDPRPlatformBase {
 public:
  static constexpr const char* kUnknownCountryCode = "ZZ";

  using GDPRPlatformBase::GDPRPlatformBase;

  void Initialize() override {}
  void Fetch() override { SendGdprComplianceResult(GDPRComplianceResult::Unknown, kUnknownCountryCode); }
};

}  // namespace vowline::marketing
