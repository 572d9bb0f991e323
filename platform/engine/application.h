#pragma once
// Facts about the running application and the few things it can do outside the game: its data
// folder, identity, platform, frame-rate and shadow settings, network reachability, opening a web
// address and quitting. The composition root configures it once at start; backends plug in how a
// web address is opened.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vowline::engine {

enum class RuntimePlatform { Desktop, Android, IPhone };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class ShadowQuality { Disable, HardOnly, All };

class Application {
 public:
  static constexpr std::string_view productName = "Vowline";
  static std::string_view version();

  static const std::filesystem::path& persistentDataPath();
  // Creates the folder when missing; logs and keeps the old one when it cannot.
  static bool SetPersistentDataPath(const std::filesystem::path& path);
  // $XDG_DATA_HOME/Vowline, else ~/.local/share/Vowline, else ./VowlineData.
  static std::filesystem::path DefaultPersistentDataPath();

  static RuntimePlatform platform() { return _platform; }
  static void SetPlatform(RuntimePlatform platform) { _platform = platform; }
  static bool isMobilePlatform() { return _platform != RuntimePlatform::Desktop; }

  // -1 means "as fast as the backend allows".
  static int targetFrameRate() { return _targetFrameRate; }
  static void SetTargetFrameRate(int fps);
  static ShadowQuality shadowQuality() { return _shadowQuality; }
  static void SetShadowQuality(ShadowQuality quality) { _shadowQuality = quality; }

  static NetworkReachability internetReachability() { return _reachability; }
  static void SetInternetReachability(NetworkReachability r) { _reachability = r; }

  // Opens an http or https address with the backend's opener. Anything else (file:, javascript:,
  // custom schemes, addresses with spaces or control characters) is refused with a warning.
  static bool OpenURL(std::string_view url);
  static bool IsOpenableUrl(std::string_view url);
  using UrlOpener = std::function<void(const std::string&)>;
  static void SetUrlOpener(UrlOpener opener);

  static void Quit() { _quitRequested = true; }
  static bool quitRequested() { return _quitRequested; }
  static void ResetForTests();

 private:
  static inline RuntimePlatform _platform = RuntimePlatform::Desktop;
  static inline int _targetFrameRate = -1;
  static inline ShadowQuality _shadowQuality = ShadowQuality::All;
  static inline NetworkReachability _reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  static inline bool _quitRequested = false;
};

}  // namespace vowline::engine
