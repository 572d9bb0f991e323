#include "marketing/adapters/applovin_max/applovin_max_gdpr_platform.h"

#include "marketing/core/sdk_log.h"
#include "marketing/core/sdk_text.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/services/applovin_max/max_client.h"
#include "platform/services/service_clients.h"

namespace vowline::marketing {

namespace {

using services::applovin::ConsentDialogState;
using services::applovin::MaxClient;

MaxClient* GdprClientOf(const engine::World& world) {
  const services::ServiceClients* clients = world.GetService<services::ServiceClients>();
  return clients ? clients->applovinMax : nullptr;
}

// The result of the same name as the state.
GDPRComplianceResult ResultOf(ConsentDialogState state) {
  return engine::EnumFromName<GDPRComplianceResult>(engine::EnumName(state))
      .value_or(GDPRComplianceResult::Unknown);
}

}  // namespace

ApplovinMaxGDPRPlatform::ApplovinMaxGDPRPlatform(engine::Component& hostComponent,
                                                 marketing::Settings& settings)
    : GDPRPlatformBase(hostComponent, settings), _world(&hostComponent.GetWorld()) {
  _max = GdprClientOf(*_world);
  if (_max) _max->OnSdkInitialized.Subscribe(this, &ApplovinMaxGDPRPlatform::MaxClient_OnSdkInitialized);
}

ApplovinMaxGDPRPlatform::~ApplovinMaxGDPRPlatform() {
  // A client withdrawn from the world may already be gone; one still listed is alive.
  if (_max && GdprClientOf(*_world) == _max) _max->OnSdkInitialized.UnsubscribeOwner(this);
  *_alive = false;
}

void ApplovinMaxGDPRPlatform::MaxClient_OnSdkInitialized(
    const services::applovin::MaxSdkConfiguration& configuration) {
  SDKLog::Info("Applovin Max GDPR, Consent dialog state : " +
               std::string(engine::EnumName(configuration.consentDialogState)));
  _answered = true;
  SendGdprComplianceResult(ResultOf(configuration.consentDialogState), configuration.countryCode);
}

void ApplovinMaxGDPRPlatform::Fetch() {
  if (_answered || _bounding) return;  // answered already, or the bound runs
  if (!_max) {
    SDKLog::Warning("Applovin Max GDPR, no MAX client available; the GDPR compliance result is Unknown.");
    SendGdprComplianceResult(GDPRComplianceResult::Unknown, kUnknownCountryCode);
    return;
  }
  _bounding = true;
  HostComponent->StartRoutine(BoundAnswer());
}

engine::Routine ApplovinMaxGDPRPlatform::BoundAnswer() {
  // The routine runs on the host, which may outlive this adapter: the frame keeps the flag alive,
  // and the wait reads it through a plain pointer.
  const std::shared_ptr<bool> alive = _alive;
  const bool* isAlive = alive.get();
  const double deadline = engine::Time::unscaledTime() + kAnswerBound;
  const engine::WaitUntil answered{[this, isAlive, deadline] {
    return !*isAlive || _answered || engine::Time::unscaledTime() >= deadline;
  }};
  co_await answered;
  if (!*alive) co_return;
  _bounding = false;
  if (_answered) co_return;
  SDKLog::Warning("Applovin Max GDPR, the MAX client did not initialise within " + NumberText(kAnswerBound) +
                  " seconds; the GDPR compliance result is Unknown.");
  SendGdprComplianceResult(GDPRComplianceResult::Unknown, kUnknownCountryCode);
}

}  // namespace vowline::marketing
