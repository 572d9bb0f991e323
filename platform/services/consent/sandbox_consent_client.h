#pragma once
// The sandbox's stand-in for the consent service, as an HttpClient: a GET of any https address
// whose path is the consent path answers, after the delay, with the configured reply or failure;
// any other https address fails as a host that cannot be resolved, and an address that is not https
// is refused, as the platform's client would. Answers come from the frame loop, never inside the
// call. Nothing opens a socket.
//
// Settings, section "consent" (defaults in brackets):
//   delay [0.25]          seconds until the answer
//   gdprApplies [true]    the reply's "gdpr_applies"
//   countryCode ["DE"]    the reply's "country_code"
//   failure ["none"]      "timeout": no answer, the request times out after its own time-out;
//                         "status500": the server answers HTTP 500; "notJson": a reply body that is
//                         not JSON; "empty": a successful reply with an empty body

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/http/http_client.h"
#include "platform/services/sandbox/sandbox_runtime.h"

namespace vowline::services::consent {

enum class SandboxConsentFailure : std::uint8_t { None, Timeout, Status500, NotJson, Empty };

class SandboxConsentClient final : public http::HttpClient, public sandbox::SandboxClient {
 public:
  static constexpr std::string_view kService = "consent";

  SandboxConsentClient(sandbox::SandboxRuntime& runtime, sandbox::SandboxSection settings);

  std::unique_ptr<http::HttpRequest> Get(std::string_view url,
                                         const http::HttpRequestOptions& options) override;

 private:
  // What the service answers to `url`.
  http::HttpResponse Answer(std::string_view url, const http::HttpRequestOptions& options) const;

  double _delay;
  bool _gdprApplies;
  std::string _countryCode;
  SandboxConsentFailure _failure = SandboxConsentFailure::None;
};

}  // namespace vowline::services::consent
