/*
 * Turns the SDK's app-tracking calls into AppsFlyer client calls, and the client's callback text
 * into one stored record. Initialize comes first: it makes the receiver object, hands it to the
 * client, sets the debug and anonymise switches and only then starts the client; TrackEvent sends
 * nothing before IsInitialized is set. Conversion data travels the other way, from the client
 * through the receiver's events into _appTrackingConversionData, which AppTrackingConversionData
 * hands out. The helpers at the top turn callback values into text and hide them for the log.
 */
#include "marketing/adapters/appsflyer/appsflyer_app_tracking_platform.h"

#include <cctype>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "marketing/core/marketing_platforms.h"
#include "marketing/core/marketing_settings.h"
#include "marketing/core/sdk_log.h"
#include "marketing/core/sdk_text.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/services/appsflyer/appsflyer_client.h"
#include "platform/services/service_clients.h"

namespace vowline::marketing {

namespace {

using services::appsflyer::AppsflyerClient;
using services::appsflyer::AppsflyerDictionary;
using services::appsflyer::AppsflyerValue;

constexpr std::string_view kMask = "***";

AppsflyerClient* ClientOf(const engine::World& world) {
  const services::ServiceClients* clients = world.GetService<services::ServiceClients>();
  return clients ? clients->appsflyer : nullptr;
}

// A callback value's text: booleans as "True" / "False", numbers in the invariant form, null as "".
std::string ValueText(const AppsflyerValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        // Each branch is compiled only for its own type. A bool needs its own branch, or it would
        // fall through to NumberText with the numbers.
        if constexpr (std::is_same_v<V, std::nullptr_t>) {
          return {};
        } else if constexpr (std::is_same_v<V, bool>) {
          return std::string(BoolText(v));
        } else if constexpr (std::is_same_v<V, std::string>) {
          return v;
        } else {
          return NumberText(v);
        }
      },
      value);
}

// The value's text under `key`, or "" when the key is absent.
std::string Member(const AppsflyerDictionary& dictionary, std::string_view key) {
  const auto found = dictionary.find(key);
  return found == dictionary.end() ? std::string() : ValueText(found->second);
}

// Ignores ASCII case but needs the whole text to match: "Organic" passes, while "Non-organic"
// fails on its length, 11 against 7.
bool IsOrganicStatus(std::string_view status) {
  constexpr std::string_view kOrganic = "organic";
  if (status.size() != kOrganic.size()) return false;
  for (std::size_t i = 0; i < status.size(); ++i) {
    // The cast keeps bytes above 127 from reaching std::tolower as negative numbers, for which its
    // behaviour is undefined.
    if (std::tolower(static_cast<unsigned char>(status[i])) != kOrganic[i]) return false;
  }
  return true;
}

nlohmann::json Masked(std::string_view value) {
  return value.empty() ? nlohmann::json("") : nlohmann::json(kMask);
}

// The record by field name, every value but the service's name masked.
std::string MaskedRecordText(const AppTrackingConversionData& data) {
  // IsOrganic is masked whatever its value, since masking only one of the two states would give
  // the answer away.
  const nlohmann::json record{{"Id", Masked(data.Id)},
                              {"Name", data.Name},
                              {"NetworkName", Masked(data.NetworkName)},
                              {"CampaignName", Masked(data.CampaignName)},
                              {"AdSetName", Masked(data.AdSetName)},
                              {"AdName", Masked(data.AdName)},
                              {"IsOrganic", kMask}};
  return record.dump();
}

}  // namespace

// The keys, the debug flag and the client pointer are read once here, so later changes to the
// settings, or a client registered afterwards, do not reach this adapter.
AppsflyerAppTrackingPlatform::AppsflyerAppTrackingPlatform(
    engine::Component& hostComponent, marketing::Settings& settings,
    marketing::DataCollectionManager& dataCollectionManager)
    : AppTrackingPlatformBase(hostComponent, settings, dataCollectionManager),
      AppsflyerDevKey(settings.SDKConfigs.AppsflyerDevKey),
      AppsflyerAppID(settings.SDKConfigs.AppsflyerAndroidAppID),
      AppsflyerIsDebug(settings.LogLevel == LogLevel::Debug),
      _world(&hostComponent.GetWorld()) {
  InterstitialClickEventToken = "tw_inter_click";
  InterstitialImpressionEventToken = "tw_inter_imp";
  InterstitialMissedOpportunityEventToken = "tw_inter_miss_opp";
  RewardedImpressionEventToken = "tw_rew_imp";
  RewardedMissedOpportunityEventToken = "tw_rew_miss_opp";
  BannerImpressionEventToken = "tw_banner_imp";
  _appsflyer = ClientOf(*_world);
}

AppsflyerAppTrackingPlatform::~AppsflyerAppTrackingPlatform() { UnsubscribeEventHandler(); }

// Each missing requirement ends the call before anything is created, so a later call can succeed
// once the key or app id, both public members, has been filled in. A missing client cannot be made
// good that way, as it is looked up only in the constructor.
void AppsflyerAppTrackingPlatform::Initialize(bool dataSharable) {
  if (AppsflyerDevKey.empty()) {
    SDKLog::Warning("Appsflyer, Appsflyer Dev Key not set canceling initialization.");
    return;
  }
  if (AppsflyerAppID.empty()) {
    SDKLog::Warning("Appsflyer, Appsflyer App Id not set canceling initialization.");
    return;
  }
  if (!_appsflyer) {
    SDKLog::Warning("Appsflyer, no Appsflyer client available canceling initialization.");
    return;
  }
  // Stops a second call from creating another receiver object and starting the client again.
  if (IsInitialized) return;
  // The receiver must exist before InitSDK, which takes its object, and its events need their
  // listeners before the client can deliver anything to it.
  CreateEventHandler();
  SDKLog::Info("Appsflyer game object created under MarketingSDK game object.");
  _appsflyer->InitSDK(AppsflyerDevKey, AppsflyerAppID, &_eventHandler->GetObject());
  _appsflyer->SetIsDebug(AppsflyerIsDebug);
  // A user who has not allowed sharing is anonymous from the first event on, not from the next change.
  _appsflyer->AnonymizeUser(!dataSharable);
  _appsflyer->StartSDK();
  SDKLog::Info("Appsflyer, app tracking initialized.");
  InitializeFinished();
}

void AppsflyerAppTrackingPlatform::CreateEventHandler() {
  // AppTrackingConversionData later asks the client to deliver to this object by name, so both
  // places must use kObjectName.
  engine::Object& object =
      _world->CreateObject(AppsflyerConversionEventHandler::kObjectName, &HostComponent->GetObject());
  AppsflyerConversionEventHandler& handler = object.AddComponent<AppsflyerConversionEventHandler>();
  using P = AppsflyerAppTrackingPlatform;
  handler.OnConversionDataSuccess.Subscribe(this,
                                            &P::AppsflyerConversionEventHandler_OnConversionDataSuccess);
  handler.OnConversionDataFail.Subscribe(this, &P::AppsflyerConversionEventHandler_OnConversionDataFail);
  handler.OnAppOpenAttribution.Subscribe(this, &P::AppsflyerConversionEventHandler_OnAppOpenAttribution);
  handler.OnAppOpenAttributionFailure.Subscribe(
      this, &P::AppsflyerConversionEventHandler_OnAppOpenAttributionFailure);
  _eventHandler = handler;
}

// The receiver lives on a scene object, not inside the adapter, so its events could still call a
// destroyed adapter if the subscriptions stayed. Before CreateEventHandler has run there is no
// receiver and nothing to remove.
void AppsflyerAppTrackingPlatform::UnsubscribeEventHandler() {
  AppsflyerConversionEventHandler* handler = _eventHandler.Get();
  if (!handler) return;
  handler->OnConversionDataSuccess.UnsubscribeOwner(this);
  handler->OnConversionDataFail.UnsubscribeOwner(this);
  handler->OnAppOpenAttribution.UnsubscribeOwner(this);
  handler->OnAppOpenAttributionFailure.UnsubscribeOwner(this);
}

void AppsflyerAppTrackingPlatform::DataSharableChanged(bool dataSharable) {
  // The client's switch has the opposite sense: sharing allowed means AnonymizeUser(false). It is
  // passed on even before Initialize, which sets it again from its own argument.
  if (_appsflyer) _appsflyer->AnonymizeUser(!dataSharable);
}

void AppsflyerAppTrackingPlatform::SetCustomerUserId(const std::string& userId) {
  if (_appsflyer) _appsflyer->SetCustomerUserId(userId);
}

std::string AppsflyerAppTrackingPlatform::AppTrackingUserId() const {
  return _appsflyer ? _appsflyer->GetAppsFlyerId() : std::string();
}

std::optional<AppTrackingConversionData> AppsflyerAppTrackingPlatform::AppTrackingConversionData() const {
  // The answer comes back through the conversion events, not from this call. If it arrives after
  // the return, the caller gets the previous record, or none, and has to ask again later.
  if (_appsflyer) _appsflyer->GetConversionData(AppsflyerConversionEventHandler::kObjectName);
  return _appTrackingConversionData;
}

void AppsflyerAppTrackingPlatform::TrackInterstitialClickEvent() {
  SDKLog::Info("Appsflyer, Tracking interstitial click event.");
  TrackEvent(InterstitialClickEventToken);
}

void AppsflyerAppTrackingPlatform::TrackInterstitialImpressionEvent() {
  SDKLog::Info("Appsflyer, Tracking interstitial impression event.");
  TrackEvent(InterstitialImpressionEventToken);
}

void AppsflyerAppTrackingPlatform::TrackInterstitialMissedOpportunityEvent() {
  SDKLog::Info("Appsflyer, Tracking interstitial missed opportunity event.");
  TrackEvent(InterstitialMissedOpportunityEventToken);
}

void AppsflyerAppTrackingPlatform::TrackRewardedImpressionEvent() {
  SDKLog::Info("Appsflyer, Tracking rewarded impression event.");
  TrackEvent(RewardedImpressionEventToken);
}

void AppsflyerAppTrackingPlatform::TrackRewardedMissedOpportunityEvent() {
  SDKLog::Info("Appsflyer, Tracking rewarded missed opportunity event.");
  TrackEvent(RewardedMissedOpportunityEventToken);
}

void AppsflyerAppTrackingPlatform::TrackBannerImpressionEvent() {
  SDKLog::Info("Appsflyer, not track banner impression event.");
}

void AppsflyerAppTrackingPlatform::TrackEvent(const std::string& eventKey) {
  if (!IsInitialized) return;
  // The client pointer needs no test here, because Initialize returns before InitializeFinished
  // when there is no client.
  _appsflyer->SendEvent(eventKey, services::appsflyer::AppsflyerEventValues{{kQuantityParameter, "1"}});
  SDKLog::Info("Appsflyer, track event with token '" + eventKey + "' sent.");
}

void AppsflyerAppTrackingPlatform::TrackRevenueEvent(const std::string&, double, const std::string&,
                                                     const std::string&, const std::string&,
                                                     const std::string&) {}

void AppsflyerAppTrackingPlatform::UpdateConversionValue(int) {
  SDKLog::Info("Appsflyer, Appsflyer updates Conversion Value by itself");
}

void AppsflyerAppTrackingPlatform::AppsflyerConversionEventHandler_OnConversionDataSuccess(
    const std::string& conversionData) {
  SDKLog::Info("Appsflyer conversion data received successfully.\nconversionData : " +
               MaskedCallbackText(conversionData));
  const AppsflyerDictionary dictionary = AppsflyerClient::CallbackStringToDictionary(conversionData);
  const auto status = dictionary.find("af_status");
  // A callback without "af_status" counts as not organic.
  const bool organic = status != dictionary.end() && IsOrganicStatus(ValueText(status->second));
  // Each success replaces the whole record and merges nothing from the one before; a member
  // missing from the callback becomes an empty string.
  _appTrackingConversionData.emplace(AppTrackingUserId(), "appsflyer", Member(dictionary, "media_source"),
                                     Member(dictionary, "campaign"), Member(dictionary, "adset"),
                                     Member(dictionary, "adgroup_id"), organic);
  SDKLog::Info("_appTrackingConversionData : " + MaskedRecordText(*_appTrackingConversionData));
}

void AppsflyerAppTrackingPlatform::AppsflyerConversionEventHandler_OnConversionDataFail(
    const std::string& error) {
  SDKLog::Warning("Appsflyer conversion data error : " + error);
}

void AppsflyerAppTrackingPlatform::AppsflyerConversionEventHandler_OnAppOpenAttribution(
    const std::string& attributionData) {
  SDKLog::Info("Appsflyer attribution data received successfully.\nattributionData : " +
               MaskedCallbackText(attributionData));
  // Read as the service would have it; nothing of it is kept.
  static_cast<void>(AppsflyerClient::CallbackStringToDictionary(attributionData));
}

void AppsflyerAppTrackingPlatform::AppsflyerConversionEventHandler_OnAppOpenAttributionFailure(
    const std::string& error) {
  SDKLog::Warning("Appsflyer attribution data error : " + error);
}

std::string AppsflyerAppTrackingPlatform::MaskedCallbackText(std::string_view text) {
  // With exceptions turned off, malformed text gives a discarded value. That is no object, so it
  // takes the same path as a valid array or number: "***", or "" for empty text.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_object()) return std::string(text.empty() ? std::string_view() : kMask);
  for (auto& [name, member] : parsed.items()) {
    // Only null and the empty string stay readable; zero, false and nested values are masked
    // whole. For example {"a":0,"b":"","c":{"d":1}} becomes {"a":"***","b":"","c":"***"}.
    const bool empty =
        member.is_null() || (member.is_string() && member.get_ref<const std::string&>().empty());
    if (!empty) member = kMask;
  }
  // Member names are written as received. The replace handler substitutes invalid UTF-8, where the
  // default one would throw.
  return parsed.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void RegisterAppsflyerPlatforms() {
  // The argument types mirror the constructor's three parameters, so a change to one needs the
  // same change in the other.
  MarketingPlatforms().RegisterClass<AppsflyerAppTrackingPlatform, AppTrackingPlatformBase>(
      AppsflyerAppTrackingPlatform::kTypeName,
      utilities::ConstructorArgs<engine::Component&, Settings&, DataCollectionManager&>{});
}

}  // namespace vowline::marketing
