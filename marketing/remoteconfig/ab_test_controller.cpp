/*
 * Assigns a player to an A/B test cohort and keeps the choice in the preferences. Initialize loads
 * the settings, drops a stored cohort that no longer fits, clears isActive when the player cannot
 * take part, and draws on the first eligible launch. The validation searches _activeCohorts, so
 * that list has to be filled before it.
 */
#include "marketing/remoteconfig/ab_test_controller.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "marketing/core/sdk_log.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"

namespace vowline::marketing {

void ABTestController::Initialize() {
  _settings.reset();
  std::shared_ptr<const ABTestSettings> loaded;
  if (engine::Resources::Exists(ABTestSettings::kFileName)) {
    loaded = engine::Resources::Load<ABTestSettings>(ABTestSettings::kFileName);
  }
  if (!loaded) {
    engine::Log::Warning(
        "Can't find ABTestSettings file. Please check you have created the file using "
        "Assets/Create/Tidewell/AB "
        "Test Settings");
    return;
  }
  // A copy, because isActive may be cleared below and the loaded asset is const.
  _settings = *loaded;

  _activeCohorts = GetRunningABTestCohorts();
  CheckValidationCurrentCohort();
  if (_activeCohorts.empty() || !IsUserInActiveCountry()) _settings->isActive = false;
  if (const auto& enums = ABTestEnumTypes(); !enums.empty()) _defaultCohortName = enums.front().DefaultValue;
  // Builds for devices have no debug cohort: that is chosen in the editor.
  if (_settings->isActive && IsFirstAppLaunch()) SetPlayerCohort(GetRandomCohort());
  SDKLog::Debug(CurrentCohort());
}

std::string ABTestController::CurrentCohort() const {
  return engine::Preferences::GetString(PlayerCohortKey, "");
}

std::vector<std::string> ABTestController::GetRunningABTestCohorts() const {
  std::vector<std::string> names;
  if (!_settings) return names;
  for (const ABCohort& cohort : _settings->abCohorts) {
    if (cohort.isActiveOnAndroid) names.push_back(cohort.cohortName);
  }
  return names;
}

float ABTestController::GetUserPercentPerCohort() const {
  const std::size_t running = GetRunningABTestCohorts().size();
  if (!_settings || running == 0) return 0.0f;
  return _settings->androidSettings.userPercentForTest / static_cast<float>(running);
}

std::string ABTestController::GetRandomCohort() const { return CohortForDraw(engine::Random::Value()); }

// The cohorts take adjoining slices from 0 upwards. With userPercentForTest 0.2 and two running
// cohorts the share is 0.1: a draw of 0.05 gives the first, 0.15 the second and 0.5 none.
std::string ABTestController::CohortForDraw(float r) const {
  const std::vector<std::string> names = GetRunningABTestCohorts();
  const float share = GetUserPercentPerCohort();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (r < share * static_cast<float>(i + 1)) return names[i];
  }
  return {};
}

// The version is stored beside the cohort so that CheckValidationCurrentCohort can recognise a
// cohort left by another version. Clearing goes the same way, with an empty name.
void ABTestController::SetPlayerCohort(std::string_view name) {
  engine::Preferences::SetString(PlayerCohortKey, name);
  engine::Preferences::SetString(PlayerVersionKey, engine::Application::version());
}

// Asking uses up the answer, since the first call writes the key. Initialize tests isActive before
// calling this, so a launch on which the player is not eligible leaves the draw for a later one.
bool ABTestController::IsFirstAppLaunch() {
  if (engine::Preferences::HasKey(FirstAppLaunchKey)) return false;
  engine::Preferences::SetInt(FirstAppLaunchKey, 1);
  return true;
}

bool ABTestController::IsUserInActiveCountry() const {
  if (!_settings) return false;
  const auto country = CountryFromCode(GetIsoCountryCode());
  if (!country) return false;
  const auto& active = _settings->androidSettings.activeCountryCodes;
  return std::find(active.begin(), active.end(), *country) != active.end();
}

void ABTestController::CheckValidationCurrentCohort() {
  const std::string cohort = CurrentCohort();
  if (cohort.empty()) return;
  const std::string version = engine::Preferences::GetString(PlayerVersionKey, "");
  // A cohort stored without a version is treated like one from another version.
  if (version.empty() || version != engine::Application::version()) {
    SetPlayerCohort("");
    return;
  }
  if (std::find(_activeCohorts.begin(), _activeCohorts.end(), cohort) != _activeCohorts.end()) return;
  SetPlayerCohort("");
}

std::string ABTestController::GetIsoCountryCode() {
  if (_countryCodeForTests) return *_countryCodeForTests;
  // The precedence the C library gives the message locale.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first variable that is not empty decides, even when it names no country: LC_ALL=C hides
    // LANG=en_US.UTF-8.
    if (value != nullptr && *value != '\0') return CountryCodeFromLocaleName(value);
  }
  return {};
}

std::string ABTestController::CountryCodeFromLocaleName(std::string_view locale) {
  const auto underscore = locale.find('_');
  if (underscore == std::string_view::npos) return {};
  std::string_view territory = locale.substr(underscore + 1);
  // Cuts off codeset and modifier, so de_at@euro leaves "at", returned as "AT". With neither
  // present, find_first_of gives npos and substr keeps the whole rest.
  territory = territory.substr(0, territory.find_first_of(".@"));
  if (territory.size() != 2) return {};
  std::string code;
  for (const char c : territory) {
    // The cast is needed because isalpha and toupper are undefined for negative char values.
    if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return code;
}

}  // namespace vowline::marketing
