/*
 * Holds the state that remote notification adapters share and turns the host's calls into hooks
 * for a derived adapter. Authorized and Unauthorized record the new state before they call their
 * hook, and InitializeFinished sets its flag before it raises the event, so hooks and listeners
 * already see the updated value. The host component and the settings are kept as plain pointers
 * that this class does not delete, so both must outlive the adapter's use of them.
 */
#pragma once
// The contract of a remote notification adapter: push messages from a messaging service. It starts
// listening once notifications are authorised (Authorized) and stops on Unauthorized; channels map
// to whatever the service groups messages by.

#include <string>
#include <vector>

#include "marketing/notification/notification_types.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace vowline::marketing {

struct Settings;

class RemoteNotificationPlatformBase {
 public:
  RemoteNotificationPlatformBase(engine::Component& hostComponent, marketing::Settings& settings,
                                 bool isEnabled)
      : HostComponent(&hostComponent), Settings(&settings), IsEnabled(isEnabled) {}
  virtual ~RemoteNotificationPlatformBase() = default;
  RemoteNotificationPlatformBase(const RemoteNotificationPlatformBase&) = delete;
  RemoteNotificationPlatformBase& operator=(const RemoteNotificationPlatformBase&) = delete;

  bool IsInitialized = false;
  engine::Component* HostComponent;
  // The type is written with its namespace because this member has the same name as the struct and
  // hides it inside the class.
  marketing::Settings* Settings;
  bool IsEnabled;
  bool IsAuthorized = false;
  engine::Event<> OnInitializeFinished;

  void InitializeFinished() {
    IsInitialized = true;
    OnInitializeFinished.Raise();
  }
  void Authorized() {
    IsAuthorized = true;
    OnAuthorized();
  }
  void Unauthorized() {
    IsAuthorized = false;
    OnUnauthorized();
  }

  virtual const std::string& PlatformID() const { return _platformID; }
  virtual void PlatformID(std::string id) { _platformID = std::move(id); }
  virtual const std::string& AndroidCustomActivity() const { return _androidCustomActivity; }
  virtual void AndroidCustomActivity(std::string activity) { _androidCustomActivity = std::move(activity); }
  // The base only stores the flag; an adapter that must start or stop something on the switch has
  // to override this.
  virtual void OnIsEnabledChanged(bool isEnabled) { IsEnabled = isEnabled; }
  virtual void Initialize(bool dataSharable) = 0;
  virtual void DataSharableChanged(bool dataSharable) = 0;
  virtual void Shutdown() = 0;
  virtual void OnAuthorized() = 0;
  virtual void OnUnauthorized() = 0;
  virtual void SubscribeNotificationChannels(const std::vector<GameNotificationChannel>& channels) = 0;
  virtual void UnsubscribeNotificationChannels(const std::vector<std::string>& channelIds) = 0;

 private:
  std::string _platformID;
  std::string _androidCustomActivity;
};

}  // namespace vowline::marketing
