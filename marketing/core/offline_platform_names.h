#pragma once
// The type names under which the offline adapters are registered with the platform class registry
// (marketing_platforms.h), and so the names the settings use for them. Every adapter name in this
// layer is its class's qualified C++ name ("vowline::marketing::DummyAdPlatform"); a vendor adapter
// is registered the same way. Each manager passes its offline name as the fallback, so an empty or
// unknown name in the settings yields the offline adapter.

#include <string_view>

namespace vowline::marketing {

inline constexpr std::string_view kDummyAdPlatformName = "vowline::marketing::DummyAdPlatform";
inline constexpr std::string_view kDummyAnalyticsPlatformName = "vowline::marketing::DummyAnalyticsPlatform";
inline constexpr std::string_view kDummyAppTrackingPlatformName =
    "vowline::marketing::DummyAppTrackingPlatform";
inline constexpr std::string_view kDummyAppGroupPlatformName = "vowline::marketing::DummyAppGroupPlatform";
inline constexpr std::string_view kDummyGDPRPlatformName = "vowline::marketing::DummyGDPRPlatform";
inline constexpr std::string_view kDummyATTPlatformName = "vowline::marketing::DummyATTPlatform";
inline constexpr std::string_view kDummyRemoteConfigPlatformName =
    "vowline::marketing::DummyRemoteConfigPlatform";
inline constexpr std::string_view kDummyLocalNotificationPlatformName =
    "vowline::marketing::DummyLocalNotificationPlatform";
inline constexpr std::string_view kDummyRemoteNotificationPlatformName =
    "vowline::marketing::DummyRemoteNotificationPlatform";
inline constexpr std::string_view kDummySDKPlatformSetName = "vowline::marketing::DummySDKPlatformSet";

}  // namespace vowline::marketing
