#pragma once
// "vowline-tool sandbox-log": prints the service sandbox's event log as a readable table.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>

namespace vowline::app {

// Where the command writes, the data folder used without --data and FILE, and how --follow waits
// for more lines; tests pass their own so they never touch the process's streams, the player's folder
// or the clock.
struct SandboxLogIo {
  std::ostream& out;
  std::ostream& err;
  std::filesystem::path defaultDataDir;
  // Called by --follow whenever it has read everything there is; false ends the command. Empty: wait
  // a quarter of a second and go on, until the process is interrupted.
  std::function<bool()> waitForMore;
};

// Exit status: 0 every line was read, 1 the file is missing or a line was damaged, 2 the command was
// used wrongly.
int RunSandboxLogCommand(std::span<const std::string> args, SandboxLogIo& io);
// The same on the standard streams.
int SandboxLogCommand(std::span<const std::string> args);

}  // namespace vowline::app
