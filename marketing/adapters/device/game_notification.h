/*
 * Lets the adapter build, schedule, cancel and receive notifications through two interfaces. A
 * notification gathers most of its fields in a device record until the platform hands that record
 * to the service; the id and the scheduled mark then flow back into the same object. Delivered
 * records are wrapped in the same class, so both directions read alike. The platform only borrows
 * the service, which must outlive it.
 */
#pragma once
// The device layer under the local adapter: one notification (IGameNotification, implemented by
// AndroidGameNotification over a device record) and the device's notification service as the
// adapter uses it (IGameNotificationsPlatform, implemented by AndroidNotificationsPlatform).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/event.h"
#include "platform/notifications/local_notification_service.h"
#include "utilities/date_time.h"

namespace vowline::marketing {

class IGameNotification {
 public:
  // CreateNotification returns notifications owned through this interface, so deleting one has to
  // reach the concrete destructor.
  virtual ~IGameNotification() = default;
  virtual std::optional<std::int32_t> Id() const = 0;
  virtual void Id(std::optional<std::int32_t> value) = 0;
  virtual std::optional<std::string> Title() const = 0;
  virtual void Title(std::string value) = 0;
  virtual std::optional<std::string> Body() const = 0;
  virtual void Body(std::string value) = 0;
  virtual std::optional<std::string> Subtitle() const = 0;
  virtual void Subtitle(std::string value) = 0;
  virtual std::optional<std::string> Data() const = 0;
  virtual void Data(std::string value) = 0;
  virtual std::optional<std::string> Group() const = 0;
  virtual void Group(std::string value) = 0;
  virtual std::optional<std::int32_t> BadgeNumber() const = 0;
  virtual void BadgeNumber(std::optional<std::int32_t> value) = 0;
  virtual bool ShouldAutoCancel() const = 0;
  virtual void ShouldAutoCancel(bool value) = 0;
  virtual std::optional<utilities::DateTime> DeliveryTime() const = 0;
  virtual void DeliveryTime(std::optional<utilities::DateTime> value) = 0;
  // There is no setter here: the platform sets the mark on the concrete object after the service
  // call, so code holding only the interface can't change it.
  virtual bool Scheduled() const = 0;
  virtual std::optional<std::string> SmallIcon() const = 0;
  virtual void SmallIcon(std::string value) = 0;
  virtual std::optional<std::string> LargeIcon() const = 0;
  virtual void LargeIcon(std::string value) = 0;
  virtual int Priority() const = 0;
  virtual void Priority(int value) = 0;
  virtual bool Delayed() const = 0;
  virtual void Delayed(bool value) = 0;
};

class AndroidGameNotification : public IGameNotification {
 public:
  AndroidGameNotification() = default;
  // From a delivered device notification: its record, id and channel.
  AndroidGameNotification(const notifications::NotificationRecord& record, int id, std::string channel)
      : _record(record), _id(id), DeliveredChannel(std::move(channel)) {}

  std::optional<std::int32_t> Id() const override { return _id; }
  void Id(std::optional<std::int32_t> value) override { _id = value; }
  std::optional<std::string> Title() const override { return _record.title; }
  void Title(std::string value) override { _record.title = std::move(value); }
  std::optional<std::string> Body() const override { return _record.text; }
  void Body(std::string value) override { _record.text = std::move(value); }
  std::optional<std::string> Subtitle() const override { return std::nullopt; }
  // The value is dropped without an error. A subtitle reads back as none, which the serializer
  // saves as an empty string.
  void Subtitle(std::string) override {}
  std::optional<std::string> Data() const override { return _record.intentData; }
  void Data(std::string value) override { _record.intentData = std::move(value); }
  // Group and DeliveredChannel are one value, so setting the group before scheduling chooses the
  // channel the service is given. It is never none, though it may be empty.
  std::optional<std::string> Group() const override { return DeliveredChannel; }
  void Group(std::string value) override { DeliveredChannel = std::move(value); }
  std::optional<std::int32_t> BadgeNumber() const override {
    // In the record -1 stands for no badge: setting none stores -1, and setting -1 also reads back
    // as none, while 0 stays a real badge number.
    return _record.number == -1 ? std::nullopt : std::optional<std::int32_t>(_record.number);
  }
  void BadgeNumber(std::optional<std::int32_t> value) override { _record.number = value.value_or(-1); }
  bool ShouldAutoCancel() const override { return _record.autoCancel; }
  void ShouldAutoCancel(bool value) override { _record.autoCancel = value; }
  // Always a value; the default date when never set.
  std::optional<utilities::DateTime> DeliveryTime() const override {
    return utilities::DateTime(_record.fireTimeTicks, utilities::DateTimeKind::Local);
  }
  // None is refused (the device needs a fire time): an argument error naming "value".
  void DeliveryTime(std::optional<utilities::DateTime> value) override;
  bool Scheduled() const override { return _scheduled; }
  std::optional<std::string> SmallIcon() const override { return _record.smallIcon; }
  void SmallIcon(std::string value) override { _record.smallIcon = std::move(value); }
  std::optional<std::string> LargeIcon() const override { return _record.largeIcon; }
  void LargeIcon(std::string value) override { _record.largeIcon = std::move(value); }
  int Priority() const override { return _priority; }
  void Priority(int value) override { _priority = value; }
  bool Delayed() const override { return _delayed; }
  void Delayed(bool value) override { _delayed = value; }

  const notifications::NotificationRecord& Record() const { return _record; }
  // Nothing in this class clears the mark again, and it isn't saved, so a notification restored
  // from the file reports false until it is scheduled.
  void MarkScheduled() { _scheduled = true; }

 private:
  notifications::NotificationRecord _record;
  std::optional<std::int32_t> _id;

 public:
  // Declared after _record and _id so that the constructor's initializer list follows the order in
  // which the members are really initialized.
  std::string DeliveredChannel;

 private:
  bool _scheduled = false;
  // Priority and the delayed mark lie outside the record, so ScheduleNotification doesn't pass
  // them to the service. A notification built from a delivered record therefore reports 0 and
  // false, whatever was set before it was sent.
  int _priority = 0;
  bool _delayed = false;
};

class IGameNotificationsPlatform {
 public:
  virtual ~IGameNotificationsPlatform() = default;
  engine::Event<IGameNotification&> NotificationReceived;
  virtual std::unique_ptr<IGameNotification> CreateNotification() = 0;
  // Borrows the pointer for the call and may write an id into the notification, so an id that was
  // none should be read only afterwards.
  virtual void ScheduleNotification(IGameNotification* gameNotification) = 0;
  // Cancelling acts on a notification still scheduled, dismissing on one already displayed;
  // covering both states of an id takes both calls.
  virtual void CancelNotification(int notificationId) = 0;
  virtual void DismissNotification(int notificationId) = 0;
  virtual void CancelAllScheduledNotifications() = 0;
  virtual void DismissAllDisplayedNotifications() = 0;
  virtual std::unique_ptr<IGameNotification> GetLastNotification() = 0;
  virtual void OnForeground() = 0;
  virtual void OnBackground() = 0;
  virtual void OpenNotificationSettings() = 0;
};

class AndroidNotificationsPlatform : public IGameNotificationsPlatform {
 public:
  explicit AndroidNotificationsPlatform(notifications::LocalNotificationService& service);
  ~AndroidNotificationsPlatform() override;
  // A copy would hold the same event token while the handler still pointed at the first object,
  // and both destructors would unsubscribe it.
  AndroidNotificationsPlatform(const AndroidNotificationsPlatform&) = delete;
  AndroidNotificationsPlatform& operator=(const AndroidNotificationsPlatform&) = delete;

  // Read at the moment CreateNotification runs, so a change reaches only notifications created
  // later; those already made keep their channel.
  std::string DefaultChannelId;

  std::unique_ptr<IGameNotification> CreateNotification() override;
  // Throws std::invalid_argument for none and std::logic_error for a foreign kind of notification.
  void ScheduleNotification(IGameNotification* gameNotification) override;
  void CancelNotification(int notificationId) override {
    _service->CancelScheduledNotification(notificationId);
  }
  void DismissNotification(int notificationId) override {
    _service->CancelDisplayedNotification(notificationId);
  }
  void CancelAllScheduledNotifications() override { _service->CancelAllScheduledNotifications(); }
  void DismissAllDisplayedNotifications() override { _service->CancelAllDisplayedNotifications(); }
  std::unique_ptr<IGameNotification> GetLastNotification() override;
  void OnForeground() override {}
  void OnBackground() override {}
  void OpenNotificationSettings() override { _service->OpenNotificationSettings(); }
  // Can be called repeatedly, and the destructor calls it too. It only stops NotificationReceived;
  // the other methods still reach the service afterwards.
  void Dispose();

  notifications::LocalNotificationService& Service() { return *_service; }

 private:
  // Not owned. The service must still exist when the destructor runs, because Dispose unsubscribes
  // through this pointer.
  notifications::LocalNotificationService* _service;
  engine::EventToken _received{};
  bool _subscribed = false;
};

}  // namespace vowline::marketing
