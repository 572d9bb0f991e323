#pragma once
// Puts a new player into one cohort of the running A/B test, or into none, once per installation,
// and keeps that cohort while the installed version stays the same.
//
// Initialize runs once at start (the bootstrap calls it while it creates its managers):
//   - a stored cohort is dropped when it was stored by another version of the application or its
//     cohort no longer runs;
//   - on the first launch on which the test runs for this player (the test is active, has running
//     cohorts and the device's country is one of the test's), a cohort is drawn and stored. Later
//     launches never draw again, so a player whose cohort was dropped stays in none.
//
// The test reads the Android side of the settings on every platform: that is the build the test is
// configured for, and the desktop build plays as it does.
//
// The device's country comes from its locale. A locale that names no country (the "C" locale, an
// unset LANG) or a code outside the ISO list counts as outside every active country: such a player
// takes no part, and start-up goes on as usual.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "marketing/core/manager_apis.h"
#include "marketing/remoteconfig/ab_test_settings.h"
#include "platform/engine/component.h"

namespace vowline::marketing {

class ABTestController : public AbTestControllerApi {
 public:
  static constexpr std::string_view PlayerCohortKey = "ABTestPlayerCohort";
  static constexpr std::string_view PlayerVersionKey = "ABTestPlayerVersion";
  static constexpr std::string_view FirstAppLaunchKey = "IsFirstAppLaunchABTest";

  explicit ABTestController(engine::Component& hostComponent) : HostComponent(&hostComponent) {}

  engine::Component* HostComponent;

  void Initialize();
  // The stored cohort, "" for none.
  std::string CurrentCohort() const;

  std::vector<std::string> GetRunningABTestCohorts() const;
  float GetUserPercentPerCohort() const;
  // A cohort drawn with the engine's random generator; "" for none.
  std::string GetRandomCohort() const;
  // The cohort a draw of `r` (0 to 1) gives: the i-th running cohort for r < share × (i + 1), else none.
  std::string CohortForDraw(float r) const;
  void SetPlayerCohort(std::string_view name);
  // True only the first time it is asked on this device.
  bool IsFirstAppLaunch();
  bool IsUserInActiveCountry() const;
  void CheckValidationCurrentCohort();

  // The settings as loaded by the last Initialize, with isActive cleared when the player cannot take
  // part; none when the asset was missing.
  const std::optional<ABTestSettings>& LoadedSettings() const { return _settings; }

  // The country code of the device's locale ("US" for en_US.UTF-8), "" when it names none.
  static std::string GetIsoCountryCode();
  // The country part of a POSIX locale name: language[_territory][.codeset][@modifier].
  static std::string CountryCodeFromLocaleName(std::string_view locale);
  // A fixed country code for tests; nullopt goes back to the locale.
  static void SetIsoCountryCodeForTests(std::optional<std::string> code) {
    _countryCodeForTests = std::move(code);
  }

 private:
  std::optional<ABTestSettings> _settings;
  std::string _defaultCohortName;
  std::vector<std::string> _activeCohorts;
  static inline std::optional<std::string> _countryCodeForTests;
};

}  // namespace vowline::marketing
