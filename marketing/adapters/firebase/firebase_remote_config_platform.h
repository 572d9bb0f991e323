#pragma once
// The remote configuration adapter over the Firebase Remote Config client. Once the shared Firebase
// start is ready it gathers the fields of every definition class, registers their defaults with the
// service, writes the service's values into them, fetches fresh values (never from a cache),
// activates them and writes them again; from the moment the game has declared its loading finished
// it writes nothing more, and a fetch that ends after that moment is ignored.
//
// RemoteFetched is raised once a fetch attempt has ended, whatever its outcome; after a successful
// fetch only once its values are activated and written, so a listener of the fetched event reads
// the values the game will keep. A value that does not read as its field's type, or breaks its key's
// rule, leaves the field as it was with one error line naming the key.
//
// The client is the world's services::ServiceClients::firebaseRemoteConfig, found when the adapter is
// made; without one the start stops with a warning and the adapter never becomes ready.

#include <memory>
#include <vector>

#include "marketing/remoteconfig/remote_config_field.h"
#include "marketing/remoteconfig/remote_config_platform_base.h"

namespace vowline::services::firebase {
class FirebaseRemoteConfig;
class FirebaseAnalytics;
struct TaskResult;
}  // namespace vowline::services::firebase

namespace vowline::marketing {

class FirebaseRemoteConfigPlatform : public RemoteConfigPlatformBase {
 public:
  static constexpr const char* kTypeName = "vowline::marketing::FirebaseRemoteConfigPlatform";

  FirebaseRemoteConfigPlatform(engine::Component& hostComponent, marketing::Settings& settings);

  void Initialize(bool dataSharable) override;
  void DataSharableChanged(bool dataSharable) override;

  // Writes the service's current values into the fields, unless loading has completed.
  void SetValues();
  void DisplayData();
  void FetchDataAsync();
  void FetchComplete(const services::firebase::TaskResult& fetchTask);

  const std::vector<RemoteConfigField>& Fields() const { return _publicStaticFieldInfos; }

 private:
  void FirebaseSDKPostInitialize();

  services::firebase::FirebaseRemoteConfig* firebaseRemoteConfig = nullptr;
  services::firebase::FirebaseAnalytics* _analytics = nullptr;
  std::vector<RemoteConfigField> _publicStaticFieldInfos;
  // Continuations of the client's operations check it: they may end after the adapter is gone.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

void RegisterFirebaseRemoteConfigPlatform();

}  // namespace vowline::marketing
