/*
 * Turns analytics calls into Facebook app events. A logging call with something to send ends in
 * Bare, which sends a key alone, or fills the member _parameters and ends in SendParameters, which
 * sends both. That dictionary outlives the call, so each event that fills it first clears it or
 * checks it through Begin; otherwise names from the previous event would travel along. Initialize
 * reaches Ready directly or through the client's callback, and Ready applies the stored permission
 * before activating the app.
 */
#include "marketing/adapters/facebook/facebook_analytics_platform.h"

#include <utility>

#include "marketing/core/analytics_text.h"
#include "marketing/core/marketing_platforms.h"
#include "marketing/core/marketing_settings.h"
#include "marketing/core/sdk_log.h"
#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/world.h"
#include "platform/services/service_clients.h"

namespace vowline::marketing {

using services::facebook::FacebookValue;
using P = AnalyticsPlatformBase;

namespace {

// Null covers both a world without the service and a service without a Facebook client, so one
// null test is enough for callers.
services::facebook::FacebookClient* FindClient(engine::Component& host) {
  const auto* clients = host.GetWorld().GetService<services::ServiceClients>();
  return clients ? clients->facebook : nullptr;
}

FacebookValue ToFacebook(const AnalyticsValue& value) {
  return std::visit([](const auto& v) { return FacebookValue(v); }, value);
}

// In place when the slot holds the same kind: a kept string keeps its capacity.
void Assign(FacebookValue& slot, FacebookValue value) {
  if (slot.index() == value.index()) {
    std::visit(
        [&](auto& held) {
          using T = std::decay_t<decltype(held)>;
          // The indexes are equal here, so std::get finds the held type and cannot throw.
          held = std::move(std::get<T>(value));
        },
        slot);
  } else {
    slot = std::move(value);
  }
}

}  // namespace

FacebookAnalyticsPlatform::FacebookAnalyticsPlatform(engine::Component& hostComponent,
                                                     marketing::Settings& settings)
    : AnalyticsPlatformBase(hostComponent, settings), _client(FindClient(hostComponent)) {
  PlatformID("Facebook");
}

void FacebookAnalyticsPlatform::Initialize(bool sharable) {
  // Stored before the client starts because Ready may run later, from the callback, and reads it
  // then. If DataSharableChanged arrives in between, the newer value is the one applied.
  dataSharable = sharable;
  if (Settings->SDKConfigs.FacebookAppId.empty()) {
    SDKLog::Warning("Facebook, Facebook app id not set canceling initialization.");
    return;
  }
  if (!_client) {
    SDKLog::Warning("Facebook, no Facebook client canceling initialization.");
    return;
  }
  if (_client->IsInitialized()) {
    // Started by other code: it is ready all the same, or its events would wait for ever.
    SDKLog::Info("Facebook, SDK already initialized.");
    Ready();
    return;
  }
  SDKLog::Info("Facebook, starting SDK initialize.");
  // The callback may outlive the adapter. The weak pointer expires with _alive, so the test has to
  // come before anything that goes through `this`.
  _client->Init([this, alive = std::weak_ptr<bool>(_alive)] {
    if (alive.expired()) return;
    if (!_client->IsInitialized()) {
      SDKLog::Error("Facebook, failed to initialize SDK.", "Initialize");
      return;
    }
    Ready();
  });
}

// Uses _client unchecked: both paths here from Initialize have already ruled out null. The two
// switches are set before ActivateApp so that the activation already runs under the user's choice,
// and readiness is reported last.
void FacebookAnalyticsPlatform::Ready() {
  _client->SetAutoLogAppEventsEnabled(dataSharable);
  _client->SetAdvertiserIdCollectionEnabled(dataSharable);
  _client->ActivateApp();
  SDKLog::Info("Facebook, SDK initialized.", "Initialize");
  InitializeFinished();
}

void FacebookAnalyticsPlatform::DataSharableChanged(bool sharable) {
  dataSharable = sharable;
  // Before the client is initialised the value is only stored; Ready passes it on later.
  if (_client && _client->IsInitialized()) {
    _client->SetAutoLogAppEventsEnabled(sharable);
    _client->SetAdvertiserIdCollectionEnabled(sharable);
  }
}

void FacebookAnalyticsPlatform::ApplicationPaused(bool pause) {
  // A resume before initialisation can be dropped, since Ready makes the first activation itself.
  if (pause || !_client || !_client->IsInitialized()) return;
  SDKLog::Info("Facebook, SDK already initialized, calling Activate App.");
  _client->ActivateApp();
}

void FacebookAnalyticsPlatform::SetUserProperty(const std::string&, const std::string&) {}

void FacebookAnalyticsPlatform::LogGenericEvent(const std::string& key) { Bare(key); }

// Leaves _parameters untouched, so a bare ad event between two level events does not cost the
// second one its kept dictionary.
void FacebookAnalyticsPlatform::Bare(std::string_view key) {
  if (_client) _client->LogAppEvent(key, std::nullopt, nullptr);
  SDKLog::Info(AnalyticsMessage("Facebook, log event with key '", key, "' sent."), "LogGenericEvent");
}

void FacebookAnalyticsPlatform::SendParameters(std::string_view key) {
  if (_client) _client->LogAppEvent(key, std::nullopt, &_parameters);
  SDKLog::Info(AnalyticsMessage("Facebook, parametered log event with key '", key, "' sent."),
               "LogGenericEventWithParams");
}

// Equal size plus every name present means the same set, provided `names` has no repeats. After a
// plain level event the 4 entries match and stay; after one with an extra parameter the size is 5,
// and after an impression without origin it is 3, so both are cleared. Kept entries still hold
// their old values, so the caller must Put every name it listed.
void FacebookAnalyticsPlatform::Begin(std::initializer_list<std::string_view> names) {
  bool same = _parameters.size() == names.size();
  for (const std::string_view name : names) same = same && _parameters.contains(name);
  if (!same) _parameters.clear();
}

// Overwrites an existing entry, unlike the try_emplace used for callers' parameters. The key
// string is built only when the name is new.
void FacebookAnalyticsPlatform::Put(std::string_view name, FacebookValue value) {
  if (auto kept = _parameters.find(name); kept != _parameters.end()) {
    Assign(kept->second, std::move(value));
  } else {
    _parameters.emplace(std::string(name), std::move(value));
  }
}

void FacebookAnalyticsPlatform::LogGenericEventWithParams(const std::string& key,
                                                          const AnalyticsParameters& parameters) {
  // An empty list is reported and dropped; it does not fall back to a bare event.
  if (parameters.empty()) {
    SDKLog::Error("Facebook, no parameters found to send with event, use LogGenericEvent instead.");
    return;
  }
  _parameters.clear();
  // A dictionary holds each name once; the first value given for it is the one sent.
  for (const AnalyticsParameter& p : parameters) _parameters.try_emplace(p.name, ToFacebook(p.value));
  SendParameters(key);
}

// The four standard fields go in first and the caller's parameters follow through try_emplace, so
// an extra named like LevelIDKey cannot replace the real level ID.
void FacebookAnalyticsPlatform::LogLevelEvent(int levelProgressIndex, const std::string& levelID,
                                              LevelStatus status, std::optional<float> time,
                                              const AnalyticsParameters* parameters) {
  // With extras the dictionary must start empty: try_emplace would otherwise keep a value left by
  // the previous event in place of the new one.
  if (parameters) {
    _parameters.clear();
  } else {
    Begin({P::LevelProgressIndexKey, P::LevelIDKey, P::LevelStatusKey, P::LevelTimeKey});
  }
  Put(P::LevelProgressIndexKey, std::int64_t{levelProgressIndex});
  // Writes the ID straight into the kept string, where Put would first need a temporary copy of
  // it. The type test matters because a generic event may have used the same four names with
  // another kind of value; Put then switches the kind.
  if (auto kept = _parameters.find(P::LevelIDKey);
      kept != _parameters.end() && std::holds_alternative<std::string>(kept->second)) {
    std::get<std::string>(kept->second).assign(levelID);
  } else {
    Put(P::LevelIDKey, levelID);
  }
  // The status travels as its number here, not as its name.
  Put(P::LevelStatusKey, std::int64_t{static_cast<std::int32_t>(status)});
  // A missing time is sent as 0, which keeps the set of names constant for Begin; the receiver
  // cannot tell it from a real time of 0.
  Put(P::LevelTimeKey, static_cast<double>(time.value_or(0.0f)));
  if (parameters) {
    for (const AnalyticsParameter& p : *parameters) _parameters.try_emplace(p.name, ToFacebook(p.value));
  }
  SendParameters(P::LevelEventKey);
}

// A null `origin` leaves that entry out, giving 3 entries instead of 4. The pointer is read only
// during this call.
void FacebookAnalyticsPlatform::Impression(std::string_view key, const std::string* origin,
                                           const AdInfo& adInfo) {
  _parameters.clear();
  if (origin) Put(P::AdOriginParamName, *origin);
  Put(P::AdNetworkParamName, adInfo.NetworkName);
  Put(P::AdPlacementParamName, adInfo.Placement);
  Put(P::AdRevenueParamName, adInfo.Revenue);
  SendParameters(key);
}

// The two string arguments are ignored, so these events carry nothing but their key.
#define VOWLINE_FACEBOOK_BARE(Method, Key) \
  void FacebookAnalyticsPlatform::Method(const std::string&, const std::string&) { Bare(P::Key); }
VOWLINE_FACEBOOK_BARE(LogBannerAdLoadRequestedEvent, BannerAdLoadRequestedKey)
VOWLINE_FACEBOOK_BARE(LogBannerAdLoadedEvent, BannerAdLoadedKey)
VOWLINE_FACEBOOK_BARE(LogBannerAdShownEvent, BannerAdShownKey)
VOWLINE_FACEBOOK_BARE(LogBannerAdClickedEvent, BannerAdClickedKey)
VOWLINE_FACEBOOK_BARE(LogInterstitialAdLoadRequestedEvent, InterstitialAdLoadRequestedKey)
VOWLINE_FACEBOOK_BARE(LogInterstitialAdLoadedEvent, InterstitialAdLoadedKey)
VOWLINE_FACEBOOK_BARE(LogInterstitialAdShownEvent, InterstitialAdShownKey)
VOWLINE_FACEBOOK_BARE(LogInterstitialAdClickedEvent, InterstitialAdClickedKey)
VOWLINE_FACEBOOK_BARE(LogInterstitialMissedOpportunityEvent, InterstitialMissedOpportunity)
VOWLINE_FACEBOOK_BARE(LogRewardedAdLoadRequestedEvent, RewardedAdLoadRequestedKey)
VOWLINE_FACEBOOK_BARE(LogRewardedAdLoadedEvent, RewardedAdLoadedKey)
#undef VOWLINE_FACEBOOK_BARE

void FacebookAnalyticsPlatform::LogBannerAdImpressionEvent(const std::string&, const std::string&,
                                                           const AdInfo& adInfo) {
  Impression(P::BannerAdImpressionKey, nullptr, adInfo);
}

void FacebookAnalyticsPlatform::LogInterstitialAdImpressionEvent(const std::string&, const std::string&,
                                                                 const AdInfo& adInfo) {
  Impression(P::InterstitialAdImpressionKey, nullptr, adInfo);
}

void FacebookAnalyticsPlatform::LogRewardedAdImpressionEvent(const std::string&, const std::string&,
                                                             const std::string& origin,
                                                             const AdInfo& adInfo) {
  Impression(P::RewardedAdImpressionKey, &origin, adInfo);
}

void FacebookAnalyticsPlatform::LogInterstitialAdShowFailedEvent(const std::string&, const std::string&,
                                                                 AdFailReason reason) {
  _parameters.clear();
  // The reason is sent as its enum name, so renaming an enumerator changes the reported value.
  Put(P::AdFailReasonParamName, std::string(engine::EnumName(reason)));
  SendParameters(P::InterstitialAdShowFailedKey);
}

void FacebookAnalyticsPlatform::LogRewardedAdShownEvent(const std::string&, const std::string&,
                                                        const std::string& origin) {
  _parameters.clear();
  Put(P::AdOriginParamName, origin);
  SendParameters(P::RewardedAdShownKey);
}

void FacebookAnalyticsPlatform::LogRewardedAdShowFailedEvent(const std::string&, const std::string&,
                                                             const std::string& origin, AdFailReason reason) {
  // Clearing is needed even though the two names below are overwritten: a preceding level event
  // would leave its four fields in the dictionary.
  _parameters.clear();
  Put(P::AdOriginParamName, origin);
  Put(P::AdFailReasonParamName, std::string(engine::EnumName(reason)));
  SendParameters(P::RewardedAdShowFailedKey);
}

void FacebookAnalyticsPlatform::LogRewardedAdRewardEarnedEvent(const std::string&, const std::string&,
                                                               const std::string& origin) {
  _parameters.clear();
  Put(P::AdOriginParamName, origin);
  SendParameters(P::RewardedAdRewardEarnedKey);
}

void FacebookAnalyticsPlatform::LogRewardedMissedOpportunityEvent(const std::string&, const std::string&,
                                                                  const std::string& origin) {
  _parameters.clear();
  Put(P::AdOriginParamName, origin);
  SendParameters(P::RewardedMissedOpportunity);
}

// The types in ConstructorArgs have to match the adapter's constructor, so a change to that
// signature must be made here as well.
void RegisterFacebookAnalyticsPlatforms() {
  MarketingPlatforms().RegisterClass<FacebookAnalyticsPlatform, AnalyticsPlatformBase>(
      FacebookAnalyticsPlatform::kTypeName, utilities::ConstructorArgs<engine::Component&, Settings&>{});
}

}  // namespace vowline::marketing
