#pragma once
// The AppLovin MAX mediation client: banner, interstitial and rewarded ads served through one SDK,
// with the operations and callbacks the ad adapter and the MAX consent adapter rely on. The service
// decides everything behind them (which network fills, when, at what revenue).
//
// Start: set the SDK key, initialise; OnSdkInitialized then reports the SDK's configuration (its
// consent dialog state and the user's country). Loads and shows are asynchronous: their outcome
// arrives later through the callbacks, always on the main thread, never inside the call. A
// full-screen show arrives as displayed, revenue paid, (clicked), (reward received), hidden; or as
// display failed. Readiness is always asked of the client (IsInterstitialReady, IsRewardedAdReady).

#include <string>
#include <string_view>

#include <boost/describe/enum.hpp>

#include "platform/engine/color.h"
#include "platform/engine/event.h"

namespace vowline::services::applovin {

enum class ConsentDialogState { Unknown, Applies, DoesNotApply };
BOOST_DESCRIBE_ENUM(ConsentDialogState, Unknown, Applies, DoesNotApply)

// Why a load or a show failed; log lines carry the name.
enum class MaxErrorCode {
  Unspecified = 0,
  NoFill = 1,
  NetworkError = 2,
  NetworkTimeout = 3,
  NoNetwork = 4,
  NotInitialized = 5,
  AdNotReady = 6,
  AdAlreadyShowing = 7,
  DisplayFailed = 8,
};
BOOST_DESCRIBE_ENUM(MaxErrorCode, Unspecified, NoFill, NetworkError, NetworkTimeout, NoNetwork,
                    NotInitialized, AdNotReady, AdAlreadyShowing, DisplayFailed)

enum class BannerPosition { TopCenter, BottomCenter };
BOOST_DESCRIBE_ENUM(BannerPosition, TopCenter, BottomCenter)

// What OnSdkInitialized reports.
struct MaxSdkConfiguration {
  ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
  std::string countryCode;
};

// One ad as the service reports it; `revenue` is what its impression earned (revenue paid callbacks).
struct MaxAdInfo {
  std::string adUnitIdentifier;
  std::string networkName;
  std::string networkPlacement;
  std::string creativeIdentifier;
  double revenue = 0.0;
};

struct MaxErrorInfo {
  MaxErrorCode code = MaxErrorCode::Unspecified;
  std::string message;
};

struct MaxReward {
  std::string label;
  int amount = 0;
};

class MaxClient {
 public:
  virtual ~MaxClient() = default;

  virtual void SetSdkKey(std::string_view sdkKey) = 0;
  // Starts the SDK (with no ad unit list); OnSdkInitialized follows once it is ready.
  virtual void InitializeSdk() = 0;
  virtual void SetHasUserConsent(bool hasUserConsent) = 0;
  virtual void SetUserId(std::string_view userId) = 0;
  virtual void ShowMediationDebugger() = 0;
  // The library's own test of whether the device is a tablet.
  virtual bool IsTablet() = 0;

  // Creates (again, replacing the last one) and loads the banner of a unit; it shows once ShowBanner
  // says so, and stays shown across a new creation.
  virtual void CreateBanner(std::string_view adUnitId, BannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(std::string_view adUnitId, const engine::Color& color) = 0;
  virtual void ShowBanner(std::string_view adUnitId) = 0;
  virtual void HideBanner(std::string_view adUnitId) = 0;

  virtual void LoadInterstitial(std::string_view adUnitId) = 0;
  virtual bool IsInterstitialReady(std::string_view adUnitId) = 0;
  virtual void ShowInterstitial(std::string_view adUnitId) = 0;

  virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
  virtual bool IsRewardedAdReady(std::string_view adUnitId) = 0;
  virtual void ShowRewardedAd(std::string_view adUnitId) = 0;

  // Callbacks, raised on the main thread. The string is the ad unit id the service reports.
  engine::Event<const MaxSdkConfiguration&> OnSdkInitialized;

  engine::Event<const std::string&, const MaxAdInfo&> OnBannerClicked;
  engine::Event<const std::string&, const MaxAdInfo&> OnBannerLoaded;
  engine::Event<const std::string&, const MaxErrorInfo&> OnBannerLoadFailed;
  engine::Event<const std::string&, const MaxAdInfo&> OnBannerRevenuePaid;

  engine::Event<const std::string&, const MaxAdInfo&> OnInterstitialLoaded;
  engine::Event<const std::string&, const MaxErrorInfo&> OnInterstitialLoadFailed;
  engine::Event<const std::string&, const MaxAdInfo&> OnInterstitialDisplayed;
  engine::Event<const std::string&, const MaxErrorInfo&> OnInterstitialDisplayFailed;
  engine::Event<const std::string&, const MaxAdInfo&> OnInterstitialHidden;
  engine::Event<const std::string&, const MaxAdInfo&> OnInterstitialClicked;
  engine::Event<const std::string&, const MaxAdInfo&> OnInterstitialRevenuePaid;

  engine::Event<const std::string&, const MaxAdInfo&> OnRewardedLoaded;
  engine::Event<const std::string&, const MaxErrorInfo&> OnRewardedLoadFailed;
  engine::Event<const std::string&, const MaxAdInfo&> OnRewardedDisplayed;
  engine::Event<const std::string&, const MaxErrorInfo&> OnRewardedDisplayFailed;
  engine::Event<const std::string&, const MaxAdInfo&> OnRewardedHidden;
  engine::Event<const std::string&, const MaxAdInfo&> OnRewardedClicked;
  engine::Event<const std::string&, const MaxReward&, const MaxAdInfo&> OnRewardedReceivedReward;
  engine::Event<const std::string&, const MaxAdInfo&> OnRewardedRevenuePaid;
};

}  // namespace vowline::services::applovin
