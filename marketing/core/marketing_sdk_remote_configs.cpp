/*
 * Supplies the default remote values and the rules that fetched ones must meet. The same functions
 * that build the default tables also give the table lengths to the rules, so changing a table's
 * size here changes the size accepted from the service.
 */
#include "marketing/core/marketing_sdk_remote_configs.h"

#include "marketing/core/remote_value_rules.h"

namespace vowline::marketing {

std::vector<float> MarketingSDKRemoteConfigs::DefaultBannerConversionValueFactors() {
  return {0.2f,  0.15f, 0.1f,  0.09f, 0.08f, 0.07f, 0.07f, 0.06f, 0.05f, 0.05f, 0.04f,
          0.04f, 0.03f, 0.03f, 0.03f, 0.03f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.01f};
}

std::vector<float> MarketingSDKRemoteConfigs::DefaultInterstitialConversionValueFactors() {
  return {3.0f,  2.85f, 2.71f, 2.57f, 2.44f, 2.32f, 2.21f, 2.1f,  1.99f, 1.89f, 1.8f,
          1.71f, 1.62f, 1.54f, 1.46f, 1.39f, 1.32f, 1.25f, 1.19f, 1.13f, 1.08f, 1.02f};
}

// Three higher steps placed in front of the interstitial table, giving 3 + 22 = 25 entries.
// Editing the interstitial defaults therefore changes the rewarded ones as well, in both values
// and length.
std::vector<float> MarketingSDKRemoteConfigs::DefaultRewardedConversionValueFactors() {
  std::vector<float> factors{3.5f, 3.33f, 3.16f};
  const std::vector<float> interstitial = DefaultInterstitialConversionValueFactors();
  factors.insert(factors.end(), interstitial.begin(), interstitial.end());
  return factors;
}

void MarketingSDKRemoteConfigs::ResetToDefaults() {
  // Repeats the field's initializer in the header; change the two together, or a reset will differ
  // from a fresh start.
  InterstitialCooldown = 30;
  ExperimentID.clear();
  BannerConversionValueFactors = DefaultBannerConversionValueFactors();
  InterstitialConversionValueFactors = DefaultInterstitialConversionValueFactors();
  RewardedConversionValueFactors = DefaultRewardedConversionValueFactors();
}

// The cooldown accepts 0 but no negative number, and the experiment id accepts any text, including
// none.
void RegisterMarketingRemoteConfigs() {
  // The tables keep their lengths: the conversion value step counts impressions against them.
  RegisterRemoteConfigDefinitionClass<MarketingSDKRemoteConfigs>(
      "MarketingSDKRemoteConfigs",
      {IntegerRule("InterstitialCooldown", 0), AnyTextRule("ExperimentID"),
       TableRule("BannerConversionValueFactors",
                 MarketingSDKRemoteConfigs::DefaultBannerConversionValueFactors().size()),
       TableRule("InterstitialConversionValueFactors",
                 MarketingSDKRemoteConfigs::DefaultInterstitialConversionValueFactors().size()),
       TableRule("RewardedConversionValueFactors",
                 MarketingSDKRemoteConfigs::DefaultRewardedConversionValueFactors().size())});
}

}  // namespace vowline::marketing
