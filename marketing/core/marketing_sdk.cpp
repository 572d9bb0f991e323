/*
 * Builds the marketing managers when the component wakes, starts them by routine and passes
 * application events on until it is destroyed. Awake creates the managers, subscribes to their
 * events and only then publishes them through the static pointers the accessors read. _settings is
 * set only on a bootstrap that passed the checks in Awake; the later engine callbacks return at
 * once without it. The first session's flag and times are kept in the engine preferences.
 */
#include "marketing/core/marketing_sdk.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include "marketing/core/ad_manager.h"
#include "marketing/core/analytics_manager.h"
#include "marketing/core/app_group_manager.h"
#include "marketing/core/app_tracking_manager.h"
#include "marketing/core/data_collection_manager.h"
#include "marketing/core/info_dialog_panel.h"
#include "marketing/core/marketing_manager_factory.h"
#include "marketing/core/native_controller.h"
#include "marketing/core/sdk_log.h"
#include "marketing/core/time_manager.h"
#include "marketing/notification/notification_manager.h"
#include "marketing/remoteconfig/ab_test_controller.h"
#include "marketing/remoteconfig/remote_config_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/preferences.h"
#include "platform/engine/template.h"
#include "platform/engine/time.h"
#include "platform/services/review/review_client.h"

namespace vowline::marketing {

using utilities::DateTime;
using utilities::DateTimeKind;

MarketingManagers MarketingSDK::_managers;
engine::Ref<MarketingSDK> MarketingSDK::_instance;

namespace {

MarketingManagerFactory* g_factory = nullptr;

MarketingManagerFactory& Factory() {
  static MarketingManagerFactory realManagers;
  return g_factory ? *g_factory : realManagers;
}

// The whole text must be a decimal number that fits 64 bits: "-5" gives -5, while "", "12a", "
// 12", "+12" and an overflowing number give nothing.
std::optional<std::int64_t> ParseInteger(const std::string& text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  return value;
}

// Calendar fields of a day count from 1970-01-01 (proleptic Gregorian).
struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};
// Counts years from 1 March, so a leap day ends its year and shifts no other month. Day 20077
// becomes 739545 after the shift: era 5, day of era 9060, year of era 24, day of year 294, month
// index 9, hence 2024-12-20.
CivilDate CivilFromDays(std::int64_t days) {
  // Moves day zero from 1970-01-01 to 0000-03-01, where a 400-year era of 146097 days begins.
  days += 719'468;
  // Division truncates towards zero, so a negative count is lowered first to round down: day -1
  // falls in era -1, not 0.
  const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
  const auto dayOfEra = static_cast<std::int64_t>(days - era * 146'097);
  // Removes the leap days before dividing by 365. The last term keeps the era's final day, 146096,
  // in year 399; without it the result would be 400.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1'460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Five months from March, like five from August, have 153 days; index 0 is March.
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  // January and February end the March-based year, so they belong to the next calendar year.
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

}  // namespace

MarketingSDK::MarketingSDK() = default;
MarketingSDK::~MarketingSDK() = default;

void MarketingSDK::SetForTests(const MarketingManagers& managers) { _managers = managers; }

void MarketingSDK::ResetForTests() { _managers = {}; }

void MarketingSDK::SetManagerFactory(MarketingManagerFactory* factory) { g_factory = factory; }

// ---- creation ----

void MarketingSDK::Awake() {
  marketing::Settings* settings = marketing::Settings::Get();
  if (!settings) {
    engine::Log::Error(
        "Could not find Marketing Settings file in Resources folder. You can use top bar menu to create one. "
        "Aborting Marketing SDK initialization!");
    return;
  }
  SDKLog::SetLogLevel(settings->LogLevel, false);
  // The second component leaves before _settings is assigned, so its own OnDestroy returns early
  // and does not clear the accessors that serve the live bootstrap.
  if (MarketingSDK* live = _instance.Get(); live && live != this) {
    SDKLog::Error("Can only have one Marketing SDK component at a time! Destroying second instance!");
    GetWorld().DestroyImmediate(*this);
    return;
  }
  _instance = this;
  _settings = settings;

  CreateManagers(*settings);
  SubscribeManagers();
  RecordFirstSession();
  // Filled by position, so the order must match the fields of MarketingManagers. Assigned last, so
  // the accessors do not expose a half-built bootstrap.
  _managers = {_adManager.get(),           _analyticsManager.get(),      _appTrackingManager.get(),
               _remoteConfigManager.get(), _dataCollectionManager.get(), _notificationManager.get(),
               _abTestController.get(),    _nativeController.get()};
  // The engine's immediate-mode pass is part of its render phase.
  _overlayHook = GetWorld().AddPhaseHook(engine::FramePhase::Render, [this] {
    for (ManagerBase* manager : _allManagers) manager->DrawDebugOverlay();
  });
  SDKLog::Info("Marketing SDK created with Version " + std::string(Version) + ".");
}

// Creation follows the dependencies: app group before data collection, which takes it by
// reference, and data collection before app tracking. The push_back calls separately fix the
// fan-out order, so data collection and app tracking are created early but appended last.
void MarketingSDK::CreateManagers(marketing::Settings& settings) {
  MarketingManagerFactory& factory = Factory();
  engine::Component& host = *this;
  _appGroupManager = factory.CreateAppGroupManager(host, settings);
  _allManagers.push_back(_appGroupManager.get());
  _dataCollectionManager = factory.CreateDataCollectionManager(host, settings, *_appGroupManager);
  _adManager = factory.CreateAdManager(host, settings);
  _allManagers.push_back(_adManager.get());
  _appTrackingManager = factory.CreateAppTrackingManager(host, settings, *_dataCollectionManager);
  _analyticsManager = factory.CreateAnalyticsManager(host, settings);
  _allManagers.push_back(_analyticsManager.get());
  _remoteConfigManager = factory.CreateRemoteConfigManager(host, settings);
  _allManagers.push_back(_remoteConfigManager.get());
  _notificationManager = factory.CreateNotificationManager(host, settings);
  _allManagers.push_back(_notificationManager.get());

  _abTestController = std::make_unique<ABTestController>(host);
  _abTestController->Initialize();
  // Written to the shared settings here in Awake, so the cohort is in place before Start lets the
  // first manager initialise.
  settings.SDKConfigs.ABTestCohort = _abTestController->CurrentCohort();
  _nativeController = std::make_unique<NativeController>(host, factory.CreateReviewClient());

  _allManagers.push_back(_dataCollectionManager.get());
  _allManagers.push_back(_appTrackingManager.get());
}

// Runs in Awake, before a manager is initialised, so events raised during initialisation already
// find their handlers.
void MarketingSDK::SubscribeManagers() {
  marketing::DataCollectionManager& consent = *_dataCollectionManager;
  consent.OnGDPRConsentPanelShown.Subscribe(this,
                                            &MarketingSDK::DataCollectionManager_OnGDPRConsentPanelShown);
  consent.OnConsentPanelClosed.Subscribe(this, &MarketingSDK::DataCollectionManager_OnConsentPanelClosed);
  consent.OnConsentCheckFinished.Subscribe(this, &MarketingSDK::DataCollectionManager_OnConsentCheckFinished);
  consent.OnATTDialogResult.Subscribe(this, &MarketingSDK::DataCollectionManager_OnATTDialogResult);
  _appTrackingManager->OnConversionValueUpdated.Subscribe(
      this, &MarketingSDK::AppTrackingManager_OnConversionValueUpdated);
  SubscribeAdEvents();
  _remoteConfigManager->OnLoadingCompleted.Subscribe(this,
                                                     &MarketingSDK::RemoteConfigManager_OnLoadingCompleted);
}

void MarketingSDK::RecordFirstSession() {
  if (FirstSessionFlagData()) return;
  FirstSessionFlagData(true);
  IsFirstSession = true;
  // One reading serves both stored forms, so they cannot fall in different minutes.
  const DateTime now = TimeManager::GetUtcTime();
  FirstSessionTime(CompactTimeNumber(now));
  FirstSessionDateTime(now);
}

// ---- start ----

void MarketingSDK::Start() {
  if (!_settings) return;
  CreateInfoDialog(*_settings);
  _remoteConfigManager->SetUserProperties(IsFirstSession, FirstSessionTime(), LastExperimentID());
  SDKLog::Info("Started Marketing SDK initialization.");
  InitializeManagers(ManagerInitializeTime::SDKInitialize);
  StartRoutine(CheckInternetConnection());
}

void MarketingSDK::CreateInfoDialog(const marketing::Settings& settings) {
  const engine::Template* source = settings.InfoDialogPanelTemplate.get();
  engine::Object* dialog = source ? GetWorld().Instantiate(*source) : nullptr;
  InfoDialogPanel* panel = dialog ? dialog->GetComponentInChildren<InfoDialogPanel>(true) : nullptr;
  if (!panel) {
    SDKLog::Warning(
        "The settings name no info dialog template with an info dialog panel; messages for the "
        "user will not be shown.");
    return;
  }
  _infoDialogPanel = panel;
  panel->Initialize(settings);
}

// Each manager waits in a routine of its own, so one delay does not hold up the others. Nothing
// records which managers were started: announce each moment once, or they are initialised and
// subscribed twice.
void MarketingSDK::InitializeManagers(ManagerInitializeTime initializeTime) {
  for (ManagerBase* manager : _allManagers) {
    if (manager->InitializeTime == initializeTime) StartRoutine(InitializeWithDelay(*manager));
  }
}

engine::Routine MarketingSDK::InitializeWithDelay(ManagerBase& manager) {
  const float delay = manager.InitializeDelay;
  // A negative delay is rounded to whole frames, halves away from zero: -3 waits three frames,
  // -0.5 one, and -0.4 rounds to 0 and starts at once, as 0 does.
  if (std::fabs(delay) < 1e-6f) {
    // at once
  } else if (delay > 0.0f) {
    co_await engine::WaitSeconds{delay};
  } else if (const auto frames = static_cast<int>(std::lround(std::fabs(delay))); frames > 0) {
    co_await engine::WaitFrames{frames};
  }
  // Read when the manager starts, not when it became due: a consent answer given during the wait
  // (a stored one counts from the start) must reach the manager's adapter as its first value.
  const bool dataSharable = _dataCollectionManager->IsDataSharable();
  manager.Initialize(dataSharable, IsFirstSession, FirstSessionDateTime());
  manager.OnShowUserMessage.Subscribe(this, &MarketingSDK::Manager_OnShowUserMessage);
}

engine::Routine MarketingSDK::CheckInternetConnection() {
  SDKLog::Info("Started checking internet connection.");
  // If the network is reachable at the first check there is no wait. The routine ends after this
  // one success, so a later loss of connection starts nothing again.
  while (!IsConnectedToInternet()) {
    SDKLog::Info("No internet connection found rechecking in 1 sec.");
    co_await engine::WaitSeconds{1.0f};
  }
  SDKLog::Info("Internet connection exists.");
  InitializeManagers(ManagerInitializeTime::InternetConnected);
}

void MarketingSDK::Manager_OnShowUserMessage(const std::string& message) {
  if (InfoDialogPanel* panel = _infoDialogPanel.Get()) panel->ShowInfoMessage(message);
}

InfoDialogPanel* MarketingSDK::InfoDialog() const { return _infoDialogPanel.Get(); }

// ---- application events ----

void MarketingSDK::OnApplicationPause(bool paused) {
  if (!_settings) return;
  OnApplicationPrePause.Raise(paused);
  for (ManagerBase* manager : _allManagers) manager->ApplicationPaused(paused);
}

void MarketingSDK::OnApplicationFocus(bool focused) {
  if (!_settings) return;
  OnApplicationPreFocus.Raise(focused);
  for (ManagerBase* manager : _allManagers) manager->ApplicationFocusChanged(focused);
}

void MarketingSDK::OnDestroy() {
  // The overlay hook captures this and goes first, so no pass draws managers that are shutting
  // down. The accessors are cleared after the Shutdown calls, since their borrowed pointers would
  // dangle once this component frees the managers.
  if (!_settings) return;
  GetWorld().RemovePhaseHook(_overlayHook);
  for (ManagerBase* manager : _allManagers) manager->Shutdown();
  if (_instance.Get() == this) _instance = nullptr;
  _managers = {};
}

// ---- stored values ----

DateTime MarketingSDK::FirstSessionDateTime() const {
  const auto ticks = ParseInteger(engine::Preferences::GetString(FirstSessionDateTimeKey));
  // A count outside the range of DateTime is treated like a missing one. The fallback is not
  // stored, so repeated calls then return different times.
  if (!ticks || *ticks < 0 || *ticks > DateTime::kMaxTicks) return TimeManager::GetUtcTime();
  return DateTime(*ticks, DateTimeKind::Utc);
}

void MarketingSDK::FirstSessionDateTime(DateTime value) {
  engine::Preferences::SetString(FirstSessionDateTimeKey, std::to_string(value.Ticks()));
}

std::int64_t MarketingSDK::FirstSessionTime() const {
  return ParseInteger(engine::Preferences::GetString(FirstSessionTimeKey)).value_or(0);
}

void MarketingSDK::FirstSessionTime(std::int64_t value) {
  engine::Preferences::SetString(FirstSessionTimeKey, std::to_string(value));
}

bool MarketingSDK::FirstSessionFlagData() const {
  return engine::Preferences::GetInt(FirstSessionFlagKey) > 0;
}

void MarketingSDK::FirstSessionFlagData(bool value) {
  engine::Preferences::SetInt(FirstSessionFlagKey, value ? 1 : 0);
}

std::string MarketingSDK::LastExperimentID() const {
  return engine::Preferences::GetString(LastExperimentIDKey, "");
}

void MarketingSDK::LastExperimentID(const std::string& value) {
  engine::Preferences::SetString(LastExperimentIDKey, value);
}

bool MarketingSDK::IsConnectedToInternet() const {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

bool MarketingSDK::CanTrackRewardedMissedOpportunity() const {
  // The initial -999 lets the first one through even at time 0. After one at 12.0, a check at 16.9
  // fails and one at 17.0 passes.
  return engine::Time::time() - _lastRewardedMissedOpportunityTime >= kRewardedMissedOpportunityInterval;
}

std::int64_t MarketingSDK::CompactTimeNumber(DateTime dateTime) {
  const std::int64_t ticks = dateTime.Ticks();
  const CivilDate date =
      CivilFromDays(ticks / DateTime::kTicksPerDay - DateTime::kUnixEpochTicks / DateTime::kTicksPerDay);
  const std::int64_t minuteOfDay = ticks % DateTime::kTicksPerDay / (60 * DateTime::kTicksPerSecond);
  // Each step shifts two decimal digits: 24, 2412, 241220, then hour 11 and minute 48 from minute
  // 708 give 2412201148. That exceeds a signed 32-bit integer, hence the 64-bit type. The century
  // is dropped, so numbers compare in time order only within one century.
  return (((date.year % 100 * 100 + date.month) * 100 + date.day) * 100 + minuteOfDay / 60) * 100 +
         minuteOfDay % 60;
}

}  // namespace vowline::marketing
