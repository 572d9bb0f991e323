#include "platform/http/curl_http_client.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <utility>

#include <curl/curl.h>

namespace vowline::http {

namespace {

void InitializeCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string SecondsText(double seconds) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, seconds).ptr;
  return std::string(buffer, end);
}

// A request refused before it started (an address that is not https): it has nothing to advance,
// and reports its failure at the first check.
class RefusedRequest final : public HttpRequest {
 public:
  explicit RefusedRequest(HttpResponse failure) : _failure(std::move(failure)) {}
  bool IsDone() override {
    if (!_done) {
      _response = std::move(_failure);
      _done = true;
    }
    return true;
  }
  const HttpResponse& Response() const override { return _response; }
  HttpResponse TakeResponse() override { return std::exchange(_response, HttpResponse{}); }

 private:
  HttpResponse _failure;
  HttpResponse _response;
  bool _done = false;
};

}  // namespace

class CurlHttpClient::Multi {
 public:
  Multi() : _handle(curl_multi_init()) {}
  ~Multi() {
    if (_handle) curl_multi_cleanup(_handle);
  }
  Multi(const Multi&) = delete;
  Multi& operator=(const Multi&) = delete;

  CURLM* Handle() const { return _handle; }
  // Advances every transfer and finishes those that are done.
  void Pump();

 private:
  CURLM* _handle;
};

namespace {

class CurlRequest final : public HttpRequest {
 public:
  CurlRequest(std::shared_ptr<CurlHttpClient::Multi> multi, std::string url, std::string host,
              const HttpRequestOptions& options, const CurlHttpClientOptions& clientOptions)
      : _multi(std::move(multi)), _url(std::move(url)), _host(std::move(host)), _options(options) {
    _easy = curl_easy_init();
    if (!_easy || !_multi->Handle()) {
      Fail(MakeFailure(HttpFailure::Transfer, "could not start the request"));
      return;
    }
    Configure(clientOptions);
    if (curl_multi_add_handle(_multi->Handle(), _easy) != CURLM_OK) {
      Fail(MakeFailure(HttpFailure::Transfer, "could not start the request"));
      return;
    }
    _added = true;
  }

  ~CurlRequest() override { Release(); }

  bool IsDone() override {
    if (!_done) _multi->Pump();
    return _done;
  }
  const HttpResponse& Response() const override { return _response; }
  HttpResponse TakeResponse() override { return std::exchange(_response, HttpResponse{}); }

  // The transfer ended with `code`: turns it into the response and lets go of the handle.
  void Finish(CURLcode code) {
    long status = 0;
    curl_easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &status);
    const bool statusDecides =
        (code == CURLE_OK || _stoppedForStatus || code == CURLE_FILESIZE_EXCEEDED) && status >= 300;
    if (statusDecides) {
      Fail(MakeFailure(status < 400 ? HttpFailure::RedirectRefused : HttpFailure::HttpStatus, {}, status));
    } else if (code == CURLE_OK) {
      if (status >= 200) {
        _response.result = HttpResult::Success;
        _response.status = status;
        _response.body = std::move(_body);
        _done = true;
        Release();
      } else {
        Fail(MakeFailure(HttpFailure::HttpStatus, {}, status));
      }
    } else if (_tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      Fail(MakeFailure(HttpFailure::TooLarge, {}, status, _options.maxResponseBytes));
    } else {
      Fail(FailureOf(code, status));
    }
  }

 private:
  void Configure(const CurlHttpClientOptions& clientOptions) {
    curl_easy_setopt(_easy, CURLOPT_URL, _url.c_str());
    curl_easy_setopt(_easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(_easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(_easy, CURLOPT_USERAGENT, "Vowline");
    curl_easy_setopt(_easy, CURLOPT_ERRORBUFFER, _errorBuffer);
    // https for the request and for any redirect, and no redirect followed at all.
    curl_easy_setopt(_easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(_easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(_easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Verification cannot be switched off by any option of ours.
    curl_easy_setopt(_easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(_easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!clientOptions.caFile.empty()) {
      curl_easy_setopt(_easy, CURLOPT_CAINFO, clientOptions.caFile.c_str());
      curl_easy_setopt(_easy, CURLOPT_CAPATH, nullptr);
    }
    // The total time-out counts from the start, name lookup and connect included; connecting alone
    // may not take longer either.
    const double seconds = _options.timeoutSeconds > 0 ? _options.timeoutSeconds : 0.001;
    const long milliseconds = std::max(1L, static_cast<long>(seconds * 1000.0));
    curl_easy_setopt(_easy, CURLOPT_TIMEOUT_MS, milliseconds);
    curl_easy_setopt(_easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds);
    // An announced length over the cap is refused before the body; 0 would mean "no cap" to curl,
    // and the write callback refuses every byte then anyway.
    if (_options.maxResponseBytes > 0) {
      curl_easy_setopt(_easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_options.maxResponseBytes));
    }
    curl_easy_setopt(_easy, CURLOPT_WRITEFUNCTION, &CurlRequest::Write);
    curl_easy_setopt(_easy, CURLOPT_WRITEDATA, this);
    if (!clientOptions.resolve.empty()) {
      for (const std::string& entry : clientOptions.resolve)
        _resolve = curl_slist_append(_resolve, entry.c_str());
      curl_easy_setopt(_easy, CURLOPT_RESOLVE, _resolve);
      curl_easy_setopt(_easy, CURLOPT_NOPROXY, "*");
    }
  }

  static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* self = static_cast<CurlRequest*>(user);
    const std::size_t bytes = size * count;
    long status = 0;
    curl_easy_getinfo(self->_easy, CURLINFO_RESPONSE_CODE, &status);
    // The body of an error reply is never wanted: the status is the answer.
    if (status < 200 || status >= 300) {
      self->_stoppedForStatus = true;
      return 0;
    }
    if (bytes > self->_options.maxResponseBytes - self->_body.size()) {
      self->_tooLarge = true;
      return 0;
    }
    self->_body.append(data, bytes);
    return bytes;
  }

  HttpResponse FailureOf(CURLcode code, long status) const {
    const std::string words = _errorBuffer[0] != '\0' ? std::string(_errorBuffer) : curl_easy_strerror(code);
    switch (code) {
      case CURLE_OPERATION_TIMEDOUT:
        return MakeFailure(HttpFailure::TimedOut, SecondsText(_options.timeoutSeconds), status);
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY:
        return MakeFailure(HttpFailure::NameLookup, _host, status);
      case CURLE_COULDNT_CONNECT:
        return MakeFailure(HttpFailure::Connect, _host, status);
      case CURLE_PEER_FAILED_VERIFICATION:
        // Curl checks the name before the chain and reports both under one code; only its words
        // ("... target host name ...") tell the name apart.
        if (words.find("host name") != std::string::npos) {
          return MakeFailure(HttpFailure::Tls, "certificate is not for host " + _host, status);
        }
        return MakeFailure(HttpFailure::Tls, "certificate not trusted (" + words + ")", status);
      case CURLE_SSL_CONNECT_ERROR:
      case CURLE_SSL_CERTPROBLEM:
      case CURLE_SSL_CIPHER:
      case CURLE_SSL_CACERT_BADFILE:
      case CURLE_SSL_ISSUER_ERROR:
      case CURLE_SSL_ENGINE_INITFAILED:
        return MakeFailure(HttpFailure::Tls, "handshake failed (" + words + ")", status);
      case CURLE_UNSUPPORTED_PROTOCOL:
      case CURLE_URL_MALFORMAT:
        return MakeFailure(HttpFailure::BadAddress, _url, status);
      default:
        return MakeFailure(HttpFailure::Transfer, words, status);
    }
  }

  void Fail(HttpResponse failure) {
    _response = std::move(failure);
    _done = true;
    Release();
  }

  void Release() {
    if (_easy) {
      if (_added) curl_multi_remove_handle(_multi->Handle(), _easy);
      curl_easy_cleanup(_easy);
      _easy = nullptr;
      _added = false;
    }
    curl_slist_free_all(_resolve);
    _resolve = nullptr;
    std::string().swap(_body);
  }

  std::shared_ptr<CurlHttpClient::Multi> _multi;
  std::string _url;
  std::string _host;
  HttpRequestOptions _options;
  CURL* _easy = nullptr;
  curl_slist* _resolve = nullptr;
  bool _added = false;
  bool _done = false;
  bool _stoppedForStatus = false;
  bool _tooLarge = false;
  std::string _body;
  HttpResponse _response;
  char _errorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace

void CurlHttpClient::Multi::Pump() {
  if (!_handle) return;
  int running = 0;
  curl_multi_perform(_handle, &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(_handle, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    // The message goes with its handle: copy what is needed before the request lets go of it.
    CURL* easy = message->easy_handle;
    const CURLcode code = message->data.result;
    char* owner = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
    if (owner) reinterpret_cast<CurlRequest*>(owner)->Finish(code);
  }
}

CurlHttpClient::CurlHttpClient(CurlHttpClientOptions options) : _options(std::move(options)) {
  InitializeCurlOnce();
}

CurlHttpClient::~CurlHttpClient() = default;

std::unique_ptr<HttpRequest> CurlHttpClient::Get(std::string_view url, const HttpRequestOptions& options) {
  std::optional<HttpsAddress> address = ParseHttpsAddress(url);
  if (!address) return std::make_unique<RefusedRequest>(MakeFailure(HttpFailure::BadAddress, url));
  if (!_multi) _multi = std::make_shared<Multi>();
  auto request = std::make_unique<CurlRequest>(_multi, std::string(url), address->host, options, _options);
  // Starts name lookup and connect now rather than at the first check.
  _multi->Pump();
  return request;
}

}  // namespace vowline::http
