/*
 * Defines the one shared set of manager pointers that the accessors read, null until replaced.
 */
#include "marketing/core/marketing_sdk.h"

namespace vowline::marketing {

MarketingManagers MarketingSDK::_managers;

void MarketingSDK::SetForTests(const MarketingManagers& managers) { _managers = managers; }

void MarketingSDK::ResetForTests() { _managers = {}; }

}  // namespace vowline::marketing
