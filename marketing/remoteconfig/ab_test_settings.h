#pragma once
// The configuration of the A/B test: the "ABTestSettings" data asset. It names the cohorts, which of
// them run on each platform, the share of players that take part and the countries the test runs in.
//
//   { "isActive": true,
//     "abCohorts": [ { "cohortName": "Control", "isActiveOnAndroid": true },
//                    { "cohortName": "FastStart", "isActiveOnAndroid": true } ],
//     "androidSettings": { "userPercentForTest": 0.2, "activeCountryCodes": ["US", "GB"] },
//     "cohortNamesForDebug": ["No Debug", "Control", "FastStart"] }
//
// The cohorts of a test may also be declared in code as an enumeration registered with
// RegisterABTestEnum; CreateABCohorts rebuilds the asset's cohort list from one (an editing aid).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "marketing/core/countries.h"

namespace vowline::marketing {

enum class ABCreateResult : std::int32_t { Success = 0 };
BOOST_DESCRIBE_ENUM(ABCreateResult, Success)

struct ABCohort {
  bool isActiveOnIOS = false;
  bool isActiveOnAndroid = false;
  std::string cohortName;
  // Marks the default cohort of the test; an editing aid.
  bool isRequired = false;
};
BOOST_DESCRIBE_STRUCT(ABCohort, (), (isActiveOnIOS, isActiveOnAndroid, cohortName, isRequired))

struct PlatformSettings {
  // The share of players that take part, 0 to 1; split evenly over the running cohorts.
  float userPercentForTest = 0.0f;
  std::vector<Countries> activeCountryCodes{Countries::US};
};
BOOST_DESCRIBE_STRUCT(PlatformSettings, (), (userPercentForTest, activeCountryCodes))

// An enumeration that names the cohorts of a test, with its default cohort.
struct ABTestEnumType {
  std::string name;
  std::vector<std::string> cohortNames;
  std::string DefaultValue;
};

struct ABTestSettings {
  static constexpr std::string_view kFileName = "ABTestSettings";
  static constexpr std::string_view kNoDebugCohort = "No Debug";

  bool isActive = false;
  std::vector<ABCohort> abCohorts;
  PlatformSettings iosSettings;
  PlatformSettings androidSettings;
  std::vector<std::string> cohortNamesForDebug{std::string(kNoDebugCohort)};
  int selectedDebugCohortIndex = 0;

  bool IsActiveDebug() const { return selectedDebugCohortIndex != 0; }
  // The forced cohort, "" when the index names none.
  std::string SelectedDebugCohort() const;

  // One cohort per name of the enumeration, in order, keeping the platform switches of a previous
  // cohort of the same name; the default is marked required. The debug names follow.
  ABCreateResult CreateABCohorts(const ABTestEnumType& enumeration);
};
BOOST_DESCRIBE_STRUCT(ABTestSettings, (),
                      (isActive, abCohorts, iosSettings, androidSettings, cohortNamesForDebug,
                       selectedDebugCohortIndex))

// The enumerations registered as cohort lists, in registration order.
const std::vector<ABTestEnumType>& ABTestEnumTypes();
// A second registration under the same name replaces the first.
void RegisterABTestEnum(ABTestEnumType type);
void ClearABTestEnumsForTests();

template <typename E>
void RegisterABTestEnum(std::string name, E defaultValue) {
  ABTestEnumType type{std::move(name), {}, {}};
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
    type.cohortNames.emplace_back(d.name);
    if (d.value == defaultValue) type.DefaultValue = d.name;
  });
  RegisterABTestEnum(std::move(type));
}

}  // namespace vowline::marketing
