#include "marketing/adapters/tidewell/tidewell_gdpr_platform.h"

#include <string_view>
#include <utility>

#include "marketing/core/marketing_platforms.h"
#include "marketing/core/marketing_settings.h"
#include "marketing/core/sdk_log.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/world.h"
#include "platform/http/curl_http_client.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"
#include "platform/services/consent/consent_service.h"
#include "platform/services/service_clients.h"

namespace vowline::marketing {

namespace {

namespace consent = services::consent;

// The longest prefix of `text` of at most `length` bytes that does not split a UTF-8 sequence.
std::string_view CutAtCharacter(std::string_view text, std::size_t length) {
  if (text.size() <= length) return text;
  std::size_t end = length;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// Text from the network as one log line: control characters (a line break that would fake a line
// of our own) become spaces, and a long text is cut and marked so.
std::string LoggedText(std::string_view text) {
  const std::string_view shown = CutAtCharacter(text, TidewellGDPRPlatform::kLoggedBodyLength);
  std::string line(shown);
  for (char& c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  if (shown.size() < text.size()) line += "... (cut, " + std::to_string(text.size()) + " bytes)";
  return line;
}

}  // namespace

TidewellGDPRPlatform::TidewellGDPRPlatform(engine::Component& hostComponent, marketing::Settings& settings)
    : GDPRPlatformBase(hostComponent, settings),
      QUERY_URL("https://" + settings.ConsentServiceHost + std::string(consent::kConsentPath)) {}

TidewellGDPRPlatform::~TidewellGDPRPlatform() = default;

void TidewellGDPRPlatform::Initialize() { _isInitialized = true; }

void TidewellGDPRPlatform::Fetch() {
  if (!_isInitialized) return;
  SDKLog::Info("TidewellGDPRPlatform - fetch gdpr status");
  HostComponent->StartRoutine(SendRequest(
      QUERY_URL,
      [this](bool success, const std::optional<std::string>& text) { OnGdprResponse(success, text); }));
}

http::HttpClient& TidewellGDPRPlatform::Client() {
  // Looked up at every request: the world's clients may come and go while the adapter lives.
  const services::ServiceClients* clients = HostComponent->GetWorld().GetService<services::ServiceClients>();
  if (clients && clients->http) return *clients->http;
  if (!_platformClient) _platformClient = std::make_unique<http::CurlHttpClient>();
  return *_platformClient;
}

engine::Routine TidewellGDPRPlatform::SendRequest(std::string uri, CompletionHandler onComplete) {
  const std::weak_ptr<bool> alive = _alive;
  std::unique_ptr<http::HttpRequest> request =
      Client().Get(uri, http::HttpRequestOptions{kTimeoutSeconds, kMaxReplyBytes});
  // A named awaiter: a temporary one holding a predicate is destroyed twice by some compilers.
  const engine::WaitUntil completed{[r = request.get()] { return r->IsDone(); }};
  co_await completed;
  http::HttpResponse response = request->TakeResponse();
  // Released before the handler runs, whatever the handler then does.
  request.reset();
  if (alive.expired()) co_return;
  const std::string_view outcome = engine::EnumName(response.result);
  if (response.result == http::HttpResult::Success) {
    SDKLog::Info("TidewellGDPRPlatform - Response Success - " + std::string(outcome) + ": " +
                 LoggedText(response.body));
    onComplete(true, std::move(response.body));
  } else {
    SDKLog::Error("TidewellGDPRPlatform - Response Error - " + std::string(outcome) + ": " + response.error);
    onComplete(false, std::nullopt);
  }
}

void TidewellGDPRPlatform::OnGdprResponse(bool success, const std::optional<std::string>& text) {
  GDPRComplianceResult result = GDPRComplianceResult::Unknown;
  std::string countryCode = kUnknownCountryCode;
  if (success && text && !text->empty()) {
    std::string error;
    if (const std::optional<json::JsonDocument> reply = json::JsonDocument::Parse(*text, error)) {
      // A member of another type, or a reply that is not an object, reads as absent.
      const json::JsonNode applies = reply->Root().Member(consent::kGdprAppliesKey);
      const json::JsonNode country = reply->Root().Member(consent::kCountryCodeKey);
      const bool gdprApplies = applies.Kind() == json::JsonKind::Boolean && applies.AsBool();
      result = gdprApplies ? GDPRComplianceResult::Applies : GDPRComplianceResult::DoesNotApply;
      countryCode.clear();
      if (country.Kind() == json::JsonKind::String) {
        const std::string code = country.Value();
        countryCode = CutAtCharacter(code, kMaxCountryCodeLength);
      }
    } else {
      SDKLog::Error("TidewellGDPRPlatform - Invalid Response - reply is not JSON: " + LoggedText(error));
    }
  }
  SDKLog::Info("TidewellGDPRPlatform - GDPR Status - " + std::string(engine::EnumName(result)));
  SendGdprComplianceResult(result, countryCode);
}

void RegisterTidewellPlatforms() {
  using HostAndSettings = utilities::ConstructorArgs<engine::Component&, Settings&>;
  MarketingPlatforms().RegisterClass<TidewellGDPRPlatform, GDPRPlatformBase>(TidewellGDPRPlatform::kTypeName,
                                                                             HostAndSettings{});
}

}  // namespace vowline::marketing
