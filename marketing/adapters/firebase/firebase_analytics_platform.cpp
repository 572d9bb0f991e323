/*
 * Turns analytics calls into Firebase events. Parameters are written by position into the member
 * _parameters, whose elements are reused from event to event, and SendSlots then passes on only
 * the first `count` of them. Each event therefore fills its slots from 0 without gaps and gives
 * the exact number filled, since later slots may still hold an earlier event's data. Events
 * without parameters go through Bare and leave the buffer alone. Initialize waits for the shared
 * Firebase start and sets a user property before reporting the adapter ready.
 */
#include "marketing/adapters/firebase/firebase_analytics_platform.h"

#include <utility>

#include "marketing/adapters/firebase/firebase_sdk_controller.h"
#include "marketing/core/analytics_text.h"
#include "marketing/core/marketing_platforms.h"
#include "marketing/core/marketing_settings.h"
#include "marketing/core/sdk_log.h"
#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/world.h"
#include "platform/services/service_clients.h"

namespace vowline::marketing {

using services::firebase::FirebaseParameter;
using P = AnalyticsPlatformBase;

namespace {

// Null when the world has no ServiceClients or that service has no analytics client; the sending
// methods test for it on each call.
services::firebase::FirebaseAnalytics* FindClient(engine::Component& host) {
  const auto* clients = host.GetWorld().GetService<services::ServiceClients>();
  return clients ? clients->firebaseAnalytics : nullptr;
}

// The caller names the stored kind T, and V may differ from it: a string_view assigned to a held
// std::string copies its characters into the existing buffer.
template <typename T, typename V>
void Assign(std::variant<std::int64_t, double, std::string>& slot, V&& value) {
  // In place when the slot holds the same kind already: a kept string keeps its capacity.
  if (auto* held = std::get_if<T>(&slot)) {
    *held = std::forward<V>(value);
  } else {
    // A change of kind destroys the old value. emplace is needed because std::string is only
    // explicitly constructible from a string_view, so plain assignment to the variant would not
    // compile.
    slot.template emplace<T>(std::forward<V>(value));
  }
}

}  // namespace

FirebaseAnalyticsPlatform::FirebaseAnalyticsPlatform(engine::Component& hostComponent,
                                                     marketing::Settings& settings)
    : AnalyticsPlatformBase(hostComponent, settings), _client(FindClient(hostComponent)) {
  PlatformID("Firebase");
  // Room for the four level fields and four extras before the vector has to grow. This creates no
  // elements; Slot does that.
  _parameters.reserve(8);
}

void FirebaseAnalyticsPlatform::Initialize(bool dataSharable) {
  SDKLog::Info("Firebase, analytics starting SDK initialize.");
  FirebaseSDKController::Initialize(dataSharable, [this, alive = std::weak_ptr<bool>(_alive)](bool ready) {
    // The shared start may finish after this adapter is gone, so the weak pointer is tested before
    // any member is touched. A start that reports not ready ends here, without InitializeFinished.
    if (alive.expired() || !ready) return;
    // Set ahead of InitializeFinished so that the cohort is in place before the adapter counts as
    // ready.
    SetUserProperty("ABTestCohort", Settings->SDKConfigs.ABTestCohort);
    InitializeFinished();
    SDKLog::Info("Firebase, analytics initialized.", "Initialize");
  });
}

void FirebaseAnalyticsPlatform::DataSharableChanged(bool dataSharable) {
  // Acts only after the shared start has finished; the permission for the start itself is handed
  // to the controller in Initialize.
  if (FirebaseSDKController::IsInitialized() && _client) _client->SetAnalyticsCollectionEnabled(dataSharable);
}

void FirebaseAnalyticsPlatform::SetUserProperty(const std::string& propertyName, const std::string& value) {
  if (_client) _client->SetUserProperty(propertyName, value);
}

void FirebaseAnalyticsPlatform::LogGenericEvent(const std::string& key) { Bare(key); }

void FirebaseAnalyticsPlatform::Bare(std::string_view key) {
  if (_client) _client->LogEvent(key);
  SDKLog::Info(AnalyticsMessage("Firebase, log event with key '", key, "' sent."), "LogGenericEvent");
}

void FirebaseAnalyticsPlatform::LogGenericEventWithParams(const std::string& key,
                                                          const AnalyticsParameters& parameters) {
  // An empty list is an error and sends nothing, not even the bare key.
  if (parameters.empty()) {
    SDKLog::Error("Firebase, no parameters found to send with event, use LogGenericEvent instead.");
    return;
  }
  // Each parameter gets its own slot in the order given, so a repeated name is passed on twice.
  for (std::size_t i = 0; i < parameters.size(); ++i) Slot(i, parameters[i]);
  SendSlots(key, parameters.size());
}

// The buffer grows but never shrinks, which preserves the strings in unused slots for later. After
// a level event with 4 slots, a one-parameter event rewrites slot 0 while slots 1 to 3 keep the
// old level data, unsent. Slots are to be filled in ascending order: a skipped index would be sent
// with whatever it held.
void FirebaseAnalyticsPlatform::Slot(std::size_t i, std::string_view name, std::int64_t value) {
  if (_parameters.size() <= i) _parameters.resize(i + 1);
  _parameters[i].name.assign(name);
  Assign<std::int64_t>(_parameters[i].value, value);
}

void FirebaseAnalyticsPlatform::Slot(std::size_t i, std::string_view name, double value) {
  if (_parameters.size() <= i) _parameters.resize(i + 1);
  _parameters[i].name.assign(name);
  Assign<double>(_parameters[i].value, value);
}

// Copies the text into the slot, so the view has to be valid only for the duration of the call.
void FirebaseAnalyticsPlatform::Slot(std::size_t i, std::string_view name, std::string_view value) {
  if (_parameters.size() <= i) _parameters.resize(i + 1);
  _parameters[i].name.assign(name);
  Assign<std::string>(_parameters[i].value, value);
}

void FirebaseAnalyticsPlatform::Slot(std::size_t i, const AnalyticsParameter& parameter) {
  // Picks the overload from the kind held at run time. Text goes as a view; any other alternative
  // must match the integer or the double overload without ambiguity, or this does not compile.
  std::visit(
      [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>) {
          Slot(i, parameter.name, std::string_view(value));
        } else {
          Slot(i, parameter.name, value);
        }
      },
      parameter.value);
}

// `count` must not exceed the number of slots in _parameters, because the span is built without a
// check. It is a view into the kept buffer, whose contents the next Slot call may change.
void FirebaseAnalyticsPlatform::SendSlots(std::string_view key, std::size_t count) {
  if (_client) _client->LogEvent(key, std::span<const FirebaseParameter>(_parameters.data(), count));
  SDKLog::Info(AnalyticsMessage("Firebase, parametered log event with key '", key, "' sent."),
               "LogGenericEventWithParams");
}

void FirebaseAnalyticsPlatform::LogLevelEvent(int levelProgressIndex, const std::string& levelID,
                                              LevelStatus status, std::optional<float> time,
                                              const AnalyticsParameters* parameters) {
  // The int is widened explicitly: a plain int converts equally well to int64_t and double, which
  // would make the Slot call ambiguous.
  Slot(0, P::LevelProgressIndexKey, std::int64_t{levelProgressIndex});
  Slot(1, P::LevelIDKey, std::string_view(levelID));
  Slot(2, P::LevelStatusKey, engine::EnumName(status));
  // A missing time is sent as 0.
  Slot(3, P::LevelTimeKey, static_cast<double>(time.value_or(0.0f)));
  std::size_t count = 4;
  if (parameters) {
    // Extras follow the fixed fields from slot 4: two of them fill slots 4 and 5 and leave `count`
    // at 6. An extra that repeats a standard name does not replace it but is sent alongside.
    for (const AnalyticsParameter& p : *parameters) Slot(count++, p);
  }
  SendSlots(P::LevelEventKey, count);
}

void FirebaseAnalyticsPlatform::Impression(std::string_view key, const std::string* origin,
                                           const AdInfo& adInfo) {
  // Counts the slots as they are filled, so the optional origin shifts the rest: with it the
  // network is in slot 1 and 4 are sent, without it the network is in slot 0 and 3 are sent.
  std::size_t i = 0;
  if (origin) Slot(i++, P::AdOriginParamName, std::string_view(*origin));
  Slot(i++, P::AdNetworkParamName, std::string_view(adInfo.NetworkName));
  Slot(i++, P::AdPlacementParamName, std::string_view(adInfo.Placement));
  Slot(i++, P::AdRevenueParamName, adInfo.Revenue);
  SendSlots(key, i);
}

// Both string arguments are dropped; only the key is sent.
#define VOWLINE_FIREBASE_BARE(Method, Key) \
  void FirebaseAnalyticsPlatform::Method(const std::string&, const std::string&) { Bare(P::Key); }
VOWLINE_FIREBASE_BARE(LogBannerAdLoadRequestedEvent, BannerAdLoadRequestedKey)
VOWLINE_FIREBASE_BARE(LogBannerAdLoadedEvent, BannerAdLoadedKey)
VOWLINE_FIREBASE_BARE(LogBannerAdShownEvent, BannerAdShownKey)
VOWLINE_FIREBASE_BARE(LogBannerAdClickedEvent, BannerAdClickedKey)
VOWLINE_FIREBASE_BARE(LogInterstitialAdLoadRequestedEvent, InterstitialAdLoadRequestedKey)
VOWLINE_FIREBASE_BARE(LogInterstitialAdLoadedEvent, InterstitialAdLoadedKey)
VOWLINE_FIREBASE_BARE(LogInterstitialAdShownEvent, InterstitialAdShownKey)
VOWLINE_FIREBASE_BARE(LogInterstitialAdClickedEvent, InterstitialAdClickedKey)
VOWLINE_FIREBASE_BARE(LogInterstitialMissedOpportunityEvent, InterstitialMissedOpportunity)
VOWLINE_FIREBASE_BARE(LogRewardedAdLoadRequestedEvent, RewardedAdLoadRequestedKey)
VOWLINE_FIREBASE_BARE(LogRewardedAdLoadedEvent, RewardedAdLoadedKey)
#undef VOWLINE_FIREBASE_BARE

void FirebaseAnalyticsPlatform::LogBannerAdImpressionEvent(const std::string&, const std::string&,
                                                           const AdInfo& adInfo) {
  // Null means no origin parameter; only the rewarded impression has one.
  Impression(P::BannerAdImpressionKey, nullptr, adInfo);
}

void FirebaseAnalyticsPlatform::LogInterstitialAdImpressionEvent(const std::string&, const std::string&,
                                                                 const AdInfo& adInfo) {
  Impression(P::InterstitialAdImpressionKey, nullptr, adInfo);
}

void FirebaseAnalyticsPlatform::LogRewardedAdImpressionEvent(const std::string&, const std::string&,
                                                             const std::string& origin,
                                                             const AdInfo& adInfo) {
  Impression(P::RewardedAdImpressionKey, &origin, adInfo);
}

void FirebaseAnalyticsPlatform::LogInterstitialAdShowFailedEvent(const std::string&, const std::string&,
                                                                 AdFailReason reason) {
  // The enum name is the value sent, so renaming an enumerator changes what is reported.
  Slot(0, P::AdFailReasonParamName, engine::EnumName(reason));
  SendSlots(P::InterstitialAdShowFailedKey, 1);
}

void FirebaseAnalyticsPlatform::LogRewardedAdShownEvent(const std::string&, const std::string&,
                                                        const std::string& origin) {
  Slot(0, P::AdOriginParamName, std::string_view(origin));
  SendSlots(P::RewardedAdShownKey, 1);
}

void FirebaseAnalyticsPlatform::LogRewardedAdShowFailedEvent(const std::string&, const std::string&,
                                                             const std::string& origin, AdFailReason reason) {
  Slot(0, P::AdOriginParamName, std::string_view(origin));
  Slot(1, P::AdFailReasonParamName, engine::EnumName(reason));
  // The count has to follow the slots filled above: 1 would drop the reason, and 3 would send a
  // leftover slot or run past the buffer.
  SendSlots(P::RewardedAdShowFailedKey, 2);
}

void FirebaseAnalyticsPlatform::LogRewardedAdRewardEarnedEvent(const std::string&, const std::string&,
                                                               const std::string& origin) {
  Slot(0, P::AdOriginParamName, std::string_view(origin));
  SendSlots(P::RewardedAdRewardEarnedKey, 1);
}

void FirebaseAnalyticsPlatform::LogRewardedMissedOpportunityEvent(const std::string&, const std::string&,
                                                                  const std::string& origin) {
  Slot(0, P::AdOriginParamName, std::string_view(origin));
  SendSlots(P::RewardedMissedOpportunity, 1);
}

// The listed argument types must stay in step with the adapter's constructor.
void RegisterFirebaseAnalyticsPlatforms() {
  MarketingPlatforms().RegisterClass<FirebaseAnalyticsPlatform, AnalyticsPlatformBase>(
      FirebaseAnalyticsPlatform::kTypeName, utilities::ConstructorArgs<engine::Component&, Settings&>{});
}

}  // namespace vowline::marketing
