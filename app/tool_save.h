#pragma once
// "vowline-tool save": decrypts a save file to its JSON text and encrypts a JSON text into one.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>

namespace vowline::app {

// Where the command reads and writes, the pass phrase the environment offers and the data folder
// used without --data; tests pass their own so they never touch the process's streams, environment
// or the player's folder.
struct SaveCommandIo {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  std::optional<std::string> environmentPassPhrase;
  std::filesystem::path defaultDataDir;
};

// Exit status: 0 done, 1 the file or the text was refused, 2 the command was used wrongly.
int RunSaveCommand(std::span<const std::string> args, SaveCommandIo& io);
// The same on the standard streams and the process environment.
int SaveCommand(std::span<const std::string> args);

}  // namespace vowline::app
