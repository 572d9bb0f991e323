#pragma once
// The platform's HttpClient on libcurl's multi interface: every request of one client shares one
// multi handle, which each request's IsDone advances without blocking. Nothing runs and nothing is
// allocated while no request is running.
//
// Fixed for every request: https only (also for redirects, which are never followed: a 3xx reply
// fails as RedirectRefused), peer and host verification on, the time-out covering name lookup and
// connect, the body cap enforced as data arrives (and up front for an announced length).

#include <memory>
#include <string>
#include <vector>

#include "platform/http/http_client.h"

namespace vowline::http {

struct CurlHttpClientOptions {
  // A PEM file of the authorities to trust instead of the system's store (tests).
  std::string caFile;
  // "host:port:address" entries pinning a name to an address, proxies bypassed (tests pointing a
  // name at a local server).
  std::vector<std::string> resolve;
};

class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(CurlHttpClientOptions options = {});
  ~CurlHttpClient() override;

  std::unique_ptr<HttpRequest> Get(std::string_view url, const HttpRequestOptions& options) override;

  class Multi;

 private:
  CurlHttpClientOptions _options;
  std::shared_ptr<Multi> _multi;  // made with the first request; shared with the requests
};

}  // namespace vowline::http
