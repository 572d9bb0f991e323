/*
 * Records the game's analytics calls and checks event ids and ad names against fixed limits. The
 * static violation functions do the checking, through CheckParts for ids joined by ':' and
 * CheckAdName for ad names, and Refuse writes their faults out after the event itself is recorded.
 * The constructor fills the settings object, which callers may change through Settings before
 * Initialize logs it. Initialize needs an earlier AddClientComponent; the event methods test for
 * neither and record in any state.
 */
#include "platform/services/gameanalytics/sandbox_game_analytics_client.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "platform/engine/field_codec.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace vowline::services::gameanalytics {

using sandbox::SandboxJson;

namespace {

using Client = SandboxGameAnalyticsClient;

// The faults of an id of parts joined by ':', at most `maxParts` of them.
void CheckParts(std::vector<std::string>& faults, std::string_view what, std::string_view id,
                std::size_t maxParts) {
  // A lambda, so the quoted text is built only once a fault is found and a good id costs no
  // allocation.
  const auto quoted = [&] { return std::string(what) + " '" + std::string(id) + "'"; };
  // Parts are separators plus one: "a:b:c:d" has 3 colons and 4 parts, one too many for a limit of
  // 3. An empty id counts as one part and is reported below as empty.
  const auto parts = static_cast<std::size_t>(std::count(id.begin(), id.end(), ':')) + 1;
  if (parts > maxParts) {
    faults.push_back(quoted() + " has " + std::to_string(parts) + " parts, more than " +
                     std::to_string(maxParts));
  }
  // The bound is <= so that an empty last part is seen: for "a:" the second round starts at 2, the
  // size, and finds an empty part. The step past the end then stops the loop.
  for (std::size_t begin = 0; begin <= id.size();) {
    // For the last part find gives npos; min turns that into the end of the id.
    const std::size_t end = std::min(id.find(':', begin), id.size());
    const std::string_view part = id.substr(begin, end - begin);
    if (part.empty()) {
      faults.push_back(quoted() + " has an empty part");
    } else if (part.size() > Client::kMaxPartLength) {
      faults.push_back(quoted() + " has a part longer than " + std::to_string(Client::kMaxPartLength) +
                       " characters");
    }
    // all_of is true for an empty part, so that part gets just the one fault above, while a part
    // that is too long and has a bad character gets two.
    const bool characters = std::all_of(part.begin(), part.end(), [](char c) {
      // isalnum is defined only for unsigned char values and EOF, so a char that may be negative
      // is cast first.
      return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' ||
             Client::kPartPunctuation.find(c) != std::string_view::npos;
    });
    if (!characters) {
      faults.push_back(quoted() + " has a part with characters other than letters, digits, spaces and " +
                       std::string(Client::kPartPunctuation));
    }
    begin = end + 1;
  }
}

void CheckAdName(std::vector<std::string>& faults, std::string_view what, std::string_view name) {
  // The two faults exclude each other, so a name adds at most one; 64 characters pass and 65 do
  // not.
  if (name.empty()) faults.push_back(std::string(what) + " is empty");
  if (name.size() > Client::kMaxAdNameLength) {
    faults.push_back(std::string(what) + " '" + std::string(name) + "' is longer than " +
                     std::to_string(Client::kMaxAdNameLength) + " characters");
  }
}

}  // namespace

std::vector<std::string> SandboxGameAnalyticsClient::DesignEventViolations(std::string_view eventId) {
  std::vector<std::string> faults;
  CheckParts(faults, "the event id", eventId, kMaxDesignEventParts);
  return faults;
}

std::vector<std::string> SandboxGameAnalyticsClient::ProgressionViolations(std::string_view progression) {
  std::vector<std::string> faults;
  CheckParts(faults, "the progression", progression, kMaxProgressionParts);
  return faults;
}

std::vector<std::string> SandboxGameAnalyticsClient::AdEventViolations(std::string_view adSdkName,
                                                                       std::string_view adPlacement) {
  std::vector<std::string> faults;
  CheckAdName(faults, "the ad SDK name", adSdkName);
  CheckAdName(faults, "the ad placement", adPlacement);
  return faults;
}

// Does nothing when faults is empty, which lets NewAdEvent call it without a test.
void SandboxGameAnalyticsClient::Refuse(std::string_view op, std::string_view what, const SandboxJson& args,
                                        const std::vector<std::string>& faults) {
  for (const std::string& fault : faults) {
    engine::Log::Warning("Sandbox: gameAnalytics would refuse " + std::string(what) + ": " + fault);
    RecordResult(op, args, SandboxJson{{"refused", fault}});
  }
}

SandboxGameAnalyticsClient::SandboxGameAnalyticsClient(sandbox::SandboxRuntime& runtime,
                                                       sandbox::SandboxSection settings)
    : SandboxClient(runtime, kService) {
  const SandboxJson* platforms = settings.Raw("platforms");
  if (!platforms) {
    // Only a missing or wrongly typed setting falls back to Android; a list whose names are all
    // refused leaves no platforms.
    _settings.platforms = {Platform::Android};
  } else if (platforms->is_array()) {
    for (const SandboxJson& name : *platforms) {
      const auto platform =
          name.is_string() ? engine::EnumFromName<Platform>(name.get<std::string>()) : std::nullopt;
      if (platform) {
        _settings.platforms.push_back(*platform);
      } else {
        settings.Warn("platforms", "lists " + name.dump() + ", which is not Android or IPhone; ignored");
      }
    }
  } else {
    settings.Warn("platforms", "must be a list of platform names; using [\"Android\"]");
    _settings.platforms = {Platform::Android};
  }
  // Gives each platform its own slot, so a caller can assign builds[i] by index without growing
  // the list first.
  _settings.builds.assign(_settings.platforms.size(), std::string());
}

void SandboxGameAnalyticsClient::AddClientComponent(engine::Object& host) {
  Record("AddClientComponent", SandboxJson{{"object", host.Name()}});
  _hasComponent = true;
}

void SandboxGameAnalyticsClient::SetEnabledEventSubmission(bool enabled) {
  Record("SetEnabledEventSubmission", SandboxJson{{"enabled", enabled}});
}

void SandboxGameAnalyticsClient::Initialize() {
  SandboxJson platforms = SandboxJson::array();
  for (std::size_t i = 0; i < _settings.platforms.size(); ++i) {
    // Settings hands out a mutable object, so builds may be shorter than platforms by now; a
    // missing build is logged as an empty text.
    platforms.push_back({{"platform", engine::EnumName(_settings.platforms[i])},
                         {"build", i < _settings.builds.size() ? _settings.builds[i] : std::string()}});
  }
  const SandboxJson args{{"platforms", std::move(platforms)},
                         {"useApplicationBuildNumber", _settings.useApplicationBuildNumber}};
  if (!_hasComponent) {
    RecordResult("Initialize", args, SandboxJson{{"error", "the client component is not on a scene object"}});
    return;
  }
  Record("Initialize", args);
  _initialized = true;
}

void SandboxGameAnalyticsClient::NewDesignEvent(std::string_view eventId) {
  // Written member by member: design events come while the game plays.
  sandbox::SandboxLine(Runtime().EventLog(), ServiceName(), "NewDesignEvent").String("eventId", eventId);
  const std::vector<std::string> faults = DesignEventViolations(eventId);
  // The test keeps a good event from building the JSON and the description that Refuse needs.
  if (!faults.empty()) {
    Refuse("NewDesignEvent", "the design event '" + std::string(eventId) + "'",
           SandboxJson{{"eventId", eventId}}, faults);
  }
}

void SandboxGameAnalyticsClient::NewProgressionEvent(ProgressionStatus status, std::string_view progression) {
  // Written member by member: levels end while the game plays.
  sandbox::SandboxLine(Runtime().EventLog(), ServiceName(), "NewProgressionEvent")
      .String("status", engine::EnumName(status))
      .String("progression", progression);
  const std::vector<std::string> faults = ProgressionViolations(progression);
  if (!faults.empty()) {
    Refuse("NewProgressionEvent", "the progression event '" + std::string(progression) + "'",
           SandboxJson{{"status", engine::EnumName(status)}, {"progression", progression}}, faults);
  }
}

void SandboxGameAnalyticsClient::NewAdEvent(AdAction action, AdType adType, std::string_view adSdkName,
                                            std::string_view adPlacement) {
  SandboxJson args{{"action", engine::EnumName(action)},
                   {"adType", engine::EnumName(adType)},
                   {"adSdkName", adSdkName},
                   {"adPlacement", adPlacement}};
  Record("NewAdEvent", args);
  // Each fault gets its own result line: an empty SDK name together with an empty placement gives
  // two.
  Refuse("NewAdEvent", "the ad event", args, AdEventViolations(adSdkName, adPlacement));
}

void SandboxGameAnalyticsClient::NewAdEvent(AdAction action, AdType adType, std::string_view adSdkName,
                                            std::string_view adPlacement, AdError noAdReason) {
  SandboxJson args{{"action", engine::EnumName(action)},
                   {"adType", engine::EnumName(adType)},
                   {"adSdkName", adSdkName},
                   {"adPlacement", adPlacement},
                   {"noAdReason", engine::EnumName(noAdReason)}};
  Record("NewAdEvent", args);
  // The reason is only recorded; the checks are the same as for an event without one.
  Refuse("NewAdEvent", "the ad event", args, AdEventViolations(adSdkName, adPlacement));
}

}  // namespace vowline::services::gameanalytics
