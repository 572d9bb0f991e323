#pragma once
// The studio's consent service: one HTTPS endpoint, asked with a GET and no parameters, that tells
// whether the GDPR applies to the asking user and the user's country. The host is configuration;
// the path and the reply are fixed:
//
//   GET https://<host>/gdpr   ->   {"gdpr_applies": true, "country_code": "DE"}

#include <string_view>

namespace vowline::services::consent {

inline constexpr std::string_view kConsentPath = "/gdpr";
inline constexpr std::string_view kGdprAppliesKey = "gdpr_applies";
inline constexpr std::string_view kCountryCodeKey = "country_code";

}  // namespace vowline::services::consent
