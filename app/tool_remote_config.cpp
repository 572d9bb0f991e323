/*
 * Builds one table row for each registered remote config field and tests the field's text against
 * its type and its rule. The arguments choose where the texts come from: a sandbox settings file,
 * or nothing, in which case the defaults themselves are tested. All rows are gathered before the
 * first is printed, because the column widths depend on the longest cell. RunRemoteConfigCommand
 * does the work and gives the exit status; RemoteConfigCommand only binds it to the standard
 * streams.
 */
#include "app/tool_remote_config.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "marketing/core/manager_apis.h"
#include "marketing/remoteconfig/remote_config_field.h"
#include "platform/engine/log.h"
#include "platform/services/firebase/sandbox_remote_config.h"
#include "platform/services/sandbox/sandbox_settings.h"

namespace vowline::app {
// The command's own helpers; the tool's other commands have helpers of the same names.
namespace remote_config_tool {
namespace {

constexpr int kOk = 0;
constexpr int kFlagged = 1;
constexpr int kUsage = 2;

constexpr const char* kRemoteConfigUsage = R"(Usage: vowline-tool remote-config [--sandbox FILE]

Lists every remote value the game reads: its key, its default, the text the remote service hands
over for it and the value the game would use with that text. A text the game would refuse (one that
does not read as the key's type, or breaks the key's rule) is flagged with the reason, and the game
keeps the default for it. Texts are in the remote form: numbers with a point, booleans as 1 and 0,
arrays joined by '_'. The notification values default to the settings' notification period.

Options:
  --sandbox FILE      Take the remote texts from a service sandbox settings file: the server's
                      "values" of its firebaseRemoteConfig section when its fetch succeeds, the
                      "cachedValues" otherwise. Without it every key reads its default.
  -h, --help          Print this help and exit.

Exit status: 0 when nothing is flagged; 1 when a value is flagged; 2 when the command was used
wrongly or FILE cannot be read.
)";

int UsageError(std::ostream& err, std::string_view message) {
  err << "vowline-tool remote-config: " << message
      << "\nTry 'vowline-tool remote-config --help' for more information.\n";
  return kUsage;
}

// One printed line, its cells already turned into text. An empty flag means the row is in order;
// any other text counts towards the exit status.
struct Row {
  std::string key;
  std::string defaultText;
  std::string remoteText;
  std::string used;
  std::string flag;
};

// Pads on the right and never cuts: the new size is the larger of the text's and the width, so
// "KEY" at width 6 gains three spaces and a longer text comes back whole.
std::string Column(std::string text, std::size_t width) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

}  // namespace
}  // namespace remote_config_tool

int RunRemoteConfigCommand(std::span<const std::string> args, RemoteConfigIo& io) {
  using namespace remote_config_tool;
  std::optional<std::filesystem::path> sandboxFile;
  // Help ends the command at once, so arguments after it are not looked at. Of several --sandbox
  // options the last one counts.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "-h" || arg == "--help") {
      io.out << kRemoteConfigUsage;
      return kOk;
    }
    if (arg == "--sandbox") {
      if (i + 1 >= args.size()) return UsageError(io.err, "--sandbox needs a FILE");
      sandboxFile = args[++i];
      continue;
    }
    return UsageError(io.err, "unexpected argument '" + std::string(arg) + "'");
  }

  services::firebase::SandboxRemoteConfig::Values remote;
  std::string source = "defaults";
  if (sandboxFile) {
    std::error_code error;
    // The error_code form reports a failed lookup as false instead of throwing. A folder is turned
    // away here too, before the settings are loaded.
    if (!std::filesystem::is_regular_file(*sandboxFile, error)) {
      io.err << "vowline-tool remote-config: " << sandboxFile->string() << ": no such file\n";
      return kUsage;
    }
    services::sandbox::SandboxSettings settings = services::sandbox::SandboxSettings::Load(*sandboxFile);
    const services::sandbox::SandboxSection section =
        settings.Section(services::firebase::SandboxRemoteConfig::kService);
    const bool fetched = section.Enum("fetch", services::firebase::SandboxFetchOutcome::Success) ==
                         services::firebase::SandboxFetchOutcome::Success;
    const std::string_view member = fetched ? "values" : "cachedValues";
    remote = services::firebase::SandboxRemoteConfig::ReadValues(section, member);
    source = sandboxFile->filename().string() + " (" + std::string(member) + ")";
  }

  const auto fields = marketing::GetPublicStaticFields(
      marketing::GetStaticTypesWithAttribute(marketing::kRemoteConfigDefinitionClass));
  std::vector<Row> rows;
  std::set<std::string, std::less<>> seen;
  int flagged = 0;
  for (const marketing::RemoteConfigField& field : fields) {
    Row row;
    row.key = field.Key();
    // The default is the value the field holds at this moment, so nothing may have applied remote
    // values to the fields before this runs.
    row.defaultText = marketing::RemoteConfigField::TextOf(field.Current());
    row.used = row.defaultText;
    const auto it = remote.find(field.Key());
    row.remoteText = it == remote.end() ? "-" : it->second;
    // A repeated key or a field without a rule is flagged before any conversion is tried. The
    // second part of insert's result is false when the key was already in the set.
    if (!seen.insert(field.Key()).second) {
      row.flag = "duplicate key: the first field's default is registered";
    } else if (!field.Rule()) {
      row.flag = "no rule: every remote value would be refused";
    } else {
      // Without a remote text the default goes through the same conversion and rule, so a default
      // that breaks its own rule is flagged even when no sandbox file is given.
      const std::string text = it == remote.end() ? row.defaultText : it->second;
      std::string failure;
      if (const auto value = field.Convert(text, failure); !value) {
        row.flag = "unreadable: " + failure;
      } else if (std::string refusal = field.Refusal(*value); !refusal.empty()) {
        row.flag = "refused: " + refusal;
      } else {
        // Only an accepted value gets here. It is written back from the converted value, so the
        // USED cell shows what was understood rather than the text as it came.
        row.used = marketing::RemoteConfigField::TextOf(*value);
      }
    }
    flagged += !row.flag.empty();
    rows.push_back(std::move(row));
  }

  Row heading{"KEY", "DEFAULT", "REMOTE", "USED", ""};
  // Starting from the headings' lengths keeps a column of short values as wide as its title: with
  // no key longer than two letters the first column is still 3 wide. The flag comes last and needs
  // no width.
  std::size_t widths[4] = {heading.key.size(), heading.defaultText.size(), heading.remoteText.size(),
                           heading.used.size()};
  for (const Row& row : rows) {
    widths[0] = std::max(widths[0], row.key.size());
    widths[1] = std::max(widths[1], row.defaultText.size());
    widths[2] = std::max(widths[2], row.remoteText.size());
    widths[3] = std::max(widths[3], row.used.size());
  }
  io.out << "Remote values from " << source << ":\n";
  const auto print = [&](const Row& row) {
    std::string line = Column(row.key, widths[0]) + "  " + Column(row.defaultText, widths[1]) + "  " +
                       Column(row.remoteText, widths[2]) + "  " + Column(row.used, widths[3]);
    if (!row.flag.empty()) line += "  ! " + row.flag;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    io.out << line << '\n';
  };
  print(heading);
  for (const Row& row : rows) print(row);
  io.out << rows.size() << " keys, " << flagged << " flagged\n";
  return flagged == 0 ? kOk : kFlagged;
}

int RemoteConfigCommand(std::span<const std::string> args) {
  using namespace remote_config_tool;
  RemoteConfigIo io{std::cout, std::cerr};
  return RunRemoteConfigCommand(args, io);
}

}  // namespace vowline::app
