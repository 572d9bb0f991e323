/*
 * Answers consent requests without a network, from settings read once at construction. Get works
 * out the complete response straight away through Answer, then schedules a callback that logs the
 * result and places the response in a Slot. That Slot is the only state shared between the
 * callback and the SandboxRequest the caller holds. The caller polls IsDone and reads or takes the
 * response once it returns true.
 */
#include "platform/services/consent/sandbox_consent_client.h"

#include <array>
#include <charconv>
#include <memory>
#include <utility>

#include "platform/engine/field_codec.h"
#include "platform/services/consent/consent_service.h"

namespace vowline::services::consent {

namespace {

using http::HttpFailure;
using http::HttpResponse;
using http::HttpResult;
using sandbox::SandboxJson;

struct FailureName {
  std::string_view name;
  SandboxConsentFailure failure;
};
constexpr std::array<FailureName, 5> kFailureNames{{{"none", SandboxConsentFailure::None},
                                                    {"timeout", SandboxConsentFailure::Timeout},
                                                    {"status500", SandboxConsentFailure::Status500},
                                                    {"notJson", SandboxConsentFailure::NotJson},
                                                    {"empty", SandboxConsentFailure::Empty}}};

// Matches the text exactly, so "Timeout" with a capital is not found. An unknown name is not
// fatal: the warning lists the accepted names, joined from the same table the lookup uses, and the
// client then answers normally.
SandboxConsentFailure ReadFailure(const sandbox::SandboxSection& settings) {
  const std::string name = settings.String("failure", "none");
  for (const FailureName& entry : kFailureNames) {
    if (entry.name == name) return entry.failure;
  }
  std::string names;
  for (const FailureName& entry : kFailureNames) {
    if (!names.empty()) names += ", ";
    names += entry.name;
  }
  settings.Warn("failure", "must be one of " + names + "; using none");
  return SandboxConsentFailure::None;
}

// Gives the shortest text that reads back as the same double: 0.25 becomes "0.25" and 10.0 becomes
// "10". to_chars writes no terminator, so the string is built from the start of the buffer and the
// returned end pointer.
std::string SecondsText(double seconds) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, seconds).ptr);
}

// The answer, shared with the scheduled delivery, so a request dropped before it lands frees nothing
// the delivery still writes to.
struct Slot {
  bool done = false;
  HttpResponse response;
};

class SandboxRequest final : public http::HttpRequest {
 public:
  explicit SandboxRequest(std::shared_ptr<Slot> slot) : _slot(std::move(slot)) {}
  bool IsDone() override { return _slot->done; }
  const HttpResponse& Response() const override { return _slot->response; }
  // Moves the response out and leaves a default one in its place, while IsDone stays true. A
  // second call, or Response afterwards, therefore sees only the default.
  HttpResponse TakeResponse() override { return std::exchange(_slot->response, HttpResponse{}); }

 private:
  std::shared_ptr<Slot> _slot;
};

HttpResponse Succeeded(std::string body) {
  HttpResponse response;
  response.result = HttpResult::Success;
  response.status = 200;
  response.body = std::move(body);
  return response;
}

}  // namespace

SandboxConsentClient::SandboxConsentClient(sandbox::SandboxRuntime& runtime, sandbox::SandboxSection settings)
    : SandboxClient(runtime, kService),
      _delay(settings.Seconds("delay", sandbox::kDefaultDelay)),
      _gdprApplies(settings.Bool("gdprApplies", true)),
      _countryCode(settings.String("countryCode", "DE")),
      _failure(ReadFailure(settings)) {}

// The address is judged before the configured failure, so a wrong path gives NameLookup even when
// the setting is "timeout".
HttpResponse SandboxConsentClient::Answer(std::string_view url,
                                          const http::HttpRequestOptions& options) const {
  const std::optional<http::HttpsAddress> address = http::ParseHttpsAddress(url);
  if (!address) return http::MakeFailure(HttpFailure::BadAddress, url);
  if (address->path != kConsentPath) return http::MakeFailure(HttpFailure::NameLookup, address->host);
  HttpResponse response;
  switch (_failure) {
    case SandboxConsentFailure::Timeout:
      return http::MakeFailure(HttpFailure::TimedOut, SecondsText(options.timeoutSeconds));
    case SandboxConsentFailure::Status500:
      return http::MakeFailure(HttpFailure::HttpStatus, {}, 500);
    case SandboxConsentFailure::NotJson:
      response = Succeeded("<html><body>Sandbox consent service</body></html>");
      break;
    case SandboxConsentFailure::Empty:
      response = Succeeded("");
      break;
    case SandboxConsentFailure::None:
      response =
          Succeeded(nlohmann::json{{kGdprAppliesKey, _gdprApplies}, {kCountryCodeKey, _countryCode}}.dump());
      break;
  }
  // Applies to every successful body, including the one that is not JSON. That body is 49 bytes
  // long, so a limit of 49 lets it through and a limit of 48 turns it into TooLarge.
  if (response.body.size() > options.maxResponseBytes) {
    return http::MakeFailure(HttpFailure::TooLarge, {}, 200, options.maxResponseBytes);
  }
  return response;
}

std::unique_ptr<http::HttpRequest> SandboxConsentClient::Get(std::string_view url,
                                                             const http::HttpRequestOptions& options) {
  const SandboxJson args{{"url", url}};
  Record("Get", args);
  auto slot = std::make_shared<Slot>();
  // Uses url and options now because both are only borrowed for this call; the callback captures
  // neither.
  HttpResponse answer = Answer(url, options);
  // A time-out answers when the request's own time-out runs out; everything else after the delay.
  const double delay = answer.failure == HttpFailure::TimedOut ? options.timeoutSeconds : _delay;
  Later(delay, [this, slot, args, answer = std::move(answer)]() mutable {
    SandboxJson result{{"result", engine::EnumName(answer.result)}, {"status", answer.status}};
    // The body or error is logged before the response is moved into the slot, since the move would
    // leave nothing to log.
    if (answer.result == HttpResult::Success) {
      result["body"] = answer.body;
    } else {
      result["error"] = answer.error;
    }
    RecordResult("Get", args, std::move(result));
    slot->response = std::move(answer);
    // Set last, so a caller that sees done also finds the response in place.
    slot->done = true;
  });
  return std::make_unique<SandboxRequest>(std::move(slot));
}

}  // namespace vowline::services::consent
