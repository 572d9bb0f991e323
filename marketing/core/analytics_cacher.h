#pragma once
// Holds back the analytics calls meant for one adapter until that adapter is ready, then plays them
// into it in the order they came. A cacher is itself an analytics platform, so the manager calls it
// exactly as it would call the adapter.
//
// Every record is a copy of the call (operation name and argument values), never a reference into
// the caller's data, and it is kept in the preference store as well as in memory: the store writes
// each frame's changes in one transaction, so records logged before a crash or a kill come back at
// the next start and are replayed then. The stored records are removed, and the removal committed,
// before a replay sends them, so no record is ever sent twice (a kill inside that one frame loses
// them instead).
//
// At most MaxRecordCount records are held (those carried over from earlier sessions included);
// a call beyond that is dropped with one line. User properties are not records: the latest value of
// each is kept, for this session only, and applied once the adapter is ready.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "marketing/core/analytics_platform_base.h"

namespace vowline::marketing {

class AnalyticsCacher : public AnalyticsPlatformBase {
 public:
  static constexpr std::size_t MaxRecordCount = 8192;

  // One recorded call: the operation's name and its arguments in order.
  struct CacheData {
    std::string method;
    nlohmann::json arguments;  // an array
  };

  // `storageID` names the adapter's records in the preference store; empty keeps them in memory
  // only. Records stored under it by an earlier session are loaded here.
  AnalyticsCacher(engine::Component& hostComponent, marketing::Settings& settings, std::string storageID);

  void Initialize(bool) override {}
  void DataSharableChanged(bool) override {}

  // Plays every record into `platform`, in recording order, then the kept user properties. The
  // stored copies are removed first.
  void ApplyCachedDataToPlatform(AnalyticsPlatformBase& platform);

  std::size_t RecordCount() const { return _records.size(); }
  const std::vector<CacheData>& Records() const { return _records; }
  const std::vector<std::pair<std::string, std::string>>& UserProperties() const { return _userProperties; }

  // The preference keys of a storage id: the record count, and record `index`.
  static std::string CountKey(std::string_view storageID);
  static std::string RecordKey(std::string_view storageID, std::size_t index);

  void SetUserProperty(const std::string& propertyName, const std::string& value) override;
  void LogGenericEvent(const std::string& key) override;
  void LogGenericEventWithParams(const std::string& key, const AnalyticsParameters& parameters) override;
  void LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                     std::optional<float> time, const AnalyticsParameters* parameters) override;
  void LogBannerAdLoadRequestedEvent(const std::string& adPlatformID, const std::string& adUnitID) override;
  void LogBannerAdLoadedEvent(const std::string& adPlatformID, const std::string& adUnitID) override;
  void LogBannerAdShownEvent(const std::string& adPlatformID, const std::string& adUnitID) override;
  void LogBannerAdClickedEvent(const std::string& adPlatformID, const std::string& adUnitID) override;
  void LogBannerAdImpressionEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                  const AdInfo& adInfo) override;
  void LogInterstitialAdLoadRequestedEvent(const std::string& adPlatformID,
                                           const std::string& adUnitID) override;
  void LogInterstitialAdLoadedEvent(const std::string& adPlatformID, const std::string& adUnitID) override;
  void LogInterstitialAdShownEvent(const std::string& adPlatformID, const std::string& adUnitID) override;
  void LogInterstitialAdShowFailedEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                        AdFailReason adFailReason) override;
  void LogInterstitialAdClickedEvent(const std::string& adPlatformID, const std::string& adUnitID) override;
  void LogInterstitialMissedOpportunityEvent(const std::string& adPlatformID,
                                             const std::string& adUnitID) override;
  void LogInterstitialAdImpressionEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                        const AdInfo& adInfo) override;
  void LogRewardedAdLoadRequestedEvent(const std::string& adPlatformID, const std::string& adUnitID) override;
  void LogRewardedAdLoadedEvent(const std::string& adPlatformID, const std::string& adUnitID) override;
  void LogRewardedAdShownEvent(const std::string& adPlatformID, const std::string& adUnitID,
                               const std::string& origin) override;
  void LogRewardedAdShowFailedEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                    const std::string& origin, AdFailReason adFailReason) override;
  void LogRewardedAdRewardEarnedEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                      const std::string& origin) override;
  void LogRewardedMissedOpportunityEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                         const std::string& origin) override;
  void LogRewardedAdImpressionEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                    const std::string& origin, const AdInfo& adInfo) override;

 private:
  void Record(std::string_view method, nlohmann::json arguments);
  void Load();
  void ClearStored();

  std::string _storageID;
  std::size_t _stored = 0;  // records under _storageID in the preference store
  std::vector<CacheData> _records;
  std::vector<std::pair<std::string, std::string>> _userProperties;  // in first-set order
};

}  // namespace vowline::marketing
