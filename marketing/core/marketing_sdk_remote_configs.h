#pragma once
// The marketing layer's remotely tunable values. Each field's name is its remote key and its
// initial value the default; RegisterMarketingRemoteConfigs registers the class as a remote
// configuration definition class, so the remote configuration adapter finds it and writes fetched
// values in until loading has ended. The bootstrap reads the cooldown and the experiment id once
// remote configuration has loaded; the app tracking manager reads the conversion factor tables.

#include <string>
#include <vector>

#include <boost/describe/class.hpp>

namespace vowline::marketing {

struct MarketingSDKRemoteConfigs {
  static std::vector<float> DefaultBannerConversionValueFactors();
  static std::vector<float> DefaultInterstitialConversionValueFactors();
  static std::vector<float> DefaultRewardedConversionValueFactors();

  // Seconds between interstitials.
  static inline int InterstitialCooldown = 30;
  static inline std::string ExperimentID;
  // What the n-th counted impression of each kind adds to the conversion value; impressions
  // beyond a table's end add its last entry.
  static inline std::vector<float> BannerConversionValueFactors = DefaultBannerConversionValueFactors();
  static inline std::vector<float> InterstitialConversionValueFactors =
      DefaultInterstitialConversionValueFactors();
  static inline std::vector<float> RewardedConversionValueFactors = DefaultRewardedConversionValueFactors();

  // Back to the defaults (tests, and a fresh session in one process).
  static void ResetToDefaults();
};
BOOST_DESCRIBE_STRUCT(MarketingSDKRemoteConfigs, (),
                      (InterstitialCooldown, ExperimentID, BannerConversionValueFactors,
                       InterstitialConversionValueFactors, RewardedConversionValueFactors))

// Registers the definition class above with the reflection registry.
void RegisterMarketingRemoteConfigs();

}  // namespace vowline::marketing
