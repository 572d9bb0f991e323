/*
 * Keeps process-wide settings behind static functions, with no Application object needed. The data
 * folder is chosen lazily: the first read of an empty path falls back to the environment-based
 * default and creates it. Opening an address first passes the IsOpenableUrl check, then goes to
 * the installed opener, or just to the log when there is none.
 */
#include "platform/engine/application.h"

#include <cctype>
#include <cstdlib>
#include <system_error>

#include "platform/engine/log.h"

#ifndef VOWLINE_VERSION
#define VOWLINE_VERSION "0.0.0"
#endif

namespace vowline::engine {
namespace {

// A function-local static is built on first use, so other static initialisers can call this
// without depending on initialisation order.
std::filesystem::path& DataPath() {
  static std::filesystem::path path;
  return path;
}

Application::UrlOpener& Opener() {
  static Application::UrlOpener opener;
  return opener;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::string_view Application::version() { return VOWLINE_VERSION; }

std::filesystem::path Application::DefaultPersistentDataPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / productName;
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / productName;
  }
  return std::filesystem::current_path() / "VowlineData";
}

const std::filesystem::path& Application::persistentDataPath() {
  // If the default folder cannot be used the path stays empty, and the next call tries again.
  if (DataPath().empty()) SetPersistentDataPath(DefaultPersistentDataPath());
  return DataPath();
}

bool Application::SetPersistentDataPath(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec || !std::filesystem::is_directory(path, ec)) {
    Log::Error("Cannot use data folder " + path.string() + ": " + ec.message());
    return false;
  }
  // Stored as absolute so that a later change of working directory does not move the folder.
  DataPath() = std::filesystem::absolute(path, ec);
  if (ec) DataPath() = path;
  return true;
}

void Application::SetTargetFrameRate(int fps) { _targetFrameRate = fps <= 0 ? -1 : fps; }

bool Application::IsOpenableUrl(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  if (rest.empty() || rest.front() == '/') return false;
  for (char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    // The unsigned cast matters here: bytes of 0x80 and above would be negative as a signed char
    // and fail as control characters.
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool Application::OpenURL(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("Refusing to open an address that is not http or https: " + std::string(url.substr(0, 200)));
    return false;
  }
  if (Opener()) {
    Opener()(std::string(url));
  } else {
    Log::Info("Open URL: " + std::string(url));
  }
  return true;
}

void Application::SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

// The data path is not reset, so it carries over from one test to the next.
void Application::ResetForTests() {
  _platform = RuntimePlatform::Desktop;
  _targetFrameRate = -1;
  _shadowQuality = ShadowQuality::All;
  _reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  _quitRequested = false;
  Opener() = {};
}

}  // namespace vowline::engine
