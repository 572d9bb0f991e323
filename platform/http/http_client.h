#pragma once
// HTTPS GET for the few services that speak plain web requests (the consent lookup). A request is
// driven from the frame loop: its owner asks IsDone once a frame, which advances the transfer without
// blocking, and reads the response once it is done. No thread ever hands a result to game code.
//
//   std::unique_ptr<HttpRequest> request = client.Get(url, {.timeoutSeconds = 3, .maxResponseBytes = 16384});
//   const engine::WaitUntil done{[r = request.get()] { return r->IsDone(); }};
//   co_await done;
//   HttpResponse response = request->TakeResponse();
//
// Only https is spoken, with the peer's certificate and host name always verified; no redirect is
// followed. Every failure ends the request with one result, one failure kind and one line of text
// (MakeFailure below builds them, so every client words them alike). Destroying a request that is
// still running cancels it. A request may outlive the client that made it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <boost/describe/enum.hpp>

namespace vowline::http {

// What became of a request, in the terms its callers act on: no usable reply (connection), a reply
// with an error status (protocol), or a reply that could not be taken in (data processing).
enum class HttpResult : std::int32_t {
  InProgress,
  Success,
  ConnectionError,
  ProtocolError,
  DataProcessingError
};
BOOST_DESCRIBE_ENUM(HttpResult, InProgress, Success, ConnectionError, ProtocolError, DataProcessingError)

// Which failure it was; the error text says the same in words.
enum class HttpFailure : std::int32_t {
  None,
  BadAddress,       // not an https address with a host: refused before any socket is opened
  NameLookup,       // the host name does not resolve
  Connect,          // nothing answers at the address
  TimedOut,         // the whole request, name lookup and connect included, took longer than allowed
  Tls,              // the handshake failed, or the certificate is not trusted or not for the host
  HttpStatus,       // the server answered with an error status
  RedirectRefused,  // the server answered with a redirect, which is never followed
  TooLarge,         // the reply is longer than the request's cap
  Transfer          // the connection broke off during the exchange
};
BOOST_DESCRIBE_ENUM(HttpFailure, None, BadAddress, NameLookup, Connect, TimedOut, Tls, HttpStatus,
                    RedirectRefused, TooLarge, Transfer)

struct HttpRequestOptions {
  // The whole request, name lookup and connect included.
  double timeoutSeconds = 10.0;
  // The most reply body bytes kept; a longer reply fails as TooLarge and nothing past the cap is read.
  std::size_t maxResponseBytes = 1024 * 1024;
};

struct HttpResponse {
  HttpResult result = HttpResult::InProgress;
  HttpFailure failure = HttpFailure::None;
  // The reply's status code; 0 when no reply came.
  long status = 0;
  // The reply body, on success only.
  std::string body;
  // One line saying what failed; empty on success.
  std::string error;
};

// The result a failure kind gives.
HttpResult ResultOf(HttpFailure failure);
// A finished failed response with its one line of text. `detail` is what the kind's text needs:
// the address for BadAddress, the host for NameLookup and Connect, the seconds for TimedOut
// (as text), the handshake's own words for Tls and Transfer; unused for the others.
HttpResponse MakeFailure(HttpFailure failure, std::string_view detail = {}, long status = 0,
                         std::size_t maxResponseBytes = 0);

class HttpRequest {
 public:
  virtual ~HttpRequest() = default;
  HttpRequest() = default;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // Advances the transfer without blocking (main thread, once a frame) and tells whether it is done.
  virtual bool IsDone() = 0;
  // The response; its result is InProgress until IsDone has said true.
  virtual const HttpResponse& Response() const = 0;
  // The finished response, moved out (the request keeps an empty one).
  virtual HttpResponse TakeResponse() = 0;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Starts a GET of `url`. Never finishes inside the call: even a refused address is reported by the
  // request's first IsDone.
  virtual std::unique_ptr<HttpRequest> Get(std::string_view url, const HttpRequestOptions& options) = 0;
};

// The parts of an https address that clients look at.
struct HttpsAddress {
  std::string host;
  std::string path;  // "/" when the address has none
};
// `url` taken apart when it is a well-formed https address with a host; none otherwise. The one
// check every client makes before anything else.
std::optional<HttpsAddress> ParseHttpsAddress(std::string_view url);

}  // namespace vowline::http
