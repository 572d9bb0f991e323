// The developer's tool: one executable, one subcommand per job ("vowline-tool validate-content").
// Each subcommand parses its own arguments and returns the process's exit code: 0 when all is well,
// 1 when the job found problems, 2 when it was asked wrongly.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/composition.h"
#include "app/content_validator.h"
#include "app/tool_notifications.h"
#include "app/tool_remote_config.h"
#include "app/tool_sandbox_log.h"
#include "app/tool_save.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/preferences.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"
#include "platform/options/options_panel.h"

namespace engine = vowline::engine;

namespace {

using Args = std::span<const std::string>;

constexpr int kOk = 0;
constexpr int kProblems = 1;
constexpr int kUsage = 2;

constexpr const char* kToolUsage = R"(Usage: vowline-tool <command> [options]

The Vowline developer's tool.

Commands:
  validate-content    Check the game's content the way the game loads it and list every problem.
  save                Decrypt a save file to its JSON text, or encrypt a JSON text into one.
  sandbox-log         Print the service sandbox's event log as a table.
  remote-config       List every remote value, its default and what a remote text would make of it.
  notifications       Print or write the pending-notifications file; list or open device notifications.

Options:
  --version           Print the version and exit.
  -h, --help          Print this help and exit.

Run 'vowline-tool <command> --help' for the options of a command.
)";

constexpr const char* kValidateUsage = R"(Usage: vowline-tool validate-content [--content DIR]

Loads the game scene in a headless world with every type the game registers, then checks the
catalogues (StageInfos, PlayerInfos, CollectibleInfos) and every template they name, builds every
level of the level list, and checks the collectible data assets, both characters' worn items, the
item spots, gates and zones on every road piece, and the wedding's props and decoration platforms.

Prints one line per problem, "<resource>: <object path>: <what is wrong>", where the resource is a
file under the content folder; every warning or error the engine logs while loading is a problem
too. A summary line follows. Nothing is written to the content folder or to the player's data.

Options:
  --content DIR       Check the content in DIR (default: $VOWLINE_CONTENT, else the content folder
                      beside the executable).
  -h, --help          Print this help and exit.

Exit status: 0 when no problem was found, 1 when any was, 2 when the command was used wrongly.
)";

bool IsHelp(std::string_view arg) { return arg == "-h" || arg == "--help"; }

// Returns the exit code so that a caller can report and leave in one statement. An empty command
// stands for the tool itself and drops the subcommand from both lines of the message.
int UsageError(std::string_view command, const std::string& message) {
  const std::string name =
      command.empty() ? std::string("vowline-tool") : "vowline-tool " + std::string(command);
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", name.c_str(), message.c_str(),
               name.c_str());
  return kUsage;
}

// A data folder of the check's own, so nothing the game writes while it loads reaches the player's.
class ScratchDataFolder {
 public:
  // Tries up to 100 random names. create_directory returns false for a folder that already exists,
  // so the path is kept only when this call made the folder, which is what entitles the destructor
  // to delete it whole. When every try fails the path stays empty, and the caller has to check for
  // that.
  ScratchDataFolder() {
    std::random_device seed;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100 && _path.empty(); ++attempt) {
      auto candidate = base / ("vowline-tool-" + std::to_string(seed()));
      std::error_code ec;
      if (std::filesystem::create_directory(candidate, ec)) _path = std::move(candidate);
    }
  }
  ~ScratchDataFolder() {
    std::error_code ec;
    // The error_code form reports a failed removal without throwing a filesystem error out of the
    // destructor. An empty path means there is nothing of ours to remove.
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
  }
  ScratchDataFolder(const ScratchDataFolder&) = delete;
  ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// Checks the arguments before it touches any engine-wide state, so a usage error leaves nothing to
// undo. Arguments are handled from left to right: help ends the command as soon as it is met, an
// unknown argument before it wins, and the last of several --content options counts.
int ValidateContentCommand(Args args) {
  constexpr std::string_view kName = "validate-content";
  std::filesystem::path content;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (IsHelp(arg)) {
      std::cout << kValidateUsage;
      return kOk;
    }
    if (arg == "--content") {
      if (i + 1 >= args.size()) return UsageError(kName, "--content needs a folder");
      // Steps past the folder as well, so the loop does not take it for an argument of its own.
      content = args[++i];
    } else if (arg.starts_with("--content=")) {
      content = arg.substr(std::string_view("--content=").size());
    } else {
      return UsageError(kName, "unknown argument '" + arg + "'");
    }
  }
  // An empty path counts as not given, so "--content=" with nothing after it also falls back to
  // the default folder.
  if (content.empty()) content = engine::Resources::DefaultContentRoot();
  std::error_code ec;
  if (!std::filesystem::is_directory(content, ec)) {
    return UsageError(kName, "no content folder at " + content.string());
  }

  // Declared ahead of the world so that it is destroyed after it: the folder is still there while
  // the world shuts down, and it goes on each return path below.
  ScratchDataFolder data;
  if (data.Path().empty() || !engine::Application::SetPersistentDataPath(data.Path())) {
    std::fprintf(stderr, "vowline-tool %s: could not make a scratch data folder\n",
                 std::string(kName).c_str());
    return kProblems;
  }
  auto preferences = engine::PreferenceStore::InMemory();
  // Install receives a bare pointer, while the store belongs to this function. It is uninstalled
  // below, after the world is gone and before the store is destroyed.
  engine::Preferences::Install(preferences.get());
  // Every random draw of the load (which gate is the good one) is the same on every run.
  engine::Random::Seed(0);
  engine::Resources::SetContentRoot(content);
  vowline::app::RegisterAllTypes();
  // The problems are the output; the engine's own copy of each line on stderr would only repeat them.
  engine::Log::SetStderrEnabled(false);

  vowline::app::ContentReport report;
  {
    // The order of these three matters. They are destroyed in reverse, so the services go first,
    // while the world and panel they were built with still exist. The enclosing block ends before
    // stderr and the preferences are restored, so the teardown still runs silently and with
    // preferences installed. The report lives outside the block because it is printed afterwards.
    vowline::options::OptionsPanel panel;
    engine::World world;
    vowline::app::WorldServices services(world, panel);
    report = vowline::app::ValidateContent(world);
  }
  engine::Log::SetStderrEnabled(true);
  engine::Preferences::Install(nullptr);

  // Problems go to standard output, one a line, with the summary last, also when there are none.
  for (const std::string& line : report.problems) std::cout << line << '\n';
  std::cout << report.Summary() << '\n';
  return report.Ok() ? kOk : kProblems;
}

// The definition classes are the ones the game registers.
int RemoteConfigCommand(Args args) {
  // Silences only the registration; logging to stderr is on again by the time the command itself
  // runs.
  engine::Log::SetStderrEnabled(false);
  vowline::app::RegisterAllTypes();
  engine::Log::SetStderrEnabled(true);
  return vowline::app::RemoteConfigCommand(args);
}

struct Command {
  std::string_view name;
  // Receives the arguments after the command's name and returns the process's exit code.
  int (*run)(Args args);
};

// Later commands (the notifications file) join this list.
constexpr Command kCommands[] = {
    {"validate-content", &ValidateContentCommand},          {"save", &vowline::app::SaveCommand},
    {"sandbox-log", &vowline::app::SandboxLogCommand},      {"remote-config", &RemoteConfigCommand},
    {"notifications", &vowline::app::NotificationsCommand},
};

}  // namespace

int main(int argc, char** argv) {
  // The commands get a view into this vector, which lives until main returns, so the view stays
  // valid while they run.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    // Running without a command is a usage error, hence stderr and exit code 2; the same text
    // asked for with --help goes to standard output with 0.
    std::cerr << kToolUsage;
    return kUsage;
  }
  const std::string& first = args.front();
  // Looks at the first argument alone, so "save --help" reaches the save command instead of
  // printing the tool's help.
  if (IsHelp(first)) {
    std::cout << kToolUsage;
    return kOk;
  }
  if (first == "--version") {
    std::cout << "vowline-tool " << engine::Application::version() << '\n';
    return kOk;
  }
  for (const Command& command : kCommands) {
    // Drops the command's name: {"validate-content", "--content", "x"} arrives as {"--content",
    // "x"}.
    if (command.name == first) return command.run(Args(args).subspan(1));
  }
  return UsageError("", "unknown command '" + first + "'");
}
