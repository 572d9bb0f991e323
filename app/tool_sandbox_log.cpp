/*
 * Turns a log of one JSON object a line into aligned text rows, either once or again and again as
 * the log grows. Parse fills Options, RunSandboxLogCommand settles which file to read and drives a
 * LogReader, and the reader cuts the bytes into lines, checks each and prints it through Members
 * and Row. The reader keeps its byte offset, line number and unfinished line between calls, so one
 * reader must serve the whole run. A damaged line does not stop the reading; it is remembered and
 * decides the exit status at the end.
 */
#include "app/tool_sandbox_log.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/engine/application.h"
#include "platform/services/sandbox/sandbox_event_log.h"

namespace vowline::app {
// The command's own helpers; the tool's other commands have helpers of the same names.
namespace sandbox_log_tool {
namespace {

constexpr int kOk = 0;
constexpr int kProblems = 1;
constexpr int kUsage = 2;

constexpr const char* kSandboxLogUsage =
    R"(Usage: vowline-tool sandbox-log [--service NAME] [--follow] [--data DIR] [FILE]

Prints the service sandbox's event log as a table, one row a line of the log: the frame and game time
of the call, the service, the operation, and the call's arguments, followed by "->" and what the
service answered when the row is a result. The game writes the log (sandbox-events.jsonl in its data
folder) when it runs against the sandbox; every secret in it is already masked.

FILE is the log to read (default: sandbox-events.jsonl in the data folder).

Options:
  --service NAME      Only the rows of one service, in any letter case: applovinMax, firebase,
                      firebaseAnalytics, firebaseRemoteConfig, firebaseMessaging, facebook,
                      gameAnalytics, appsflyer, review (and sandbox, the session's start).
  --follow            Keep printing rows as the game appends them, until interrupted. A log that a
                      new session starts afresh is followed from its first line; a log that is not
                      there yet is waited for.
  --data DIR          The game's data folder (default: $XDG_DATA_HOME/Vowline or
                      ~/.local/share/Vowline).
  -h, --help          Print this help and exit.

A damaged line is reported on standard error as "vowline-tool: FILE:LINE: damaged line skipped:
<reason>" and the rows after it are still printed.

Exit status: 0 when every line was read; 1 when the file is missing or a line was damaged; 2 when
the command was used wrongly.
)";

struct Options {
  std::optional<std::string> service;
  std::optional<std::string> dataDir;
  std::optional<std::string> file;
  bool follow = false;
  bool help = false;
};

int UsageError(std::ostream& err, std::string_view message) {
  err << "vowline-tool sandbox-log: " << message
      << "\nTry 'vowline-tool sandbox-log --help' for more information.\n";
  return kUsage;
}

std::optional<std::string> Parse(std::span<const std::string> args, Options& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      return std::nullopt;
    }
    if (arg == "--follow") {
      options.follow = true;
      continue;
    }
    if (arg.starts_with("--")) {
      // Both "--service=NAME" and "--service NAME" are taken. For "--service=review" the name is
      // the 9 characters before '=' and the value starts at index 10; without '=' the name is the
      // whole argument. "--follow=x" ends here as an unknown option, since only the bare word
      // matched above.
      const std::string_view name = arg.substr(0, arg.find('='));
      std::optional<std::string>* field = name == "--service" ? &options.service
                                          : name == "--data"  ? &options.dataDir
                                                              : nullptr;
      if (!field) return "unknown option '" + std::string(name) + "'";
      if (*field) return std::string(name) + " is given twice";
      if (name.size() < arg.size()) {
        *field = std::string(arg.substr(name.size() + 1));
      } else if (i + 1 < args.size()) {
        *field = args[++i];
      } else {
        return std::string(name) + " needs a value";
      }
      if ((*field)->empty()) return std::string(name) + " is empty";
      continue;
    }
    // A lone "-" passes this test and is taken as the FILE's name.
    if (arg.size() > 1 && arg.starts_with('-')) return "unknown option '" + std::string(arg) + "'";
    if (options.file) return std::string("give one FILE");
    options.file = std::string(arg);
  }
  return std::nullopt;
}

// Ignores letter case. Given both ends, equal is false for different lengths, so "firebase" does
// not match "firebaseAnalytics". The casts are needed because tolower is undefined for negative
// char values other than EOF.
bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// A value as a reader wants it: plain texts bare, empty or spaced ones quoted, the rest as JSON.
std::string ValueText(const nlohmann::ordered_json& value) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    // A text with a space or a quote mark would blur into the next key=value pair, so it is left
    // to dump, which quotes and escapes it. The text "12" and the number 12 both print as 12.
    const bool plain = !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
      return std::isspace(static_cast<unsigned char>(c)) || c == '"';
    });
    if (plain) return text;
  }
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Joins the members in the log's order, which ordered_json keeps: {"id":7,"name":"a b"} becomes
// id=7 name="a b". An empty object gives an empty text.
std::string Members(const nlohmann::ordered_json& object) {
  std::string text;
  for (const auto& [key, value] : object.items()) {
    if (!text.empty()) text += ' ';
    text += key + "=" + ValueText(value);
  }
  return text;
}

std::string Padded(std::string text, std::size_t width, bool right = false) {
  if (text.size() >= width) return text;
  const std::string pad(width - text.size(), ' ');
  return right ? pad + text : text + pad;
}

// Numbers are set to the right so their digits line up, texts to the left. A cell longer than its
// width moves the rest of the row along instead of being cut. Trailing spaces go, so a row without
// details ends at its op.
std::string Row(std::string frame, std::string time, std::string service, std::string op,
                const std::string& details) {
  std::string row = Padded(std::move(frame), 6, true) + "  " + Padded(std::move(time), 9, true) + "  " +
                    Padded(std::move(service), 20) + "  " + Padded(std::move(op), 33);
  if (!details.empty()) row += "  " + details;
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// Reads the log line by line, remembering where it stopped, so --follow picks up what is added.
class LogReader {
 public:
  // Keeps references to the options and the io, so both must outlive the reader.
  LogReader(std::filesystem::path file, const Options& options, SandboxLogIo& io)
      : _file(std::move(file)), _options(options), _io(io) {}

  // Reads what is there. `complete`: the last line counts even without its line break (the file is
  // done); otherwise it waits for the rest. False when the file is not there.
  bool ReadAvailable(bool complete) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(_file, ec);
    if (ec) return false;
    // A file shorter than what was already read cannot be the same log grown longer: with 500
    // bytes read and a size of 120, reading begins again at 0. The held-back part goes too, or it
    // would be joined to the new first line.
    if (size < _offset) {  // started afresh by a new session
      _io.err << "vowline-tool: " << _file.string() << ": the log started again\n";
      _offset = 0;
      _lineNumber = 0;
      _partial.clear();
    }
    std::ifstream in(_file, std::ios::binary);
    if (!in) return false;
    in.seekg(static_cast<std::streamoff>(_offset));
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Counts the bytes really read rather than the size asked for earlier, as the file may have
    // grown in between; otherwise those bytes would be read and printed twice.
    _offset += text.size();
    // A line may arrive in pieces: {"frame":1 in one read and the rest in the next are joined here
    // before parsing.
    _partial += text;
    std::size_t start = 0;
    for (std::size_t end; (end = _partial.find('\n', start)) != std::string::npos; start = end + 1) {
      Line(std::string_view(_partial).substr(start, end - start));
    }
    _partial.erase(0, start);
    if (complete && !_partial.empty()) {
      Line(_partial);
      _partial.clear();
    }
    _io.out.flush();
    return true;
  }
  bool Damaged() const { return _damaged; }

 private:
  // Checks one line and prints it. Damage is tested before the service filter, so a broken line is
  // reported whichever service was asked for.
  void Line(std::string_view line) {
    // Blank lines are counted though they print nothing, which keeps the number in a damage
    // message equal to the line's place in the file.
    ++_lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) return;
    std::string reason;
    // With false as the last argument a parse error gives a discarded value instead of an
    // exception. Each check below looks for the member before its type, because reading an absent
    // key of a const object with [] is not allowed.
    const nlohmann::ordered_json entry = nlohmann::ordered_json::parse(line, nullptr, false);
    if (entry.is_discarded() || !entry.is_object()) {
      reason = "not a JSON object";
    } else if (!entry.contains("frame") || !entry["frame"].is_number_integer()) {
      reason = "no frame number";
    } else if (!entry.contains("time") || !entry["time"].is_number()) {
      reason = "no time";
    } else if (!entry.contains("service") || !entry["service"].is_string()) {
      reason = "no service";
    } else if (!entry.contains("op") || !entry["op"].is_string()) {
      reason = "no op";
    } else if (entry.contains("args") && !entry["args"].is_object()) {
      reason = "args is not an object";
    } else if (entry.contains("result") && !entry["result"].is_object()) {
      reason = "result is not an object";
    }
    if (!reason.empty()) {
      _damaged = true;
      _io.err << "vowline-tool: " << _file.string() << ":" << _lineNumber
              << ": damaged line skipped: " << reason << '\n';
      return;
    }
    const auto& service = entry["service"].get_ref<const std::string&>();
    if (_options.service && !SameName(service, *_options.service)) return;
    // Printed with the first row that passes the filter, so a log with no matching row prints no
    // heading either, and a restarted log gets no second one.
    if (!_headerDone) {
      _io.out << Row("FRAME", "TIME", "SERVICE", "OP", "DETAILS") << '\n';
      _headerDone = true;
    }
    char time[32];
    std::snprintf(time, sizeof(time), "%.3f", entry["time"].get<double>());
    std::string details = entry.contains("args") ? Members(entry["args"]) : std::string();
    if (entry.contains("result")) {
      const std::string result = Members(entry["result"]);
      // The arrow shows for an empty result too: args {"a":1} with result {} gives "a=1 ->", and a
      // result {"ok":true} without args gives "-> ok=true".
      details += details.empty() ? "->" : " ->";
      if (!result.empty()) details += " " + result;
    }
    _io.out << Row(std::to_string(entry["frame"].get<std::int64_t>()), time, service,
                   entry["op"].get<std::string>(), details)
            << '\n';
  }

  std::filesystem::path _file;
  const Options& _options;
  SandboxLogIo& _io;
  // Bytes taken from the file so far, including those still waiting in _partial.
  std::uintmax_t _offset = 0;
  std::size_t _lineNumber = 0;
  std::string _partial;
  bool _damaged = false;
  bool _headerDone = false;
};

}  // namespace
}  // namespace sandbox_log_tool

int RunSandboxLogCommand(std::span<const std::string> args, SandboxLogIo& io) {
  using namespace sandbox_log_tool;
  Options options;
  if (const auto message = Parse(args, options)) return UsageError(io.err, *message);
  if (options.help) {
    io.out << kSandboxLogUsage;
    return kOk;
  }
  const std::filesystem::path dataDir =
      options.dataDir ? std::filesystem::path(*options.dataDir) : io.defaultDataDir;
  const std::filesystem::path file =
      options.file ? std::filesystem::path(*options.file) : dataDir / services::sandbox::kSandboxEventLogFile;
  LogReader reader(file, options, io);
  if (!options.follow) {
    if (!reader.ReadAvailable(true)) {
      io.err << "vowline-tool: " << file.string() << ": no such file\n";
      return kProblems;
    }
    return reader.Damaged() ? kProblems : kOk;
  }
  const auto wait = io.waitForMore ? io.waitForMore : [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    return true;
  };
  bool waitingNoted = false;
  // Reads before it waits, so a wait that returns false at once still gets one read. A missing
  // file is announced once and does not affect the exit status here, unlike without --follow.
  do {
    if (!reader.ReadAvailable(false) && !waitingNoted) {
      io.err << "vowline-tool: " << file.string() << ": waiting for the file\n";
      waitingNoted = true;
    }
  } while (wait());
  return reader.Damaged() ? kProblems : kOk;
}

int SandboxLogCommand(std::span<const std::string> args) {
  using namespace sandbox_log_tool;
  SandboxLogIo io{std::cout, std::cerr, engine::Application::DefaultPersistentDataPath(), {}};
  return RunSandboxLogCommand(args, io);
}

}  // namespace vowline::app
