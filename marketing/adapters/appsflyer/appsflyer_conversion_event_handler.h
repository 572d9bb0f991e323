#pragma once
// The scene component through which the AppsFlyer client delivers its callbacks: the client calls its
// four operations (named as the client names them) on the main thread, and each raises the event of
// the same name for whoever listens (the attribution adapter).

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/services/appsflyer/appsflyer_client.h"

namespace vowline::marketing {

class AppsflyerConversionEventHandler : public engine::Component,
                                        public services::appsflyer::AppsflyerCallbackReceiver {
 public:
  // The receiver object's name, by which the client is asked to deliver the conversion data again.
  static constexpr const char* kObjectName = "AppsflyerConversionEventHandler";

  engine::Event<const std::string&> OnConversionDataSuccess;
  engine::Event<const std::string&> OnConversionDataFail;
  engine::Event<const std::string&> OnAppOpenAttribution;
  engine::Event<const std::string&> OnAppOpenAttributionFailure;

  void onConversionDataSuccess(const std::string& conversionData) override {
    OnConversionDataSuccess.Raise(conversionData);
  }
  void onConversionDataFail(const std::string& error) override { OnConversionDataFail.Raise(error); }
  void onAppOpenAttribution(const std::string& attributionData) override {
    OnAppOpenAttribution.Raise(attributionData);
  }
  void onAppOpenAttributionFailure(const std::string& error) override {
    OnAppOpenAttributionFailure.Raise(error);
  }
};

}  // namespace vowline::marketing
