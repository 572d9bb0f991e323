/*
 * Builds the failure side of HTTP responses and decides which addresses count as https.
 * MakeFailure takes its coarse result from ResultOf and adds the line of text, so result, kind and
 * wording are set together. ParseHttpsAddress stands apart from both: a strict prefix check and
 * then curl's own URL parser must each accept the address. Nothing here opens a connection or
 * keeps state between calls.
 */
#include "platform/http/http_client.h"

#include <curl/curl.h>

namespace vowline::http {

HttpResult ResultOf(HttpFailure failure) {
  switch (failure) {
    case HttpFailure::None:
      return HttpResult::Success;
    case HttpFailure::HttpStatus:
    case HttpFailure::RedirectRefused:
      return HttpResult::ProtocolError;
    case HttpFailure::TooLarge:
      return HttpResult::DataProcessingError;
    case HttpFailure::BadAddress:
    case HttpFailure::NameLookup:
    case HttpFailure::Connect:
    case HttpFailure::TimedOut:
    case HttpFailure::Tls:
    case HttpFailure::Transfer:
      // With no default label, a compiler that warns about unhandled enumerators can point out a
      // newly added kind. Until it gets a case, such a kind falls through to ConnectionError.
      break;
  }
  return HttpResult::ConnectionError;
}

HttpResponse MakeFailure(HttpFailure failure, std::string_view detail, long status,
                         std::size_t maxResponseBytes) {
  HttpResponse response;
  response.result = ResultOf(failure);
  response.failure = failure;
  response.status = status;
  // The copy gives the cases a std::string that + can join with the literals around it.
  const std::string d(detail);
  switch (failure) {
    case HttpFailure::None:
      break;
    case HttpFailure::BadAddress:
      response.error = "not an https address: '" + d + "'";
      break;
    case HttpFailure::NameLookup:
      response.error = "could not resolve host " + d;
      break;
    case HttpFailure::Connect:
      response.error = "could not connect to " + d;
      break;
    case HttpFailure::TimedOut:
      response.error = "timed out after " + d + " s";
      break;
    case HttpFailure::Tls:
      response.error = "TLS: " + d;
      break;
    case HttpFailure::HttpStatus:
      response.error = "HTTP status " + std::to_string(status);
      break;
    case HttpFailure::RedirectRefused:
      response.error = "redirect refused (HTTP " + std::to_string(status) + ")";
      break;
    case HttpFailure::TooLarge:
      response.error = "reply larger than " + std::to_string(maxResponseBytes) + " bytes";
      break;
    case HttpFailure::Transfer:
      response.error = "transfer failed: " + d;
      break;
  }
  return response;
}

std::optional<HttpsAddress> ParseHttpsAddress(std::string_view url) {
  // Curl's parser forgives what a strict reading would not ("https:///path" has the host "path"
  // there), so the address has to say "https://" and a host itself first.
  constexpr std::string_view kPrefix = "https://";
  if (url.size() <= kPrefix.size()) return std::nullopt;
  for (std::size_t i = 0; i < kPrefix.size(); ++i) {
    const char c = url[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kPrefix[i]) return std::nullopt;
  }
  if (url[kPrefix.size()] == '/' || url[kPrefix.size()] == '\\') return std::nullopt;
  // Then curl's own parser, so the address is judged exactly as the transfer would read it.
  CURLU* parsed = curl_url();
  if (!parsed) return std::nullopt;
  std::optional<HttpsAddress> address;
  // The view need not end in a null character, and curl reads a C string.
  const std::string text(url);
  char* scheme = nullptr;
  char* host = nullptr;
  char* path = nullptr;
  // The chain stops at the first failure, leaving the later pointers null; curl_free accepts null,
  // so one cleanup path serves every outcome.
  if (curl_url_set(parsed, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_PATH, &path, 0) == CURLUE_OK && std::string_view(scheme) == "https" &&
      *host != '\0') {
    // Both parts are copied into std::strings here, before curl's buffers are freed.
    address = HttpsAddress{host, *path != '\0' ? path : "/"};
  }
  curl_free(scheme);
  curl_free(host);
  curl_free(path);
  curl_url_cleanup(parsed);
  return address;
}

}  // namespace vowline::http
