#pragma once
// The AppsFlyer attribution client: started with the application's keys, it reports custom events
// and delivers the install's conversion data (and app-open attribution) to a receiver object of the
// scene: the client calls the four operations of the AppsflyerCallbackReceiver component on that
// object, on the main thread. Callback texts are JSON objects; CallbackStringToDictionary reads them.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace vowline::engine {
class Object;
}

namespace vowline::services::appsflyer {

// Implemented by the component that takes the client's callbacks; the client finds it on the
// receiver object.
class AppsflyerCallbackReceiver {
 public:
  virtual ~AppsflyerCallbackReceiver() = default;
  virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void onConversionDataFail(const std::string& error) = 0;
  virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

// A callback value: null, a boolean, a number or a text; nested lists and objects as their JSON text.
using AppsflyerValue = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string>;
using AppsflyerDictionary = std::map<std::string, AppsflyerValue, std::less<>>;
using AppsflyerEventValues = std::map<std::string, std::string, std::less<>>;

class AppsflyerClient {
 public:
  virtual ~AppsflyerClient() = default;

  // `callbackObject` is the scene object whose AppsflyerCallbackReceiver hears the start's callbacks.
  virtual void InitSDK(std::string_view devKey, std::string_view appId, engine::Object* callbackObject) = 0;
  virtual void SetIsDebug(bool isDebug) = 0;
  virtual void StartSDK() = 0;
  virtual void AnonymizeUser(bool anonymize) = 0;
  virtual void SetCustomerUserId(std::string_view userId) = 0;
  virtual void SendEvent(std::string_view eventName, const AppsflyerEventValues& eventValues) = 0;
  // The client's own id of this installation.
  virtual std::string GetAppsFlyerId() = 0;
  // Delivers the conversion data again, later, to the receiver on the scene object named `objectName`.
  virtual void GetConversionData(std::string_view objectName) = 0;

  // The members of a callback text's JSON object; empty when the text is not one.
  static AppsflyerDictionary CallbackStringToDictionary(std::string_view text);
};

}  // namespace vowline::services::appsflyer
