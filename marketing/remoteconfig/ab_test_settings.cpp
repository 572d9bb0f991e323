/*
 * Rebuilds the settings' cohort list from an enumeration and keeps the process-wide registry of
 * such enumerations.
 */
#include "marketing/remoteconfig/ab_test_settings.h"

#include <algorithm>

namespace vowline::marketing {

namespace {
// A function-local static is built on first use, so registrations made during static
// initialisation work whatever order the source files are initialised in.
std::vector<ABTestEnumType>& Registered() {
  static std::vector<ABTestEnumType> types;
  return types;
}
}  // namespace

std::string ABTestSettings::SelectedDebugCohort() const {
  if (selectedDebugCohortIndex < 0 ||
      static_cast<std::size_t>(selectedDebugCohortIndex) >= cohortNamesForDebug.size()) {
    return {};
  }
  return cohortNamesForDebug[static_cast<std::size_t>(selectedDebugCohortIndex)];
}

ABCreateResult ABTestSettings::CreateABCohorts(const ABTestEnumType& enumeration) {
  std::vector<ABCohort> cohorts;
  cohorts.reserve(enumeration.cohortNames.size());
  for (const std::string& name : enumeration.cohortNames) {
    ABCohort cohort;
    cohort.cohortName = name;
    // Searches the old abCohorts, which is why the new list is built apart and moved in only after
    // the loop.
    const auto previous = std::find_if(abCohorts.begin(), abCohorts.end(),
                                       [&](const ABCohort& c) { return c.cohortName == name; });
    if (previous != abCohorts.end()) {
      cohort.isActiveOnIOS = previous->isActiveOnIOS;
      cohort.isActiveOnAndroid = previous->isActiveOnAndroid;
    }
    cohort.isRequired = name == enumeration.DefaultValue;
    cohorts.push_back(std::move(cohort));
  }
  abCohorts = std::move(cohorts);
  // The "No Debug" entry takes index 0, which IsActiveDebug reads as no forced cohort; the
  // enumeration's first cohort therefore gets index 1.
  cohortNamesForDebug.assign(1, std::string(kNoDebugCohort));
  cohortNamesForDebug.insert(cohortNamesForDebug.end(), enumeration.cohortNames.begin(),
                             enumeration.cohortNames.end());
  return ABCreateResult::Success;
}

const std::vector<ABTestEnumType>& ABTestEnumTypes() { return Registered(); }

void RegisterABTestEnum(ABTestEnumType type) {
  auto& types = Registered();
  const auto same =
      std::find_if(types.begin(), types.end(), [&](const auto& t) { return t.name == type.name; });
  // Replacing in place keeps the enumeration's position in the registration order, and
  // ABTestController takes its default name from the front entry.
  if (same != types.end()) {
    *same = std::move(type);
  } else {
    types.push_back(std::move(type));
  }
}

void ClearABTestEnumsForTests() { Registered().clear(); }

}  // namespace vowline::marketing
