#pragma once
// The GDPR adapter over the studio's own consent service: Fetch asks the service over HTTPS (a GET of
// QUERY_URL, 3 s at most, a reply of at most 16 KiB) in a routine on the host component that checks
// the request once a frame, and sends the answer as the compliance result: Applies or DoesNotApply
// with the reply's country code, or Unknown with "ZZ" when the service could not be asked or its
// reply could not be read (each such failure one Error line).
//
// The request goes through the world's services::ServiceClients::http when there is one (the
// sandbox's stand-in for the service), otherwise through the platform's own HTTPS client. Of the
// reply only its two members are read, and only when they have the right JSON type; anything else
// reads as absent.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "marketing/core/gdpr_platform_base.h"
#include "platform/engine/routine.h"

namespace vowline::http {
class HttpClient;
}

namespace vowline::marketing {

class TidewellGDPRPlatform : public GDPRPlatformBase {
 public:
  static constexpr const char* kTypeName = "vowline::marketing::TidewellGDPRPlatform";
  static constexpr double kTimeoutSeconds = 3.0;
  static constexpr std::size_t kMaxReplyBytes = 16 * 1024;
  // The reply body as far as the success line shows it.
  static constexpr std::size_t kLoggedBodyLength = 200;
  // A longer country code in a reply is cut to this many bytes.
  static constexpr std::size_t kMaxCountryCodeLength = 8;
  static constexpr const char* kUnknownCountryCode = "ZZ";

  TidewellGDPRPlatform(engine::Component& hostComponent, marketing::Settings& settings);
  ~TidewellGDPRPlatform() override;

  // "https://" + the settings' ConsentServiceHost + "/gdpr".
  const std::string QUERY_URL;

  void Initialize() override;
  void Fetch() override;

 private:
  using CompletionHandler = std::function<void(bool success, const std::optional<std::string>& text)>;

  engine::Routine SendRequest(std::string uri, CompletionHandler onComplete);
  void OnGdprResponse(bool success, const std::optional<std::string>& text);
  http::HttpClient& Client();

  bool _isInitialized = false;
  std::unique_ptr<http::HttpClient> _platformClient;  // made on first use when the world has none
  // Expires with the adapter, so a request that completes after it is gone goes nowhere.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Lists the consent service's adapters with the platform class registry under their type names.
// Calling it again is harmless.
void RegisterTidewellPlatforms();

}  // namespace vowline::marketing
