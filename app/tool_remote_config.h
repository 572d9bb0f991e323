#pragma once
// "vowline-tool remote-config": every remote value the game and the marketing layer read, with its
// default, the text the remote service would hand over and the value the game would then use, and a
// flag for each text that would be refused (unreadable as its type, or outside its key's rule).

#include <iosfwd>
#include <span>
#include <string>

namespace vowline::app {

struct RemoteConfigIo {
  std::ostream& out;
  std::ostream& err;
};

// Reads the definition classes registered with the reflection registry (the caller registers the
// game's types first). Exit status: 0 nothing flagged, 1 a value flagged, 2 the command was used
// wrongly or the sandbox file could not be read.
int RunRemoteConfigCommand(std::span<const std::string> args, RemoteConfigIo& io);
// The same on the standard streams.
int RemoteConfigCommand(std::span<const std::string> args);

}  // namespace vowline::app
