/*
 * Acts out an ad SDK from settings read once at construction: calls are recorded, and the outcomes
 * of loads and shows are raised later through the callbacks. A full-screen unit goes from None
 * through Loading to Ready, then Showing, and back to None when it closes; a banner that fills
 * stays Ready until it is created again. Load and Show serve the formats through shared code that
 * picks settings and events by format. A delayed load looks its unit up again when it runs, since
 * the state may have moved on meanwhile. Loads fail until initialisation has completed.
 */
#include "platform/services/applovin_max/sandbox_max_client.h"

#include <string>
#include <utility>

#include "platform/engine/field_codec.h"
#include "platform/engine/time.h"

namespace vowline::services::applovin {
namespace {

using sandbox::SandboxJson;

// Both tables are indexed by the numeric value of Format, so their order has to follow that enum:
// banner, interstitial, rewarded. The name also goes into the default failure message and
// placement.
constexpr std::string_view kFormatNames[] = {"banner", "interstitial", "rewarded"};
constexpr double kDefaultRevenue[] = {0.0005, 0.01, 0.02};

SandboxJson UnitArgs(std::string_view adUnitId) { return SandboxJson{{"adUnitId", adUnitId}}; }

// The error code is recorded by its enum name, the same names the settings use for failure codes.
SandboxJson ErrorResult(std::string_view event, const MaxErrorInfo& error) {
  return SandboxJson{{"event", event}, {"code", engine::EnumName(error.code)}, {"message", error.message}};
}

}  // namespace

// Ad screens need both the setting and a window; otherwise a shown ad closes by itself after its
// watch time. With "ready" set to false the SDK never finishes initialising, which lets a run
// exercise the path where every load fails as not initialised.
SandboxMaxClient::SandboxMaxClient(sandbox::SandboxRuntime& runtime, sandbox::SandboxSection settings,
                                   bool window)
    : SandboxClient(runtime, kService),
      _screens(settings.Bool("screens", true) && window),
      _initDelay(settings.Seconds("delay", sandbox::kDefaultDelay)),
      _ready(settings.Bool("ready", true)),
      _configuration{settings.Enum("consentDialogState", ConsentDialogState::DoesNotApply),
                     settings.String("countryCode", "US")},
      _tablet(settings.Bool("tablet", false)),
      _banner(ReadFormat(settings.Section("banner"), Format::Banner)),
      _interstitial(ReadFormat(settings.Section("interstitial"), Format::Interstitial)),
      _rewarded(ReadFormat(settings.Section("rewarded"), Format::Rewarded)) {}

SandboxMaxClient::~SandboxMaxClient() {
  // The screens belong to the world, which may outlive the client.
  for (engine::Ref<SandboxAdScreen>* screen : {&_interstitialScreen, &_rewardedScreen}) {
    // The close callback captures this client, so it must be dropped before the client goes; a
    // later tap on the close button then only hides the screen.
    if (SandboxAdScreen* open = screen->Get()) open->Forget();
  }
  // An ad still on screen has taken a hold that its Close will no longer give back, so the
  // remaining holds are released here.
  for (; _timeScaleHolds > 0; --_timeScaleHolds) engine::Time::ReleaseTimeScale();
}

// Reads one format's section, with defaults that depend on the format. The early returns leave the
// show settings of a banner, and the reward settings of anything but a rewarded ad, at their
// FormatSettings defaults.
SandboxMaxClient::FormatSettings SandboxMaxClient::ReadFormat(sandbox::SandboxSection section,
                                                              Format format) {
  const auto index = static_cast<std::size_t>(format);
  const std::string name(kFormatNames[index]);
  FormatSettings s;
  s.loadDelay = section.Seconds("loadDelay", sandbox::kDefaultDelay);
  s.fillRate = section.Rate("fillRate", 1.0);
  s.loadFailureCode = section.Enum("loadFailureCode", MaxErrorCode::NoFill);
  s.loadFailureMessage =
      section.String("loadFailureMessage", "The sandbox has no " + name + " ad for this request.");
  s.revenue = section.Number("revenue", kDefaultRevenue[index]);
  s.networkName = section.String("networkName", "SandboxNetwork");
  s.networkPlacement = section.String("networkPlacement", "sandbox-" + name);
  s.creativeIdentifier = section.String("creativeIdentifier", "sandbox-creative");
  s.clicked = section.Bool("clicked", false);
  if (format == Format::Banner) return s;
  s.showDelay = section.Seconds("showDelay", sandbox::kDefaultDelay);
  s.watchSeconds = section.Seconds("watchSeconds", 1.0);
  s.displayFails = section.Bool("displayFails", false);
  s.displayFailureCode = section.Enum("displayFailureCode", MaxErrorCode::DisplayFailed);
  if (format != Format::Rewarded) return s;
  s.rewardEarned = section.Bool("rewardEarned", true);
  s.reward.label = section.String("rewardLabel", "coins");
  // The cast cuts off a fraction, so 2.7 gives a reward of 2.
  s.reward.amount = static_cast<int>(section.Number("rewardAmount", 1));
  return s;
}

const SandboxMaxClient::FormatSettings& SandboxMaxClient::SettingsOf(Format format) const {
  switch (format) {
    case Format::Banner:
      return _banner;
    case Format::Interstitial:
      return _interstitial;
    case Format::Rewarded:
      break;
  }
  return _rewarded;
}

// Gives the shared code pointers to the events of one format. The initialisers are positional:
// loaded, load failed, displayed, display failed, hidden, clicked, revenue paid. A banner has null
// for displayed, display failed and hidden, so the full-screen paths that raise those must not be
// run for it.
SandboxMaxClient::FormatEvents SandboxMaxClient::EventsOf(Format format) {
  switch (format) {
    case Format::Banner:
      return {&OnBannerLoaded,  &OnBannerLoadFailed, nullptr, nullptr, nullptr,
              &OnBannerClicked, &OnBannerRevenuePaid};
    case Format::Interstitial:
      return {&OnInterstitialLoaded,        &OnInterstitialLoadFailed, &OnInterstitialDisplayed,
              &OnInterstitialDisplayFailed, &OnInterstitialHidden,     &OnInterstitialClicked,
              &OnInterstitialRevenuePaid};
    case Format::Rewarded:
      break;
  }
  return {&OnRewardedLoaded, &OnRewardedLoadFailed, &OnRewardedDisplayed,  &OnRewardedDisplayFailed,
          &OnRewardedHidden, &OnRewardedClicked,    &OnRewardedRevenuePaid};
}

// Units are keyed by format as well as id, so the same id used for a banner and an interstitial
// has two separate states. Asking for an unknown id creates its entry, which is why queries need
// no earlier load.
SandboxMaxClient::Unit& SandboxMaxClient::UnitOf(Format format, std::string_view adUnitId) {
  return _units[{format, std::string(adUnitId)}];
}

MaxAdInfo SandboxMaxClient::InfoFor(Format format, const std::string& adUnitId) const {
  const FormatSettings& s = SettingsOf(format);
  return MaxAdInfo{adUnitId, s.networkName, s.networkPlacement, s.creativeIdentifier, s.revenue};
}

void SandboxMaxClient::SetSdkKey(std::string_view sdkKey) {
  Record("SetSdkKey", SandboxJson{{"sdkKey", sdkKey}});
  _sdkKey = sdkKey;
}

void SandboxMaxClient::InitializeSdk() {
  Record("InitializeSdk");
  // A repeated call is recorded but starts nothing, so OnSdkInitialized is raised at most once per
  // client.
  if (_initializing || _initialized) return;
  if (_sdkKey.empty()) {
    // A missing key is only recorded as an error; no callback is raised. Neither flag is set, so
    // the caller can set a key and initialise again.
    Later(_initDelay, [this] {
      RecordResult("InitializeSdk", {}, SandboxJson{{"error", "no SDK key set"}});
    });
    return;
  }
  if (!_ready) return;
  _initializing = true;
  Later(_initDelay, [this] {
    // The flags change before the event is raised, so a handler can start loading ads straight
    // away.
    _initializing = false;
    _initialized = true;
    RecordResult("InitializeSdk", {},
                 SandboxJson{{"consentDialogState", engine::EnumName(_configuration.consentDialogState)},
                             {"countryCode", _configuration.countryCode}});
    OnSdkInitialized.Raise(_configuration);
  });
}

void SandboxMaxClient::SetHasUserConsent(bool hasUserConsent) {
  Record("SetHasUserConsent", SandboxJson{{"hasUserConsent", hasUserConsent}});
}

void SandboxMaxClient::SetUserId(std::string_view userId) {
  Record("SetUserId", SandboxJson{{"userId", userId}});
}

void SandboxMaxClient::ShowMediationDebugger() { Record("ShowMediationDebugger"); }

bool SandboxMaxClient::IsTablet() {
  RecordResult("IsTablet", {}, SandboxJson{{"tablet", _tablet}});
  return _tablet;
}

// Each creation is a fresh load, even for a banner that is already loaded. The unit's visible flag
// is left as it was, so a banner already shown earns again once the new one fills.
void SandboxMaxClient::CreateBanner(std::string_view adUnitId, BannerPosition position) {
  SandboxJson args = UnitArgs(adUnitId);
  args["position"] = engine::EnumName(position);
  Load(Format::Banner, "CreateBanner", adUnitId, std::move(args));
}

void SandboxMaxClient::SetBannerBackgroundColor(std::string_view adUnitId, const engine::Color& color) {
  SandboxJson args = UnitArgs(adUnitId);
  args["color"] = {color.r, color.g, color.b, color.a};
  Record("SetBannerBackgroundColor", std::move(args));
}

void SandboxMaxClient::ShowBanner(std::string_view adUnitId) {
  Record("ShowBanner", UnitArgs(adUnitId));
  Unit& unit = UnitOf(Format::Banner, adUnitId);
  unit.visible = true;
  if (unit.state == AdState::Ready && !unit.impressionPaid) {
    // Deferred even with no delay, so the revenue callback does not run inside ShowBanner. If the
    // banner is hidden or created again before then, PayBannerImpression checks the state anew and
    // may pay nothing.
    Later(0.0, [this, id = std::string(adUnitId)] { PayBannerImpression(id); });
  }
}

void SandboxMaxClient::HideBanner(std::string_view adUnitId) {
  Record("HideBanner", UnitArgs(adUnitId));
  UnitOf(Format::Banner, adUnitId).visible = false;
}

void SandboxMaxClient::LoadInterstitial(std::string_view adUnitId) {
  Load(Format::Interstitial, "LoadInterstitial", adUnitId, UnitArgs(adUnitId));
}
bool SandboxMaxClient::IsInterstitialReady(std::string_view adUnitId) {
  return IsReady(Format::Interstitial, "IsInterstitialReady", adUnitId);
}
void SandboxMaxClient::ShowInterstitial(std::string_view adUnitId) {
  Show(Format::Interstitial, "ShowInterstitial", adUnitId);
}

void SandboxMaxClient::LoadRewardedAd(std::string_view adUnitId) {
  Load(Format::Rewarded, "LoadRewardedAd", adUnitId, UnitArgs(adUnitId));
}
bool SandboxMaxClient::IsRewardedAdReady(std::string_view adUnitId) {
  return IsReady(Format::Rewarded, "IsRewardedAdReady", adUnitId);
}
void SandboxMaxClient::ShowRewardedAd(std::string_view adUnitId) {
  Show(Format::Rewarded, "ShowRewardedAd", adUnitId);
}

// The query is recorded together with its answer. Only Ready counts: a unit that is loading or
// already showing gives false.
bool SandboxMaxClient::IsReady(Format format, std::string_view op, std::string_view adUnitId) {
  const bool ready = UnitOf(format, adUnitId).state == AdState::Ready;
  RecordResult(op, UnitArgs(adUnitId), SandboxJson{{"ready", ready}});
  return ready;
}

// Common load path of the three formats. The delayed work keeps op as a view, not a copy, so
// callers must pass text that lives long enough, as the string literals used here do.
void SandboxMaxClient::Load(Format format, std::string_view op, std::string_view adUnitId, SandboxJson args) {
  Record(op, args);
  const FormatSettings& s = SettingsOf(format);
  std::string id(adUnitId);
  if (!_initialized) {
    // The unit is not touched on this path, so the same id can be loaded normally once the SDK is
    // initialised.
    Later(s.loadDelay, [this, format, op, id = std::move(id), args = std::move(args)] {
      const MaxErrorInfo error{MaxErrorCode::NotInitialized, "The SDK is not initialized."};
      RecordResult(op, args, ErrorResult("LoadFailed", error));
      EventsOf(format).loadFailed->Raise(id, error);
    });
    return;
  }
  Unit& unit = UnitOf(format, adUnitId);
  if (format == Format::Banner) {
    // A new generation makes any load still pending for this banner stale. Two creations in a row
    // give generations 1 and 2, say; the first delayed result finds 2 instead of its own 1 and
    // drops out, so only the second reports.
    ++unit.generation;
    unit.impressionPaid = false;
  } else if (unit.state != AdState::None) {
    // A full-screen unit that is loading, ready or showing ignores another load: the call is
    // recorded but no further callback follows.
    return;
  }
  unit.state = AdState::Loading;
  // Drawn once per accepted load, when it is requested; ignored loads and those made before
  // initialisation draw nothing.
  const bool fills = sandbox::Chance(s.fillRate);
  Later(s.loadDelay,
        [this, format, op, fills, generation = unit.generation, id = std::move(id), args = std::move(args)] {
          Unit& loading = UnitOf(format, id);
          if (loading.generation != generation || loading.state != AdState::Loading) return;
          const FormatSettings& settings = SettingsOf(format);
          if (!fills) {
            // Back to None before the event is raised, so a failure handler can ask for another
            // load at once.
            loading.state = AdState::None;
            const MaxErrorInfo error{settings.loadFailureCode, settings.loadFailureMessage};
            RecordResult(op, args, ErrorResult("LoadFailed", error));
            EventsOf(format).loadFailed->Raise(id, error);
            return;
          }
          loading.state = AdState::Ready;
          RecordResult(op, args, SandboxJson{{"event", "Loaded"}});
          EventsOf(format).loaded->Raise(id, InfoFor(format, id));
          // Covers a banner shown before it had loaded; ShowBanner covers the other order.
          if (format == Format::Banner) PayBannerImpression(id);
        });
}

// Pays a banner's impression once per creation, and only while it is both loaded and visible. Load
// and ShowBanner may both lead here for the same banner; the flag is set before the events are
// raised, so the second arrival, or a handler calling ShowBanner, pays nothing more.
void SandboxMaxClient::PayBannerImpression(const std::string& adUnitId) {
  Unit& unit = UnitOf(Format::Banner, adUnitId);
  if (unit.state != AdState::Ready || !unit.visible || unit.impressionPaid) return;
  unit.impressionPaid = true;
  const MaxAdInfo info = InfoFor(Format::Banner, adUnitId);
  RecordResult(
      "ShowBanner", UnitArgs(adUnitId),
      SandboxJson{{"event", "RevenuePaid"}, {"revenue", info.revenue}, {"networkName", info.networkName}});
  OnBannerRevenuePaid.Raise(adUnitId, info);
  if (_banner.clicked) {
    RecordResult("ShowBanner", UnitArgs(adUnitId), SandboxJson{{"event", "Clicked"}});
    OnBannerClicked.Raise(adUnitId, info);
  }
}

// Reports a failed show after the usual show delay, never inside the call. It leaves the unit's
// state alone, so an ad refused because another is on screen stays Ready and can be shown later.
void SandboxMaxClient::FailShow(Format format, std::string_view op, const std::string& adUnitId,
                                MaxErrorInfo error) {
  Later(SettingsOf(format).showDelay, [this, format, op, adUnitId, error = std::move(error)] {
    RecordResult(op, UnitArgs(adUnitId), ErrorResult("DisplayFailed", error));
    EventsOf(format).displayFailed->Raise(adUnitId, error);
  });
}

// The checks run from the unit to the screen to the settings: an ad that is not ready is reported
// as such even while another is showing, and the configured display failure applies only to a show
// that would otherwise have succeeded.
void SandboxMaxClient::Show(Format format, std::string_view op, std::string_view adUnitId) {
  Record(op, UnitArgs(adUnitId));
  const FormatSettings& s = SettingsOf(format);
  const std::string id(adUnitId);
  Unit& unit = UnitOf(format, adUnitId);
  if (unit.state != AdState::Ready) {
    FailShow(format, op, id, {MaxErrorCode::AdNotReady, "No ad is ready to show."});
    return;
  }
  if (_fullScreenShowing > 0) {
    FailShow(format, op, id, {MaxErrorCode::AdAlreadyShowing, "Another full-screen ad is on screen."});
    return;
  }
  if (s.displayFails) {
    // Unlike the two refusals above, this failure uses the ad up, so the unit has to be loaded
    // again.
    unit.state = AdState::None;
    FailShow(format, op, id, {s.displayFailureCode, "The sandbox failed to display the ad."});
    return;
  }
  unit.state = AdState::Showing;
  // Counted from the call rather than from Displayed, so a second show during the show delay is
  // already refused.
  ++_fullScreenShowing;
  Later(s.showDelay, [this, format, op, id] {
    const FormatSettings& settings = SettingsOf(format);
    const FormatEvents events = EventsOf(format);
    const MaxAdInfo info = InfoFor(format, id);
    RecordResult(op, UnitArgs(id), SandboxJson{{"event", "Displayed"}});
    // The hold is taken before the Displayed handlers run and lasts until Close. The count lets
    // the destructor give back what is still held.
    ++_timeScaleHolds;
    engine::Time::HoldTimeScale();
    events.displayed->Raise(id, info);
    RecordResult(
        op, UnitArgs(id),
        SandboxJson{{"event", "RevenuePaid"}, {"revenue", info.revenue}, {"networkName", info.networkName}});
    events.revenuePaid->Raise(id, info);
    if (settings.clicked) {
      RecordResult(op, UnitArgs(id), SandboxJson{{"event", "Clicked"}});
      events.clicked->Raise(id, info);
    }
    if (SandboxAdScreen* screen = _screens ? ScreenOf(format) : nullptr) {
      // With a screen, the user decides when the ad ends. Closing a 5 second ad after 2 seconds
      // passes false: ClosedEarly is recorded, and a rewarded ad gives no reward.
      screen->Open(settings.watchSeconds, [this, format, op, id](bool watchedToEnd) {
        if (!watchedToEnd) RecordResult(op, UnitArgs(id), SandboxJson{{"event", "ClosedEarly"}});
        Close(format, op, id, watchedToEnd);
      });
      return;
    }
    // With no screen, the ad always counts as watched to the end.
    Later(settings.watchSeconds, [this, format, op, id] { Close(format, op, id, true); });
  });
}

SandboxAdScreen* SandboxMaxClient::ScreenOf(Format format) {
  engine::Ref<SandboxAdScreen>& screen = format == Format::Rewarded ? _rewardedScreen : _interstitialScreen;
  // Built at the first show and used again afterwards; if the screen object has gone in the
  // meantime, the reference is empty and a new one is made.
  if (!screen) {
    const char* title = format == Format::Rewarded ? "Sandbox rewarded ad" : "Sandbox interstitial ad";
    screen = engine::Ref<SandboxAdScreen>(&SandboxAdScreen::Create(Runtime().World(), title));
  }
  return screen.Get();
}

void SandboxMaxClient::Close(Format format, std::string_view op, const std::string& id, bool watchedToEnd) {
  const FormatSettings& shown = SettingsOf(format);
  const MaxAdInfo closed = InfoFor(format, id);
  // The reward needs both the setting and a full watch, and is raised before Hidden, so a Hidden
  // handler already knows whether it was earned.
  if (format == Format::Rewarded && shown.rewardEarned && watchedToEnd) {
    RecordResult(
        op, UnitArgs(id),
        SandboxJson{
            {"event", "RewardReceived"}, {"label", shown.reward.label}, {"amount", shown.reward.amount}});
    OnRewardedReceivedReward.Raise(id, shown.reward, closed);
  }
  // The unit, the showing count and the hold are all given back before Hidden is raised, so its
  // handler can load this unit again or show another ad that is ready.
  UnitOf(format, id).state = AdState::None;
  --_fullScreenShowing;
  if (_timeScaleHolds > 0) {
    --_timeScaleHolds;
    engine::Time::ReleaseTimeScale();
  }
  RecordResult(op, UnitArgs(id), SandboxJson{{"event", "Hidden"}});
  EventsOf(format).hidden->Raise(id, closed);
}

}  // namespace vowline::services::applovin
