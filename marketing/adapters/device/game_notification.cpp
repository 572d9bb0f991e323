/*
 * Carries notifications between the adapter and the device service. Outgoing ones start in
 * CreateNotification, are filled in by the caller and leave through ScheduleNotification;
 * delivered ones arrive through the service's event, are wrapped and raised again as
 * NotificationReceived. The subscription made in the constructor captures this object's address,
 * so Dispose must end it before the object is gone.
 */
#include "marketing/adapters/device/game_notification.h"

#include <stdexcept>

namespace vowline::marketing {

void AndroidGameNotification::DeliveryTime(std::optional<utilities::DateTime> value) {
  if (!value) throw std::invalid_argument("value");
  // Only the ticks are kept and the getter labels them Local, so a UTC value would come back as
  // the same clock reading in local time.
  _record.fireTimeTicks = value->Ticks();
}

AndroidNotificationsPlatform::AndroidNotificationsPlatform(notifications::LocalNotificationService& service)
    : _service(&service) {
  _received = _service->OnNotificationReceived.Subscribe(
      [this](int id, const std::string& channel, const notifications::NotificationRecord& record) {
        // The wrapper lives on the stack, so handlers may use the reference only during the call.
        AndroidGameNotification delivered(record, id, channel);
        NotificationReceived.Raise(delivered);
      });
  _subscribed = true;
}

AndroidNotificationsPlatform::~AndroidNotificationsPlatform() { Dispose(); }

void AndroidNotificationsPlatform::Dispose() {
  if (!_subscribed) return;
  _service->OnNotificationReceived.Unsubscribe(_received);
  _subscribed = false;
}

std::unique_ptr<IGameNotification> AndroidNotificationsPlatform::CreateNotification() {
  auto notification = std::make_unique<AndroidGameNotification>();
  notification->Group(DefaultChannelId);
  return notification;
}

void AndroidNotificationsPlatform::ScheduleNotification(IGameNotification* gameNotification) {
  if (gameNotification == nullptr) throw std::invalid_argument("gameNotification");
  auto* notification = dynamic_cast<AndroidGameNotification*>(gameNotification);
  if (notification == nullptr)
    throw std::logic_error("Notification provided to ScheduleNotification isn't an AndroidGameNotification.");
  if (!notification->Id()) {
    // The service picks the id, which is written back so the caller can cancel or dismiss by it;
    // an id of 0 counts as set.
    notification->Id(_service->SendNotification(notification->Record(), notification->DeliveredChannel));
  } else {
    _service->SendNotification(notification->Record(), notification->DeliveredChannel, *notification->Id());
  }
  notification->MarkScheduled();
}

std::unique_ptr<IGameNotification> AndroidNotificationsPlatform::GetLastNotification() {
  const auto& opened = _service->GetLastNotificationIntent();
  if (!opened) return nullptr;
  return std::make_unique<AndroidGameNotification>(opened->record, opened->id, opened->channel);
}

}  // namespace vowline::marketing
