/*
 * Keeps the notification lists in memory and mirrors them to one JSON file. Load fills the members
 * once, in the constructor; after that the methods that change channels or notifications edit the
 * vectors and call Save, which rewrites the whole file. Deliver moves due entries from scheduled
 * to displayed and then tells the listeners. MarkOpening works on the file alone, without a
 * service object, and leaves a mark that the next Load consumes.
 */
#include "platform/notifications/local_notification_service.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/file_util.h"
#include "platform/engine/log.h"

namespace vowline::notifications {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// The nested record is flattened beside id and channel. The key names must match those
// NotificationFromJson reads: a renamed optional key would silently come back as its default.
Json ToJson(const DeviceNotification& n) {
  return Json{{"id", n.id},
              {"channel", n.channel},
              {"title", n.record.title},
              {"text", n.record.text},
              {"smallIcon", n.record.smallIcon},
              {"largeIcon", n.record.largeIcon},
              {"fireTimeTicks", n.record.fireTimeTicks},
              {"number", n.record.number},
              {"autoCancel", n.record.autoCancel},
              {"intentData", n.record.intentData}};
}

// Only id and fireTimeTicks are required, and at() throws when one is missing. The other keys fall
// back to the same defaults as the structs, though a value of the wrong type still throws.
DeviceNotification NotificationFromJson(const Json& j) {
  DeviceNotification n;
  n.id = j.at("id").get<int>();
  n.channel = j.value("channel", "");
  n.record.title = j.value("title", "");
  n.record.text = j.value("text", "");
  n.record.smallIcon = j.value("smallIcon", "");
  n.record.largeIcon = j.value("largeIcon", "");
  n.record.fireTimeTicks = j.at("fireTimeTicks").get<std::int64_t>();
  n.record.number = j.value("number", -1);
  n.record.autoCancel = j.value("autoCancel", true);
  n.record.intentData = j.value("intentData", "");
  return n;
}

Json ToJson(const Channel& c) {
  Json j{{"id", c.id},
         {"name", c.name},
         {"description", c.description},
         {"importance", c.importance},
         {"canBypassDnd", c.canBypassDnd},
         {"canShowBadge", c.canShowBadge},
         {"enableLights", c.enableLights},
         {"enableVibration", c.enableVibration},
         {"lockScreenVisibility", c.lockScreenVisibility}};
  // Written only when set, so a missing key reads back as no pattern, while an empty pattern is
  // stored as [] and stays distinct from it.
  if (c.vibrationPattern) j["vibrationPattern"] = *c.vibrationPattern;
  return j;
}

Channel ChannelFromJson(const Json& j) {
  Channel c;
  c.id = j.at("id").get<std::string>();
  c.name = j.value("name", "");
  c.description = j.value("description", "");
  c.importance = j.value("importance", 4);
  c.canBypassDnd = j.value("canBypassDnd", false);
  c.canShowBadge = j.value("canShowBadge", true);
  c.enableLights = j.value("enableLights", false);
  c.enableVibration = j.value("enableVibration", true);
  c.lockScreenVisibility = j.value("lockScreenVisibility", 1);
  if (j.contains("vibrationPattern"))
    c.vibrationPattern = j.at("vibrationPattern").get<std::vector<std::int64_t>>();
  return c;
}

// The file's contents as one value. The opening mark lives only here and in the file; the service
// keeps the opened notification itself instead.
struct DeviceState {
  std::vector<Channel> channels;
  std::vector<DeviceNotification> scheduled, displayed;
  std::optional<int> opening;
  int nextId = 1;
};

// Throws on anything that is not a file this service wrote.
DeviceState Parse(const std::string& text) {
  const Json j = Json::parse(text);
  DeviceState state;
  for (const Json& c : j.at("channels")) state.channels.push_back(ChannelFromJson(c));
  for (const Json& n : j.at("scheduled")) state.scheduled.push_back(NotificationFromJson(n));
  for (const Json& n : j.at("displayed")) state.displayed.push_back(NotificationFromJson(n));
  // Dump writes null when there is no mark, so null and a missing key both mean none.
  if (j.contains("opensNextStart") && !j.at("opensNextStart").is_null())
    state.opening = j.at("opensNextStart").get<int>();
  // Ids handed out start at 1, so a stored 0 or -5 is raised to 1.
  state.nextId = std::max(1, j.value("nextId", 1));
  return state;
}

std::string Dump(const DeviceState& state) {
  Json j{{"nextId", state.nextId},
         {"channels", Json::array()},
         {"scheduled", Json::array()},
         {"displayed", Json::array()}};
  for (const Channel& c : state.channels) j["channels"].push_back(ToJson(c));
  for (const DeviceNotification& n : state.scheduled) j["scheduled"].push_back(ToJson(n));
  for (const DeviceNotification& n : state.displayed) j["displayed"].push_back(ToJson(n));
  j["opensNextStart"] = state.opening ? Json(*state.opening) : Json(nullptr);
  return j.dump(2) + "\n";
}

// None means the file could not be opened. An empty file gives empty text, which Parse then
// rejects as damaged.
std::optional<std::string> ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::optional<fs::path> MoveFileAside(const fs::path& file) {
  std::error_code ec;
  // Tries suffixes 1 to 999. If "device-notifications.json.damaged-1" exists, the file becomes
  // "device-notifications.json.damaged-2". A failed rename ends the search at once instead of
  // trying further numbers.
  for (int n = 1; n < 1000; ++n) {
    fs::path aside = file;
    aside += ".damaged-" + std::to_string(n);
    if (fs::exists(aside, ec)) continue;
    fs::rename(file, aside, ec);
    if (ec) return std::nullopt;
    return aside;
  }
  return std::nullopt;
}

LocalNotificationService::LocalNotificationService(fs::path folder) : _file(std::move(folder) / kFileName) {
  Load();
}

void LocalNotificationService::Load() {
  std::error_code ec;
  if (!fs::exists(_file, ec)) return;
  const std::optional<std::string> text = ReadWhole(_file);
  // Parsed into a local first, so an exception halfway through leaves the members at their empty
  // defaults rather than partly filled.
  DeviceState state;
  try {
    // Throwing here sends an unreadable file down the same path as a malformed one.
    if (!text) throw std::runtime_error("unreadable");
    state = Parse(*text);
  } catch (const std::exception& error) {
    const std::optional<fs::path> aside = MoveFileAside(_file);
    engine::Log::Warning(
        "Device notifications: " + _file.filename().string() + " is damaged (" + error.what() + "); " +
        (aside ? "moved it aside as " + aside->filename().string() : std::string("left it")) +
        " and started with no notifications.");
    return;
  }
  _channels = std::move(state.channels);
  _scheduled = std::move(state.scheduled);
  _displayed = std::move(state.displayed);
  _nextId = state.nextId;
  if (state.opening) {
    // The tap opens the application and takes the notification off the device.
    for (auto* list : {&_scheduled, &_displayed}) {
      auto found = std::find_if(list->begin(), list->end(),
                                [&](const DeviceNotification& n) { return n.id == *state.opening; });
      if (found == list->end()) continue;
      // Copied before the erase, which invalidates the iterator.
      _opened = *found;
      list->erase(found);
      break;
    }
    // Save writes no mark, so the tap is reported by this start only. This happens even when no
    // notification had the marked id.
    Save();
  }
}

void LocalNotificationService::Save() {
  // The empty fourth field is the opening mark: any save by a running service clears a mark in the
  // file.
  DeviceState state{_channels, _scheduled, _displayed, std::nullopt, _nextId};
  std::string error;
  std::error_code ec;
  // The error code is not checked, because a folder that could not be made shows up as a failed
  // write just below, which is logged.
  fs::create_directories(_file.parent_path(), ec);
  if (!engine::WriteFileAtomically(_file, Dump(state), error))
    engine::Log::Warning("Device notifications: could not write " + _file.filename().string() + ": " + error);
}

void LocalNotificationService::RemoveById(std::vector<DeviceNotification>& list, int id) {
  std::erase_if(list, [id](const DeviceNotification& n) { return n.id == id; });
}

void LocalNotificationService::RegisterChannel(const Channel& channel) {
  auto found =
      std::find_if(_channels.begin(), _channels.end(), [&](const Channel& c) { return c.id == channel.id; });
  // Replacing in place keeps the channel's position in the list; a new one goes to the end.
  if (found != _channels.end()) {
    *found = channel;
  } else {
    _channels.push_back(channel);
  }
  Save();
}

void LocalNotificationService::DeleteChannel(const std::string& channelId) {
  std::erase_if(_channels, [&](const Channel& c) { return c.id == channelId; });
  Save();
}

// Looks for an id that neither list uses, starting at _nextId. With _nextId at 5 and ids 5 and 6
// taken, it returns 7 and leaves _nextId at 8. After INT32_MAX the count goes back to 1, which
// avoids signed overflow.
int LocalNotificationService::SendNotification(const NotificationRecord& record, const std::string& channel) {
  auto taken = [this](int id) {
    auto has = [id](const std::vector<DeviceNotification>& list) {
      return std::any_of(list.begin(), list.end(), [id](const DeviceNotification& n) { return n.id == id; });
    };
    return has(_scheduled) || has(_displayed);
  };
  while (taken(_nextId)) _nextId = _nextId == INT32_MAX ? 1 : _nextId + 1;
  const int id = _nextId;
  // Advanced before the call below, whose Save then stores the new counter; a restart therefore
  // continues after this id.
  _nextId = _nextId == INT32_MAX ? 1 : _nextId + 1;
  SendNotification(record, channel, id);
  return id;
}

void LocalNotificationService::SendNotification(const NotificationRecord& record, const std::string& channel,
                                                int id) {
  // Clearing the id from both lists first keeps it to one entry across them, which the cancel
  // methods and the opening lookup rely on.
  RemoveById(_scheduled, id);
  RemoveById(_displayed, id);
  _scheduled.push_back(DeviceNotification{id, channel, record});
  Save();
}

void LocalNotificationService::CancelScheduledNotification(int id) {
  RemoveById(_scheduled, id);
  Save();
}

void LocalNotificationService::CancelDisplayedNotification(int id) {
  RemoveById(_displayed, id);
  Save();
}

void LocalNotificationService::CancelAllScheduledNotifications() {
  _scheduled.clear();
  Save();
}

void LocalNotificationService::CancelAllDisplayedNotifications() {
  _displayed.clear();
  Save();
}

// Splits off the entries due by nowTicks, the exact tick included. With fire times 30, 10 and 20
// at tick 20, the displayed list gains 10 and then 20, and 30 stays scheduled.
void LocalNotificationService::Deliver(std::int64_t nowTicks) {
  std::vector<DeviceNotification> due;
  for (const DeviceNotification& n : _scheduled) {
    if (n.record.fireTimeTicks <= nowTicks) due.push_back(n);
  }
  // Called from the frame loop, so a frame with nothing due must not rewrite the file.
  if (due.empty()) return;
  std::erase_if(_scheduled,
                [nowTicks](const DeviceNotification& n) { return n.record.fireTimeTicks <= nowTicks; });
  // The stable sort keeps notifications with equal fire times in the order they were scheduled.
  std::stable_sort(due.begin(), due.end(), [](const DeviceNotification& a, const DeviceNotification& b) {
    return a.record.fireTimeTicks < b.record.fireTimeTicks;
  });
  for (const DeviceNotification& n : due) _displayed.push_back(n);
  Save();
  // Raised after the move and the save, so handlers find the notification already displayed. The
  // loop runs over the local copy, so a handler may schedule or cancel without invalidating it.
  for (const DeviceNotification& n : due) OnNotificationReceived.Raise(n.id, n.channel, n.record);
}

// Edits the file directly, so mark while no service is running on the folder: a live one keeps its
// own lists, and its next Save would overwrite the mark. Unlike Load, a damaged file is reported
// and left in place.
bool LocalNotificationService::MarkOpening(const fs::path& folder, int id, std::string& error) {
  const fs::path file = folder / kFileName;
  const std::optional<std::string> text = ReadWhole(file);
  if (!text) {
    error = "no " + std::string(kFileName) + " in that folder";
    return false;
  }
  DeviceState state;
  try {
    state = Parse(*text);
  } catch (const std::exception& e) {
    error = file.filename().string() + " is damaged (" + e.what() + ")";
    return false;
  }
  auto has = [id](const std::vector<DeviceNotification>& list) {
    return std::any_of(list.begin(), list.end(), [id](const DeviceNotification& n) { return n.id == id; });
  };
  if (!has(state.scheduled) && !has(state.displayed)) {
    error = "no notification with id " + std::to_string(id);
    return false;
  }
  // There is room for one mark, so a second call replaces the first.
  state.opening = id;
  return engine::WriteFileAtomically(file, Dump(state), error);
}

}  // namespace vowline::notifications
