#pragma once
// The contract of a GDPR adapter: it finds out whether the GDPR applies to the user and reports the
// answer through SendGdprComplianceResult, later or at once. It may also report an answer that
// nobody asked for; the consent manager accepts one at any time.

#include <cstdint>
#include <string>

#include <boost/describe/enum.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace vowline::marketing {

struct Settings;

enum class GDPRComplianceResult : std::int32_t { Unknown = 0, Applies = 1, DoesNotApply = 2 };
BOOST_DESCRIBE_ENUM(GDPRComplianceResult, Unknown, Applies, DoesNotApply)

class GDPRPlatformBase {
 public:
  GDPRPlatformBase(engine::Component& hostComponent, marketing::Settings& settings)
      : HostComponent(&hostComponent), Settings(&settings) {}
  virtual ~GDPRPlatformBase() = default;
  GDPRPlatformBase(const GDPRPlatformBase&) = delete;
  GDPRPlatformBase& operator=(const GDPRPlatformBase&) = delete;

  // For the adapter's own use.
  bool IsInitialized = false;
  engine::Component* HostComponent;
  marketing::Settings* Settings;
  // (result, country code)
  engine::Event<GDPRComplianceResult, std::string> OnGDPRComplianceResult;

  virtual void Initialize() = 0;
  // Starts finding out; the answer comes through SendGdprComplianceResult.
  virtual void Fetch() = 0;

  void SendGdprComplianceResult(GDPRComplianceResult result, const std::string& countryCode) {
    OnGDPRComplianceResult.Raise(result, countryCode);
  }
};

}  // namespace vowline::marketing
