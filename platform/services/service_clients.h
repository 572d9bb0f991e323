#pragma once
// The vendor clients the marketing layer's adapters talk to, one interface each, handed out by
// whoever provides them (the sandbox, SandboxServices; a vendor's own library would be one more
// provider). A null member: that client is not available, and its adapters cannot be used; except
// `http`, where null means the platform's own HTTPS client (the sandbox puts its consent service
// stand-in there).

#include "platform/http/http_client.h"
#include "platform/services/applovin_max/max_client.h"
#include "platform/services/appsflyer/appsflyer_client.h"
#include "platform/services/facebook/facebook_client.h"
#include "platform/services/firebase/firebase_analytics.h"
#include "platform/services/firebase/firebase_app.h"
#include "platform/services/firebase/firebase_messaging.h"
#include "platform/services/firebase/firebase_remote_config.h"
#include "platform/services/gameanalytics/game_analytics_client.h"
#include "platform/services/review/review_client.h"

namespace vowline::services {

struct ServiceClients {
  applovin::MaxClient* applovinMax = nullptr;
  firebase::FirebaseApp* firebase = nullptr;
  firebase::FirebaseAnalytics* firebaseAnalytics = nullptr;
  firebase::FirebaseRemoteConfig* firebaseRemoteConfig = nullptr;
  firebase::FirebaseMessaging* firebaseMessaging = nullptr;
  facebook::FacebookClient* facebook = nullptr;
  gameanalytics::GameAnalyticsClient* gameAnalytics = nullptr;
  appsflyer::AppsflyerClient* appsflyer = nullptr;
  review::ReviewClient* review = nullptr;
  http::HttpClient* http = nullptr;
};

}  // namespace vowline::services
