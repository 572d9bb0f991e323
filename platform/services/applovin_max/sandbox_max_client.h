#pragma once
// The sandbox's MAX client: initialises after a delay with the configured consent answer, fills each
// ad format at its configured rate (drawn from the engine's seeded generator), fails loads and shows
// with the configured codes, pays the configured revenue per impression and plays full-screen ads
// through displayed, revenue paid, (clicked), (reward) and hidden.
//
// Settings, section "applovinMax" (defaults in brackets):
//   delay [0.25]               seconds until the SDK reports initialised
//   ready [true]               false: the SDK never reports initialised
//   consentDialogState ["DoesNotApply"], countryCode ["US"]   the SDK configuration's answer
//   tablet [false]             the library's tablet test
//   screens [true]             in a window, full-screen ads are the sandbox's own screens (see
//                              SandboxAdScreen): displayed when one opens, hidden when the user closes
//                              it, a rewarded ad closed before its countdown ends without the reward.
//                              A run with no window never makes screens and plays each ad for
//                              watchSeconds on its own, so headless runs and tests need no user.
//   banner, interstitial, rewarded: per format
//     loadDelay [0.25]         seconds from a load to its result
//     fillRate [1]             chance that a load fills; otherwise it fails with
//     loadFailureCode ["NoFill"], loadFailureMessage
//     revenue [banner 0.0005, interstitial 0.01, rewarded 0.02], networkName ["SandboxNetwork"],
//     networkPlacement ["sandbox-<format>"], creativeIdentifier ["sandbox-creative"]
//     clicked [false]          the user clicks each shown ad
//   interstitial, rewarded also:
//     showDelay [0.25]         seconds from a show to displayed (or display failed)
//     watchSeconds [1]         seconds the ad stays on screen before hidden
//     displayFails [false], displayFailureCode ["DisplayFailed"]   every show fails with this code
//   rewarded also:
//     rewardEarned [true]      false: the user closes the ad before the reward
//     rewardLabel ["coins"], rewardAmount [1]
//
// Without an SDK key, or before initialisation has been reported, loads fail with NotInitialized. A
// load while the unit is loading, ready or showing is ignored, as the service does; a new banner
// creation replaces the one loading. A show with no ready ad fails with AdNotReady, a show while
// another full-screen ad is on screen with AdAlreadyShowing.
//
// A displayed full-screen ad covers the game as the service's own does: from displayed to hidden the
// client holds the engine's time scale (engine::Time::HoldTimeScale), so the game stands still
// under it and resumes at whatever scale it last set.

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/handle.h"
#include "platform/services/applovin_max/max_client.h"
#include "platform/services/applovin_max/sandbox_ad_screen.h"
#include "platform/services/sandbox/sandbox_runtime.h"
#include "platform/services/sandbox/sandbox_settings.h"

namespace vowline::services::applovin {

class SandboxMaxClient final : public MaxClient, public sandbox::SandboxClient {
 public:
  static constexpr std::string_view kService = "applovinMax";

  // `window`: the run has a window to draw the ad screens in.
  SandboxMaxClient(sandbox::SandboxRuntime& runtime, sandbox::SandboxSection settings, bool window = false);
  ~SandboxMaxClient();

  void SetSdkKey(std::string_view sdkKey) override;
  void InitializeSdk() override;
  void SetHasUserConsent(bool hasUserConsent) override;
  void SetUserId(std::string_view userId) override;
  void ShowMediationDebugger() override;
  bool IsTablet() override;

  void CreateBanner(std::string_view adUnitId, BannerPosition position) override;
  void SetBannerBackgroundColor(std::string_view adUnitId, const engine::Color& color) override;
  void ShowBanner(std::string_view adUnitId) override;
  void HideBanner(std::string_view adUnitId) override;

  void LoadInterstitial(std::string_view adUnitId) override;
  bool IsInterstitialReady(std::string_view adUnitId) override;
  void ShowInterstitial(std::string_view adUnitId) override;

  void LoadRewardedAd(std::string_view adUnitId) override;
  bool IsRewardedAdReady(std::string_view adUnitId) override;
  void ShowRewardedAd(std::string_view adUnitId) override;

  bool IsInitialized() const { return _initialized; }
  // The full-screen ad screen on show, if any (screens only).
  SandboxAdScreen* OpenScreen() const {
    for (SandboxAdScreen* screen : {_interstitialScreen.Get(), _rewardedScreen.Get()}) {
      if (screen && screen->IsOpen()) return screen;
    }
    return nullptr;
  }

 private:
  enum class Format { Banner, Interstitial, Rewarded };
  enum class AdState { None, Loading, Ready, Showing };

  struct FormatSettings {
    double loadDelay = sandbox::kDefaultDelay;
    double fillRate = 1.0;
    MaxErrorCode loadFailureCode = MaxErrorCode::NoFill;
    std::string loadFailureMessage;
    double revenue = 0.0;
    std::string networkName;
    std::string networkPlacement;
    std::string creativeIdentifier;
    bool clicked = false;
    double showDelay = sandbox::kDefaultDelay;
    double watchSeconds = 1.0;
    bool displayFails = false;
    MaxErrorCode displayFailureCode = MaxErrorCode::DisplayFailed;
    bool rewardEarned = true;
    MaxReward reward;
  };
  struct Unit {
    AdState state = AdState::None;
    unsigned generation = 0;  // a banner's creations; a load result for an older one is dropped
    bool visible = false;     // banners only
    bool impressionPaid = false;
  };
  // The callbacks of one format, so the three share their load and show paths.
  struct FormatEvents {
    engine::Event<const std::string&, const MaxAdInfo&>* loaded;
    engine::Event<const std::string&, const MaxErrorInfo&>* loadFailed;
    engine::Event<const std::string&, const MaxAdInfo&>* displayed;
    engine::Event<const std::string&, const MaxErrorInfo&>* displayFailed;
    engine::Event<const std::string&, const MaxAdInfo&>* hidden;
    engine::Event<const std::string&, const MaxAdInfo&>* clicked;
    engine::Event<const std::string&, const MaxAdInfo&>* revenuePaid;
  };

  static FormatSettings ReadFormat(sandbox::SandboxSection section, Format format);
  const FormatSettings& SettingsOf(Format format) const;
  FormatEvents EventsOf(Format format);
  Unit& UnitOf(Format format, std::string_view adUnitId);
  MaxAdInfo InfoFor(Format format, const std::string& adUnitId) const;

  void Load(Format format, std::string_view op, std::string_view adUnitId, sandbox::SandboxJson args);
  bool IsReady(Format format, std::string_view op, std::string_view adUnitId);
  void Show(Format format, std::string_view op, std::string_view adUnitId);
  void FailShow(Format format, std::string_view op, const std::string& adUnitId, MaxErrorInfo error);
  void PayBannerImpression(const std::string& adUnitId);
  // Ends a full-screen show: the reward (a rewarded ad watched to its end), then hidden.
  void Close(Format format, std::string_view op, const std::string& id, bool watchedToEnd);
  // The format's screen, made on first use.
  SandboxAdScreen* ScreenOf(Format format);

  bool _screens;
  double _initDelay;
  bool _ready;
  MaxSdkConfiguration _configuration;
  bool _tablet;
  FormatSettings _banner;
  FormatSettings _interstitial;
  FormatSettings _rewarded;

  std::string _sdkKey;
  bool _initializing = false;
  bool _initialized = false;
  int _fullScreenShowing = 0;
  int _timeScaleHolds = 0;  // one per displayed full-screen ad not yet hidden
  std::map<std::pair<Format, std::string>, Unit> _units;
  engine::Ref<SandboxAdScreen> _interstitialScreen;
  engine::Ref<SandboxAdScreen> _rewardedScreen;
};

}  // namespace vowline::services::applovin
