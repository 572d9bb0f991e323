#pragma once
// The contract of an app-tracking-transparency adapter: the current tracking authorisation, and
// the system dialog that asks the user for it where the system has one.

#include <cstdint>
#include <functional>

#include <boost/describe/enum.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace vowline::marketing {

struct Settings;

enum class ATTStatus : std::int32_t {
  NotAvailable = -1,
  NotDetermined = 0,
  Restricted = 1,
  Denied = 2,
  Authorized = 3
};
BOOST_DESCRIBE_ENUM(ATTStatus, NotAvailable, NotDetermined, Restricted, Denied, Authorized)

class ATTPlatformBase {
 public:
  ATTPlatformBase(engine::Component& hostComponent, marketing::Settings& settings)
      : HostComponent(&hostComponent), Settings(&settings) {}
  virtual ~ATTPlatformBase() = default;
  ATTPlatformBase(const ATTPlatformBase&) = delete;
  ATTPlatformBase& operator=(const ATTPlatformBase&) = delete;

  bool IsInitialized = false;
  engine::Component* HostComponent;
  marketing::Settings* Settings;
  // Declared for adapters that learn of a change on their own; none does.
  engine::Event<ATTStatus> OnATTStatus;

  virtual void Initialize() = 0;
  // The current status, without asking the user.
  virtual ATTStatus GetATTStatus() = 0;
  // Shows the system dialog when it can be shown, else reports the current status; calls
  // `onComplete` exactly once either way.
  virtual void ShowATTDialogOrGetStatus(std::function<void(ATTStatus)> onComplete) = 0;
};

}  // namespace vowline::marketing
