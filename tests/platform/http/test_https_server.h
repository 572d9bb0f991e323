#pragma once
// A real HTTPS server for tests of the platform's HTTPS client and of what stands on it: it listens on
// 127.0.0.1 on a port of the system's choosing, on a thread of its own, with a certificate made for
// the test by a certificate authority made for the test (nothing on disk but what a test writes).
//
//   TestAuthority authority("Test CA");
//   TestHttpsServer server(authority.Issue("localhost"), TestReply::Json(R"({"ok":true})"));
//   client options: caFile = a file holding authority.CertificatePem(),
//                   resolve = {server.ResolveEntry("localhost")}
//
// Every connection gets the same reply, whatever it asked for. The server stops when destroyed.

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace vowline::testing {

// A certificate and its private key, both PEM.
struct TestIdentity {
  std::string certificatePem;
  std::string privateKeyPem;
};

// A certificate authority made on the spot (an EC P-256 key and a self-signed certificate).
class TestAuthority {
 public:
  explicit TestAuthority(std::string_view commonName);
  ~TestAuthority();
  TestAuthority(const TestAuthority&) = delete;
  TestAuthority& operator=(const TestAuthority&) = delete;

  const std::string& CertificatePem() const { return _identity.certificatePem; }
  // A server certificate for `hostName`, signed by this authority, valid from an hour ago for a day.
  TestIdentity Issue(std::string_view hostName);

 private:
  struct Keys;
  std::unique_ptr<Keys> _keys;
  TestIdentity _identity;
  long _lastSerial = 1;
};

struct TestReply {
  enum class Mode {
    Whole,   // the status, headers and body at once
    Silent,  // reads the request and never answers
    Drip,    // announces the body's length and sends it one byte a second
    Stream   // `streamBytes` of body in 64 KiB pieces, until done or the client stops reading
  };
  Mode mode = Mode::Whole;
  unsigned status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::size_t streamBytes = 0;
  // Stream: announce the length (Content-Length) or send it chunked without one.
  bool announceLength = true;

  static TestReply Json(std::string body, unsigned status = 200);
};

class TestHttpsServer {
 public:
  TestHttpsServer(TestIdentity identity, TestReply reply);
  ~TestHttpsServer();
  TestHttpsServer(const TestHttpsServer&) = delete;
  TestHttpsServer& operator=(const TestHttpsServer&) = delete;

  unsigned short Port() const { return _port; }
  // "host:port:127.0.0.1", the entry that points `host` at this server.
  std::string ResolveEntry(std::string_view host) const;
  // Connections accepted so far.
  int Connections() const { return _connections.load(); }
  // Requests read in full so far.
  int Requests() const { return _requests.load(); }

  class Impl;

 private:
  std::atomic<int> _connections{0};
  std::atomic<int> _requests{0};
  std::unique_ptr<Impl> _impl;
  unsigned short _port = 0;
  std::thread _thread;
};

}  // namespace vowline::testing
