#pragma once
// "vowline-tool notifications": the pending-notifications file and the device's notification list.
//
//   notifications print FILE          a "notifications.bin" as JSON
//   notifications write JSON FILE     a JSON text (as print gives it) into a "notifications.bin"
//   notifications list [--data DIR]   what the device has scheduled and shown
//   notifications open ID [--data DIR]  mark one as the notification whose tap opens the next start

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>

namespace vowline::app {

struct NotificationsCommandIo {
  std::ostream& out;
  std::ostream& err;
  std::filesystem::path defaultDataDir;
};

// Exit status: 0 done, 1 a file was missing or refused, 2 the command was used wrongly.
int RunNotificationsCommand(std::span<const std::string> args, NotificationsCommandIo& io);
int NotificationsCommand(std::span<const std::string> args);

}  // namespace vowline::app
