/*
 * Carries Firebase Remote Config values into the game's static configuration fields through a
 * chain of callbacks. Initialize waits for the shared start, FirebaseSDKPostInitialize collects
 * the fields and registers their defaults, and the continuation writes the current values and
 * starts a fetch. FetchComplete then activates what was fetched, writes the fields again through
 * DisplayData and raises RemoteFetched. The field list is shared by these steps and has to be
 * filled before SetValues runs. IsLoadingCompleted is tested at the writing steps, because it can
 * turn true between two callbacks.
 */
#include "marketing/adapters/firebase/firebase_remote_config_platform.h"

#include <chrono>
#include <ctime>
#include <string>
#include <utility>

#include "marketing/adapters/firebase/firebase_sdk_controller.h"
#include "marketing/core/manager_apis.h"
#include "marketing/core/marketing_platforms.h"
#include "marketing/core/sdk_log.h"
#include "marketing/core/sdk_text.h"
#include "platform/engine/world.h"
#include "platform/services/firebase/firebase_analytics.h"
#include "platform/services/firebase/firebase_remote_config.h"
#include "platform/services/service_clients.h"

namespace vowline::marketing {

namespace {

using services::firebase::LastFetchFailureReason;
using services::firebase::LastFetchStatus;
using services::firebase::TaskError;
using services::firebase::TaskResult;

// Broken down in UTC by gmtime_r, so the log does not depend on the device's time zone: 90 seconds
// after the epoch gives "1970-01-01 00:01:30 UTC". That is 23 characters, well within the 32-byte
// buffer; strftime returns 0 when a text does not fit, and the result would then be empty.
std::string TimeText(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  const std::size_t size = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
  return std::string(text, size);
}

// Walks the error tree depth first: an error's own message is logged before those it wraps, so a
// wrapper gets a line too. An empty inner list ends the recursion.
void LogInnerErrors(const std::vector<TaskError>& errors) {
  for (const TaskError& error : errors) {
    SDKLog::Error(error.message, "FetchComplete");
    LogInnerErrors(error.inner);
  }
}

services::firebase::RemoteConfigDefaults ServiceDefaults(const std::vector<RemoteConfigField>& fields) {
  services::firebase::RemoteConfigDefaults defaults;
  for (auto& [key, value] : GetDefaultValuesDictionary(fields)) {
    // Integers go on as numbers and whatever is left must be a string: std::get throws
    // std::bad_variant_access for another alternative, so a new kind of default needs its own
    // branch here.
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
      defaults.emplace(key, *number);
    } else {
      defaults.emplace(key, std::get<std::string>(value));
    }
  }
  return defaults;
}

}  // namespace

FirebaseRemoteConfigPlatform::FirebaseRemoteConfigPlatform(engine::Component& hostComponent,
                                                           marketing::Settings& settings)
    : RemoteConfigPlatformBase(hostComponent, settings) {
  if (const auto* clients = hostComponent.GetWorld().GetService<services::ServiceClients>()) {
    firebaseRemoteConfig = clients->firebaseRemoteConfig;
    _analytics = clients->firebaseAnalytics;
  }
}

void FirebaseRemoteConfigPlatform::Initialize(bool dataSharable) {
  // The answer may come at once or much later, so the weak pointer is tested before any member is
  // touched. A failed start ends here and the adapter does not become ready.
  FirebaseSDKController::Initialize(dataSharable, [this, alive = std::weak_ptr<bool>(_alive)](bool ready) {
    if (!alive.expired() && ready) FirebaseSDKPostInitialize();
  });
}

void FirebaseRemoteConfigPlatform::DataSharableChanged(bool dataSharable) {
  if (_analytics) _analytics->SetAnalyticsCollectionEnabled(dataSharable);
}

void FirebaseRemoteConfigPlatform::FirebaseSDKPostInitialize() {
  constexpr std::string_view tag = "FirebaseSDKPostInitialize";
  if (!firebaseRemoteConfig) {
    SDKLog::Warning("Firebase, no remote config client, stopping Firebase remote config initialization.",
                    tag);
    return;
  }
  const auto classes = GetStaticTypesWithAttribute(kRemoteConfigDefinitionClass);
  if (classes.empty()) {
    SDKLog::Warning(
        "Could not find any class with RemoteConfigDefinitionClass attribute, stopping Firebase remote "
        "config "
        "initialization.",
        tag);
    return;
  }
  // Kept in the member because SetValues walks it after the defaults are set and again after
  // activation. It must be filled before SetDefaults, whose continuation reads it.
  _publicStaticFieldInfos = GetPublicStaticFields(classes);
  firebaseRemoteConfig->SetDefaults(
      ServiceDefaults(_publicStaticFieldInfos),
      [this, alive = std::weak_ptr<bool>(_alive)](const TaskResult&) {
        if (alive.expired()) return;
        SDKLog::Info("Firebase, remote config configured and ready.", "FirebaseSDKPostInitialize");
        // The result of setting the defaults is not looked at, so the start goes on whatever it
        // was. This first pass fills the fields from what the client holds now, without waiting
        // for the fetch.
        SetValues();
        FetchDataAsync();
        InitializeFinished();
        SDKLog::Info("Firebase, remote config initialized.", "FirebaseSDKPostInitialize");
      });
}

void FirebaseRemoteConfigPlatform::SetValues() {
  constexpr std::string_view tag = "SetValues";
  SDKLog::Info("Firebase, set values triggered.", tag);
  if (IsLoadingCompleted) {
    SDKLog::Info("Canceling set values due to already completed loading screen.", tag);
    return;
  }
  // Fields are handled one by one: a value that fails conversion or is refused is logged and
  // skipped, and the remaining fields are still written.
  for (const RemoteConfigField& field : _publicStaticFieldInfos) {
    const std::string text = firebaseRemoteConfig->GetValue(field.Key()).StringValue();
    std::string failure;
    const std::optional<RemoteValue> value = field.Convert(text, failure);
    if (!value) {
      SDKLog::Error("\"" + field.Key() + "\" value is not valid which coming from Firebase. Value : " + text +
                        ", Exception : " + failure,
                    tag);
      continue;
    }
    // An empty refusal means the value is acceptable; otherwise the text completes the sentence
    // "it ..." in the log line. The test has to come before Assign, so the field still holds the
    // value reported as kept.
    if (const std::string refusal = field.Refusal(*value); !refusal.empty()) {
      SDKLog::Error("\"" + field.Key() + "\" value " + text + " is refused, it " + refusal + "; keeping " +
                        RemoteConfigField::TextOf(field.Current()),
                    tag);
      continue;
    }
    field.Assign(*value);
  }
}

void FirebaseRemoteConfigPlatform::DisplayData() {
  // SetValues makes the same test but logs the cancellation; testing here first keeps a late call
  // silent.
  if (!IsLoadingCompleted) SetValues();
}

void FirebaseRemoteConfigPlatform::FetchDataAsync() {
  SDKLog::Info("Firebase, fetching data...", "FetchDataAsync");
  firebaseRemoteConfig->Fetch(std::chrono::seconds(0),
                              [this, alive = std::weak_ptr<bool>(_alive)](const TaskResult& result) {
                                if (!alive.expired()) FetchComplete(result);
                              });
}

void FirebaseRemoteConfigPlatform::FetchComplete(const TaskResult& fetchTask) {
  constexpr std::string_view tag = "FetchComplete";
  if (IsLoadingCompleted) {
    SDKLog::Info("Canceling fetch result due to already completed loading screen.", tag);
    return;
  }
  SDKLog::Info("Firebase, fetch completed.", tag);
  if (fetchTask.IsCancelled()) {
    SDKLog::Warning("Firebase, fetch canceled.", tag);
  } else if (fetchTask.IsFaulted()) {
    SDKLog::Error("Firebase, fetch encountered an error.", tag);
    LogInnerErrors(fetchTask.errors);
  } else {
    SDKLog::Info("Firebase, fetch completed successfully.", tag);
  }
  // The branch taken below depends on the client's own record of the last fetch; the state of
  // fetchTask has only chosen the log lines above.
  const services::firebase::ConfigInfo info = firebaseRemoteConfig->Info();
  switch (info.LastFetchStatus) {
    case LastFetchStatus::Success:
      // Fetched is reported once the values are in the fields, not before.
      firebaseRemoteConfig->Activate([this, fetchTime = info.FetchTime, alive = std::weak_ptr<bool>(_alive)](
                                         const TaskResult&, bool) {
        if (alive.expired()) return;
        SDKLog::Info("Firebase, remote data loaded and ready (last fetch time " + TimeText(fetchTime) + ").",
                     "FetchComplete");
        // Loading may have completed while the activation ran. DisplayData then writes nothing,
        // but RemoteFetched is still raised.
        DisplayData();
        RemoteFetched();
      });
      // Leaves before the RemoteFetched at the end, which would otherwise be raised ahead of the
      // activation and then a second time by the continuation.
      return;
    case LastFetchStatus::Failure:
      if (info.LastFetchFailureReason == LastFetchFailureReason::Throttled) {
        SDKLog::Error("Firebase, fetch throttled until " + TimeText(info.ThrottledEndTime), tag);
      } else if (info.LastFetchFailureReason == LastFetchFailureReason::Error) {
        SDKLog::Error("Firebase, fetch failed for unknown reason!", tag);
      }
      break;
    case LastFetchStatus::Pending:
      SDKLog::Warning("Firebase, latest fetch call still pending.", tag);
      break;
  }
  RemoteFetched();
}

void RegisterFirebaseRemoteConfigPlatform() {
  MarketingPlatforms().RegisterClass<FirebaseRemoteConfigPlatform, RemoteConfigPlatformBase>(
      FirebaseRemoteConfigPlatform::kTypeName,
      utilities::ConstructorArgs<engine::Component&, marketing::Settings&>{});
}

}  // namespace vowline::marketing
