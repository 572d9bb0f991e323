#pragma once
// The pass phrase of save files when none is configured: each installation makes its own on first
// start and keeps it in its data folder, in the file "save-pass-phrase", readable by its owner alone.
// The file holds 64 lowercase hexadecimal digits (32 bytes from the secure random generator) and a
// line break, so it also serves as a "--pass-phrase-file" for the developer's tool.
//
// The file is never replaced once it exists: save files written with it read only with it, so a
// damaged or unreadable file is reported and left for a person to look at, and the game then runs
// without file saves. No message here ever contains the phrase.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vowline::utilities {

inline constexpr const char* kSavePassPhraseVariable = "VOWLINE_SAVE_PASS_PHRASE";
inline constexpr std::string_view kInstallationPassPhraseFileName = "save-pass-phrase";

std::filesystem::path InstallationPassPhrasePath(const std::filesystem::path& dataDir);

enum class InstallationPassPhraseStatus {
  Read,        // the file was there and well formed
  Created,     // there was no file; a new phrase is in it now
  Missing,     // there is no file and none was to be made
  Damaged,     // the file is empty or not a phrase this code writes; left as it is
  Unreadable,  // the file (or the folder) cannot be read; left as it is
  NotCreated,  // there was no file and making one failed; nothing is left behind
};

struct InstallationPassPhrase {
  InstallationPassPhraseStatus status = InstallationPassPhraseStatus::Missing;
  // Set for Read and Created only. The caller wipes it when done (crypto::Cleanse).
  std::string phrase;
  // Why the status is neither Read nor Created ("empty", "Permission denied", ...), or why a file
  // open to others could not be tightened. Never quotes the file's content.
  std::string reason;
  // The mode a file open to others had (tightening asked for only); `tightened` when it is 0600 now.
  unsigned looseMode = 0;
  bool tightened = false;
};

enum class InstallationPassPhraseUse {
  // The installation's own use: make the file when it is missing and take away any access by others.
  Own,
  // Someone looking at the folder (the developer's tool): read, never create or change anything.
  Inspect,
};

InstallationPassPhrase ReadInstallationPassPhrase(const std::filesystem::path& dataDir,
                                                  InstallationPassPhraseUse use);

// The game's pass phrase: the variable's value when it is set and not empty, else the installation's
// own (made when missing). Writes the outcome's message to the engine log: one error line when the
// file is damaged or unreadable (the result is then empty: no file saves this run), one warning when
// its mode was tightened, one plain line when it was made.
std::string SavePassPhraseForGame(std::optional<std::string_view> variable,
                                  const std::filesystem::path& dataDir);

}  // namespace vowline::utilities
