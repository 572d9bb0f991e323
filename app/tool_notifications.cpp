/*
 * Converts notification files to and from JSON text and marks the device notification that opens
 * the next start. There are two kinds of file: print and write work on the encoded pending file
 * named on the command line, while list and open work on the device's own store in a data folder.
 * RunNotificationsCommand does all the work on the streams and default folder it is handed, and
 * NotificationsCommand supplies the process's own. Wrong usage returns 2; unreadable files,
 * refused content and exceptions return 1.
 */
#include "app/tool_notifications.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "marketing/adapters/device/pending_notifications_file.h"
#include "platform/engine/application.h"
#include "platform/engine/file_util.h"
#include "platform/notifications/local_notification_service.h"
#include "utilities/invariant_time.h"

namespace vowline::app {

// The command's own helpers; the tool's other commands have helpers of the same names.
namespace notifications_tool {
namespace {

using Json = nlohmann::ordered_json;
namespace qp = utilities::invariant_time;

constexpr int kOk = 0;
constexpr int kProblems = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText = R"(Usage: vowline-tool notifications <print|write|list|open> ...

  print FILE            Print a pending-notifications file (notifications.bin) as JSON.
  write JSON FILE       Write the JSON text in JSON (as print gives it) into FILE, atomically.
                        Each record needs "deliveryTicks" or "deliveryTime" ("yyyy-MM-dd HH:mm:ss",
                        local time); "id" and "badge" may be null.
  list [--data DIR]     Print what the device has scheduled and shown in the data folder.
  open ID [--data DIR]  Mark the device's notification ID as the one whose tap opens the next start.

Exit status: 0 done, 1 a file was missing or refused, 2 the command was used wrongly.
)";

// Opens in binary mode so that the encoded bytes arrive unchanged on every platform. No value
// means the file could not be opened; an empty file gives an empty string.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Gives the delivery time twice, as text for the reader and as ticks for an exact way back.
// FromJson prefers the ticks, so editing only deliveryTime in printed JSON changes nothing until
// deliveryTicks is removed.
Json ToJson(const marketing::StoredNotification& n) {
  return Json{{"id", n.id ? Json(*n.id) : Json(nullptr)},
              {"title", n.title},
              {"body", n.body},
              {"subtitle", n.subtitle},
              {"group", n.group},
              {"data", n.data},
              {"badge", n.badge ? Json(*n.badge) : Json(nullptr)},
              {"deliveryTime", qp::FormatInvariant(n.deliveryTicks)},
              {"deliveryTicks", n.deliveryTicks},
              {"priority", n.priority},
              {"delayed", n.delayed}};
}

// Throws with a message naming the record on anything that is not a record.
marketing::StoredNotification FromJson(const Json& j, std::size_t index) {
  // Counts from zero, so the first record of the list is "record 0".
  const std::string at = "record " + std::to_string(index) + ": ";
  if (!j.is_object()) throw std::runtime_error(at + "not an object");
  marketing::StoredNotification n;
  // A missing id and a null one mean the same: the field stays unset. The badge below follows this
  // rule too.
  if (j.contains("id") && !j["id"].is_null()) n.id = j["id"].get<std::int32_t>();
  // The default covers a missing key only. A key that is present with an unsuitable type, null
  // included, makes value() throw, and the caller refuses the whole input.
  n.title = j.value("title", "");
  n.body = j.value("body", "");
  n.subtitle = j.value("subtitle", "");
  n.group = j.value("group", "");
  n.data = j.value("data", "");
  if (j.contains("badge") && !j["badge"].is_null()) n.badge = j["badge"].get<std::int32_t>();
  if (j.contains("deliveryTicks")) {
    n.deliveryTicks = j["deliveryTicks"].get<std::int64_t>();
    // Ticks given as a number bypass the date parser, so their range is checked here; 0 and
    // kMaxTicks themselves are accepted.
    if (n.deliveryTicks < 0 || n.deliveryTicks > utilities::DateTime::kMaxTicks)
      throw std::runtime_error(at + "deliveryTicks outside the calendar");
  } else if (j.contains("deliveryTime")) {
    const std::optional<std::int64_t> ticks = qp::ParseInvariant(j["deliveryTime"].get<std::string>());
    if (!ticks) throw std::runtime_error(at + "deliveryTime is not \"yyyy-MM-dd HH:mm:ss\"");
    n.deliveryTicks = *ticks;
  } else {
    throw std::runtime_error(at + "no deliveryTicks or deliveryTime");
  }
  n.priority = j.value("priority", 0);
  n.delayed = j.value("delayed", false);
  return n;
}

Json DeviceJson(const notifications::DeviceNotification& n) {
  return Json{{"id", n.id},
              {"channel", n.channel},
              {"title", n.record.title},
              {"text", n.record.text},
              {"fireTime", qp::FormatInvariant(n.record.fireTimeTicks)},
              {"number", n.record.number},
              {"intentData", n.record.intentData}};
}

// Takes "--data DIR" out of `args`; false when it is given without a folder.
bool TakeDataDir(std::vector<std::string>& args, std::filesystem::path& dir) {
  // Removes the first --data and its folder, so callers can check the number of remaining
  // arguments wherever the option stood. A second --data stays behind and fails that check.
  // Without the option, `dir` keeps the default the caller put in it.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--data") continue;
    if (i + 1 >= args.size()) return false;
    dir = args[i + 1];
    // The end is exclusive, so +2 covers the option and its folder: {"5", "--data", "d"} becomes
    // {"5"}.
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    return true;
  }
  return true;
}

int Usage(NotificationsCommandIo& io, const std::string& message) {
  io.err << "vowline-tool notifications: " << message
         << "\nTry 'vowline-tool notifications --help' for more information.\n";
  return kUsage;
}

}  // namespace
}  // namespace notifications_tool

int RunNotificationsCommand(std::span<const std::string> argSpan, NotificationsCommandIo& io) {
  using namespace notifications_tool;
  // A copy of its own, because the subcommand and --data are erased from it along the way.
  std::vector<std::string> args(argSpan.begin(), argSpan.end());
  if (args.empty()) return Usage(io, "a subcommand is needed");
  if (args[0] == "-h" || args[0] == "--help") {
    io.out << kUsageText;
    return kOk;
  }
  // Has to be a copy: after the erase below, a reference to args[0] would no longer name the
  // subcommand.
  const std::string sub = args[0];
  args.erase(args.begin());
  try {
    if (sub == "print") {
      if (args.size() != 1) return Usage(io, "print takes one FILE");
      const std::optional<std::string> bytes = ReadFile(args[0]);
      if (!bytes) {
        io.err << "vowline-tool notifications: cannot read " << args[0] << "\n";
        return kProblems;
      }
      std::string error;
      const auto records = marketing::DecodePendingNotifications(*bytes, error);
      if (!records) {
        io.err << "vowline-tool notifications: " << args[0] << " is damaged: " << error << "\n";
        return kProblems;
      }
      // The version is the file's first byte. Going through uint8_t keeps a byte such as 200 from
      // turning into -56 where char is signed, and the int makes it print as a number.
      Json out{{"version", static_cast<int>(static_cast<std::uint8_t>((*bytes)[0]))},
               {"notifications", Json::array()}};
      for (const auto& n : *records) out["notifications"].push_back(ToJson(n));
      io.out << out.dump(2) << "\n";
      return kOk;
    }
    if (sub == "write") {
      if (args.size() != 2) return Usage(io, "write takes JSON and FILE");
      const std::optional<std::string> text = ReadFile(args[0]);
      if (!text) {
        io.err << "vowline-tool notifications: cannot read " << args[0] << "\n";
        return kProblems;
      }
      std::vector<marketing::StoredNotification> records;
      // Has a handler of its own so that the message names the JSON file, which the outer handler
      // does not know.
      try {
        const Json j = Json::parse(*text);
        // Accepts a bare array as well as the object that print produces. The object's version is
        // not read, and at() throws when "notifications" is missing.
        const Json& list = j.is_array() ? j : j.at("notifications");
        if (!list.is_array()) throw std::runtime_error("\"notifications\" is not an array");
        // Every record is converted before anything is written, so one bad record leaves FILE as
        // it was.
        for (std::size_t i = 0; i < list.size(); ++i) records.push_back(FromJson(list[i], i));
      } catch (const std::exception& e) {
        io.err << "vowline-tool notifications: " << args[0] << ": " << e.what() << "\n";
        return kProblems;
      }
      std::string error;
      if (!engine::WriteFileAtomically(args[1], marketing::EncodePendingNotifications(records), error)) {
        io.err << "vowline-tool notifications: cannot write " << args[1] << ": " << error << "\n";
        return kProblems;
      }
      io.out << "Wrote " << records.size() << " notification(s) to " << args[1] << ".\n";
      return kOk;
    }
    if (sub == "list" || sub == "open") {
      // The default folder holds unless TakeDataDir replaces it; both subcommands share this step
      // before they count their arguments.
      std::filesystem::path dir = io.defaultDataDir;
      if (!TakeDataDir(args, dir)) return Usage(io, "--data needs a folder");
      if (sub == "list") {
        if (!args.empty()) return Usage(io, "list takes no arguments besides --data");
        const std::filesystem::path file = dir / notifications::LocalNotificationService::kFileName;
        const std::optional<std::string> text = ReadFile(file);
        if (!text) {
          io.err << "vowline-tool notifications: no device notifications in " << dir.string() << "\n";
          return kProblems;
        }
        // A parse error here is left to the outer handler, which reports it and returns 1.
        const Json j = Json::parse(*text);
        // "opensNextStart" is passed through as stored, and shows as null when the file has none.
        Json out{{"scheduled", Json::array()},
                 {"displayed", Json::array()},
                 {"opensNextStart", j.value("opensNextStart", Json(nullptr))}};
        for (const char* list : {"scheduled", "displayed"}) {
          // Both lists have to be present, even if empty: at() throws on a missing one, and
          // nothing is printed because the output is written after the loop.
          for (const Json& n : j.at(list)) {
            notifications::DeviceNotification d;
            // The id is the one required field of an entry; the others fall back to the defaults
            // given here.
            d.id = n.at("id").get<int>();
            d.channel = n.value("channel", "");
            d.record.title = n.value("title", "");
            d.record.text = n.value("text", "");
            d.record.fireTimeTicks = n.value("fireTimeTicks", std::int64_t{0});
            d.record.number = n.value("number", -1);
            d.record.intentData = n.value("intentData", "");
            out[list].push_back(DeviceJson(d));
          }
        }
        io.out << out.dump(2) << "\n";
        return kOk;
      }
      if (args.size() != 1) return Usage(io, "open takes one ID");
      int id = 0;
      try {
        std::size_t used = 0;
        id = std::stoi(args[0], &used);
        // stoi stops at the first character that does not fit, so "12ab" yields 12 with 2 of 4
        // characters used and is refused here. Text with no number and values too large for int
        // throw from stoi itself and end in the same usage error.
        if (used != args[0].size()) throw std::invalid_argument("id");
      } catch (const std::exception&) {
        return Usage(io, "ID must be a whole number");
      }
      std::string error;
      // The ID is only known to be a number at this point; a refusal by the service comes back in
      // `error` and counts as a problem, not as wrong usage.
      if (!notifications::LocalNotificationService::MarkOpening(dir, id, error)) {
        io.err << "vowline-tool notifications: " << error << "\n";
        return kProblems;
      }
      io.out << "Notification " << id << " opens the next start.\n";
      return kOk;
    }
  } catch (const std::exception& e) {
    io.err << "vowline-tool notifications: " << e.what() << "\n";
    return kProblems;
  }
  // Each known subcommand returns inside its own branch, so control arrives here only for an
  // unknown name.
  return Usage(io, "unknown subcommand '" + sub + "'");
}

int NotificationsCommand(std::span<const std::string> args) {
  using namespace notifications_tool;
  NotificationsCommandIo io{std::cout, std::cerr, engine::Application::DefaultPersistentDataPath()};
  return RunNotificationsCommand(args, io);
}

}  // namespace vowline::app
