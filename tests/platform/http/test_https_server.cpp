#include "tests/platform/http/test_https_server.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace vowline::testing {

namespace {

namespace asio = boost::asio;
namespace bhttp = boost::beast::http;
using tcp = asio::ip::tcp;

// Throwing makes a certificate problem surface where the certificate is made, and not later as a
// puzzling handshake error.
[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string("test certificates: ") + what);
}

// The caller owns the key and frees it with EVP_PKEY_free.
EVP_PKEY* MakeKey() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  if (!key) Fail("no key");
  return key;
}

// The value uses OpenSSL's configuration syntax, such as "critical,CA:TRUE". The certificate takes
// its own copy of the extension, so the local one is freed here; -1 appends it at the end.
void AddExtension(X509* certificate, X509V3_CTX& context, int nid, const char* value) {
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (!extension) Fail("bad extension");
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

// A certificate for `key` named `commonName`, signed by `issuerKey` (itself when no issuer is given).
X509* MakeCertificate(EVP_PKEY* key, std::string_view commonName, long serial, X509* issuer,
                      EVP_PKEY* issuerKey, bool authority) {
  X509* certificate = X509_new();
  // Versions are counted from zero, so 2 means X.509 version 3, the one that allows extensions.
  X509_set_version(certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
  // Valid from an hour ago until a day from now; the hour back allows for small clock differences.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
  X509_set_pubkey(certificate, key);
  // The copy guarantees a terminating zero, which OpenSSL needs because the length passed below is
  // -1.
  const std::string name(commonName);
  X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate), "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);
  // Has to follow the subject name: a self-signed certificate copies its own subject as the
  // issuer.
  X509_set_issuer_name(certificate, X509_get_subject_name(issuer ? issuer : certificate));
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer ? issuer : certificate, certificate, nullptr, nullptr, 0);
  // The key identifier is computed from the public key set above. It must be added before the
  // authority identifier, which for a self-signed certificate is read back from this very
  // extension.
  AddExtension(certificate, context, NID_subject_key_identifier, "hash");
  AddExtension(certificate, context, NID_authority_key_identifier, "keyid:always");
  if (authority) {
    AddExtension(certificate, context, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate, context, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExtension(certificate, context, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(certificate, context, NID_key_usage, "critical,digitalSignature");
    AddExtension(certificate, context, NID_ext_key_usage, "serverAuth");
    // Clients match the host name against this entry; "localhost" becomes "DNS:localhost".
    AddExtension(certificate, context, NID_subject_alt_name, ("DNS:" + name).c_str());
  }
  // Signing comes last because the signature covers the fields and extensions set above. With no
  // issuer key the certificate is signed by its own key.
  if (X509_sign(certificate, issuerKey ? issuerKey : key, EVP_sha256()) == 0) Fail("not signed");
  return certificate;
}

// Lets the given function write into a memory buffer and returns the text. The function reports
// success as a bool.
template <typename Write>
std::string Pem(Write write) {
  BIO* bio = BIO_new(BIO_s_mem());
  if (!write(bio)) Fail("no PEM");
  char* data = nullptr;
  const long length = BIO_get_mem_data(bio, &data);
  // Copied before the buffer is freed, since data points into it.
  std::string text(data, static_cast<std::size_t>(length));
  BIO_free(bio);
  return text;
}

std::string CertificatePemOf(X509* certificate) {
  return Pem([&](BIO* bio) { return PEM_write_bio_X509(bio, certificate) == 1; });
}
std::string KeyPemOf(EVP_PKEY* key) {
  return Pem([&](BIO* bio) {
    // No cipher is given, so the key is written unencrypted and can be loaded without a password.
    return PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  });
}

std::string ReasonPhrase(unsigned status) {
  // The phrase is empty for codes the library does not know, and a plain word then stands in; 404
  // gives "Not Found".
  const std::string_view phrase = bhttp::obsolete_reason(static_cast<bhttp::status>(status));
  return phrase.empty() ? "Status" : std::string(phrase);
}

}  // namespace

struct TestAuthority::Keys {
  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;
  // Both free functions accept null, so this also works when making the certificate throws after
  // the key is set.
  ~Keys() {
    X509_free(certificate);
    EVP_PKEY_free(key);
  }
};

TestAuthority::TestAuthority(std::string_view commonName) : _keys(std::make_unique<Keys>()) {
  _keys->key = MakeKey();
  // No issuer and no issuer key: the authority signs itself, with serial 1.
  _keys->certificate = MakeCertificate(_keys->key, commonName, 1, nullptr, nullptr, true);
  _identity = {CertificatePemOf(_keys->certificate), KeyPemOf(_keys->key)};
}

// Defined here because Keys is a complete type only in this file, and the unique_ptr needs that to
// delete it.
TestAuthority::~TestAuthority() = default;

TestIdentity TestAuthority::Issue(std::string_view hostName) {
  EVP_PKEY* key = MakeKey();
  // The serial is raised before use, so certificates issued in turn carry different ones.
  X509* certificate = MakeCertificate(key, hostName, ++_lastSerial, _keys->certificate, _keys->key, false);
  TestIdentity identity{CertificatePemOf(certificate), KeyPemOf(key)};
  // The identity holds PEM text of its own, so the OpenSSL objects can go.
  X509_free(certificate);
  EVP_PKEY_free(key);
  return identity;
}

TestReply TestReply::Json(std::string body, unsigned status) {
  TestReply reply;
  reply.status = status;
  reply.headers = {{"Content-Type", "application/json"}};
  reply.body = std::move(body);
  return reply;
}

class TestHttpsServer::Impl {
 public:
  // Port 0 makes the system pick a free one, so several servers can run side by side. The acceptor
  // listens once it is constructed, so a client may connect even before Run has started; the
  // counters belong to the caller.
  Impl(TestIdentity identity, TestReply reply, std::atomic<int>& connections, std::atomic<int>& requests)
      : _tls(asio::ssl::context::tls_server),
        _acceptor(_io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)),
        _reply(std::move(reply)),
        _connections(connections),
        _requests(requests) {
    _tls.use_certificate_chain(asio::buffer(identity.certificatePem));
    _tls.use_private_key(asio::buffer(identity.privateKeyPem), asio::ssl::context::pem);
    // This only queues the accept loop; it begins when Run drives the context.
    asio::co_spawn(_io, Accept(), asio::detached);
  }

  unsigned short Port() const { return _acceptor.local_endpoint().port(); }
  void Run() { _io.run(); }
  // Called from the test's thread while Run is busy on the other. Run then returns without waiting
  // for open connections or timers.
  void Stop() { _io.stop(); }

 private:
  using Stream = asio::ssl::stream<tcp::socket>;

  asio::awaitable<void> Accept() {
    for (;;) {
      boost::system::error_code error;
      // The error arrives as a value and not as an exception, so a failed accept ends this loop
      // quietly.
      tcp::socket socket = co_await _acceptor.async_accept(asio::redirect_error(asio::use_awaitable, error));
      if (error) co_return;
      // Counted before the handshake, so a client that rejects the certificate still counts as a
      // connection though not as a request.
      ++_connections;
      // A coroutine of its own per connection keeps a silent or slow reply from holding up the
      // next client.
      asio::co_spawn(_io, Serve(std::move(socket)), asio::detached);
    }
  }

  asio::awaitable<void> Serve(tcp::socket socket) {
    try {
      Stream stream(std::move(socket), _tls);
      co_await stream.async_handshake(asio::ssl::stream_base::server, asio::use_awaitable);
      boost::beast::flat_buffer buffer;
      bhttp::request<bhttp::string_body> request;
      co_await bhttp::async_read(stream, buffer, request, asio::use_awaitable);
      // Counted after the request is read in full and before the answer, so a test can see that a
      // silent server has received it.
      ++_requests;
      co_await Answer(stream);
      boost::system::error_code ignored;
      // The error is ignored because the peer may already have closed the connection.
      stream.lowest_layer().shutdown(tcp::socket::shutdown_both, ignored);
    } catch (const std::exception&) {
      // The client went away or refused the handshake: that is what some tests are about.
    }
  }

  // Builds the head by hand for the modes that send their body in pieces. The length header is
  // passed without a line end; the blank line that closes the head is added here.
  std::string Head(std::string_view lengthHeader) const {
    std::string head =
        "HTTP/1.1 " + std::to_string(_reply.status) + " " + ReasonPhrase(_reply.status) + "\r\n";
    for (const auto& [name, value] : _reply.headers) head += name + ": " + value + "\r\n";
    return head + std::string(lengthHeader) + "\r\nConnection: close\r\n\r\n";
  }

  asio::awaitable<void> Answer(Stream& stream) {
    asio::steady_timer timer(_io);
    switch (_reply.mode) {
      case TestReply::Mode::Whole: {
        bhttp::response<bhttp::string_body> response{static_cast<bhttp::status>(_reply.status), 11};
        for (const auto& [name, value] : _reply.headers) response.set(name, value);
        response.body() = _reply.body;
        response.keep_alive(false);
        // Sets Content-Length from the body, so it must come after the body is assigned.
        response.prepare_payload();
        co_await bhttp::async_write(stream, response, asio::use_awaitable);
        break;
      }
      case TestReply::Mode::Silent:
        // Holds the connection open without sending a byte, far longer than the tests wait;
        // stopping the server cuts it short.
        timer.expires_after(std::chrono::hours(1));
        co_await timer.async_wait(asio::use_awaitable);
        break;
      case TestReply::Mode::Drip: {
        const std::string head = Head("Content-Length: " + std::to_string(_reply.body.size()));
        co_await asio::async_write(stream, asio::buffer(head), asio::use_awaitable);
        // One byte per second, so a body of five bytes takes about five seconds. The loop variable
        // is a reference because the write uses its address, which must stay valid until the write
        // completes.
        for (const char& byte : _reply.body) {
          timer.expires_after(std::chrono::seconds(1));
          co_await timer.async_wait(asio::use_awaitable);
          co_await asio::async_write(stream, asio::buffer(&byte, 1), asio::use_awaitable);
        }
        break;
      }
      case TestReply::Mode::Stream: {
        const bool chunked = !_reply.announceLength;
        const std::string head = Head(chunked ? std::string("Transfer-Encoding: chunked")
                                              : "Content-Length: " + std::to_string(_reply.streamBytes));
        co_await asio::async_write(stream, asio::buffer(head), asio::use_awaitable);
        constexpr std::size_t kPiece = 64 * 1024;
        const std::string piece(kPiece, 'x');
        // Sends pieces of 65536 bytes, the last one shorter: 10485760 bytes take 160 pieces, while
        // 16385 bytes fit into one.
        for (std::size_t sent = 0; sent < _reply.streamBytes; sent += kPiece) {
          const std::size_t size = std::min(kPiece, _reply.streamBytes - sent);
          if (chunked) {
            char sizeLine[32];
            // Chunk sizes are written in hexadecimal: 16385 bytes are announced as 4001.
            const int length = std::snprintf(sizeLine, sizeof sizeLine, "%zx\r\n", size);
            co_await asio::async_write(stream, asio::buffer(sizeLine, static_cast<std::size_t>(length)),
                                       asio::use_awaitable);
          }
          co_await asio::async_write(stream, asio::buffer(piece.data(), size), asio::use_awaitable);
          if (chunked) co_await asio::async_write(stream, asio::buffer("\r\n", 2), asio::use_awaitable);
        }
        // A chunk of size zero ends a chunked body; without it the client would take the reply as
        // cut off.
        if (chunked) co_await asio::async_write(stream, asio::buffer("0\r\n\r\n", 5), asio::use_awaitable);
        break;
      }
    }
  }

  // Declared first because the acceptor is constructed from it.
  asio::io_context _io;
  asio::ssl::context _tls;
  tcp::acceptor _acceptor;
  TestReply _reply;
  std::atomic<int>& _connections;
  std::atomic<int>& _requests;
};

// The port is read before the thread starts, so that call does not race with the accept loop. The
// thread borrows the raw pointer, which is valid because the destructor joins before the
// implementation is released.
TestHttpsServer::TestHttpsServer(TestIdentity identity, TestReply reply)
    : _impl(std::make_unique<Impl>(std::move(identity), std::move(reply), _connections, _requests)),
      _port(_impl->Port()),
      _thread([impl = _impl.get()] { impl->Run(); }) {}

TestHttpsServer::~TestHttpsServer() {
  // The accept loop never runs out of work by itself, so joining without this stop would wait
  // forever.
  _impl->Stop();
  _thread.join();
}

// Gives host, port and address separated by colons, the form curl takes for fixed name lookups, so
// that the host name leads to this server without DNS.
std::string TestHttpsServer::ResolveEntry(std::string_view host) const {
  return std::string(host) + ":" + std::to_string(_port) + ":127.0.0.1";
}

}  // namespace vowline::testing
