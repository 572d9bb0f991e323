/*
 * Prints an encrypted save file as JSON text, or turns a JSON text into such a file. Parse checks
 * the command line before any file is read, FindPassPhrase then settles on one pass phrase, and
 * Decrypt or Encrypt does the work through the save file functions of utilities. The phrase is
 * held in a Secret while the command runs, and the two workers see it only as a view. Failures of
 * the command line and the phrase give status 2, those of files and text give status 1.
 */
#include "app/tool_save.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/crypto/crypto.h"
#include "platform/engine/application.h"
#include "utilities/installation_pass_phrase.h"
#include "utilities/save_file.h"

namespace vowline::app {
// The command's own helpers; the tool's other commands have helpers of the same names.
namespace save_tool {
namespace {

constexpr int kOk = 0;
constexpr int kProblems = 1;
constexpr int kUsage = 2;

constexpr const char* kSaveUsage = R"(Usage: vowline-tool save decrypt FILE [PASS PHRASE]
       vowline-tool save encrypt FILE [--input PATH] [PASS PHRASE]

Reads and writes the game's encrypted save files ("<save key>.bin" in the player's data folder).

  decrypt FILE        Print the JSON text kept in FILE to standard output, followed by a line break.
  encrypt FILE        Read a JSON text from standard input (or --input PATH), check that it parses
                      as JSON and write it to FILE as a save file. FILE is replaced atomically: a
                      reader sees the old file or the new one, never a part. One line break at the
                      end of the text is dropped, so what decrypt prints encrypts back to the same
                      file.

PASS PHRASE is the one the game's save manager is configured with; a file written with one pass
phrase reads only with the same one. It is taken from the first of these that is set, and is never
printed:
  --pass-phrase-file PATH      the first line of PATH
  --pass-phrase TEXT           TEXT itself (other users may see it in the process list; prefer a file)
  VOWLINE_SAVE_PASS_PHRASE     the environment variable (not empty)
  DIR/save-pass-phrase         the installation's own pass phrase, which the game makes on its first
                               start without the variable; DIR is --data DIR, else the game's data
                               folder ($XDG_DATA_HOME/Vowline or ~/.local/share/Vowline). The tool
                               only reads this file; it never makes or changes it.

Options:
  --input PATH        (encrypt) Read the text from PATH; "-" is standard input.
  --data DIR          The game's data folder whose save-pass-phrase is the last resort (see above).
  -h, --help          Print this help and exit.

Exit status: 0 when done; 1 when the file is missing, damaged or cannot be written, or the text is
not JSON, with one line "vowline-tool: FILE: <reason>" on standard error; 2 when the command was
used wrongly or no pass phrase was given.
)";

constexpr const char* kNoPassPhrase =
    "no pass phrase: give --pass-phrase-file PATH or --pass-phrase TEXT, set VOWLINE_SAVE_PASS_PHRASE, "
    "or name with --data DIR a data folder that holds save-pass-phrase";

// The optionals tell an option that was not given from one given with an empty value, which
// FindPassPhrase answers differently.
struct Options {
  std::string action;
  std::string file;
  std::optional<std::string> input;
  std::optional<std::string> passPhraseFile;
  std::optional<std::string> passPhrase;
  std::optional<std::string> dataDir;
  bool help = false;
};

// Wipes the pass phrase when the command is done with it.
class Secret {
 public:
  Secret() = default;
  ~Secret() { Wipe(); }
  // Copying is barred because each copy would be another place that holds the phrase.
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;
  std::string& Text() { return _text; }
  void Wipe() {
    // The order matters: clear sets the size to 0, after which nothing would tell Cleanse how much
    // to overwrite.
    crypto::Cleanse(_text.data(), _text.size());
    _text.clear();
  }

 private:
  std::string _text;
};

int UsageError(std::ostream& err, std::string_view message) {
  err << "vowline-tool save: " << message << "\nTry 'vowline-tool save --help' for more information.\n";
  return kUsage;
}

int Problem(std::ostream& err, std::string_view subject, std::string_view reason) {
  err << "vowline-tool: " << subject << ": " << reason << '\n';
  return kProblems;
}

// Fills `options` or returns a message. Nothing after an option's name is ever quoted back: a pass
// phrase typed in the wrong place must not land in a terminal's scrollback.
std::optional<std::string> Parse(std::span<const std::string> args, Options& options) {
  // Pairs an option's name with the member it fills, so one piece of code below serves all four
  // options.
  struct Valued {
    std::string_view name;
    std::optional<std::string> Options::*field;
  };
  const Valued valued[] = {{"--input", &Options::input},
                           {"--pass-phrase-file", &Options::passPhraseFile},
                           {"--pass-phrase", &Options::passPhrase},
                           {"--data", &Options::dataDir}};
  // Counted rather than judged by an empty action or file, so an empty argument still takes its
  // place and is refused after the loop.
  std::size_t positional = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      return std::nullopt;
    }
    if (arg.starts_with("--")) {
      // For "--pass-phrase=a=b" the first '=' ends the name, 13 characters long, and the value is
      // all that follows it, "a=b". The comparison below is with the whole name, so --pass-phrase
      // and --pass-phrase-file are not mixed up.
      const std::string_view name = arg.substr(0, arg.find('='));
      const Valued* match = nullptr;
      for (const Valued& v : valued) {
        if (v.name == name) match = &v;
      }
      if (!match) return "unknown option '" + std::string(name) + "'";
      std::optional<std::string>& field = options.*(match->field);
      if (field) return std::string(name) + " is given twice";
      if (name.size() < arg.size()) {
        field = std::string(arg.substr(name.size() + 1));
      } else if (i + 1 < args.size()) {
        // The next argument is taken as it is, even when it starts with dashes, so a phrase such
        // as "--x" can be given.
        field = args[++i];
      } else {
        return std::string(name) + " needs a value";
      }
      continue;
    }
    // Quotes two characters only: "-secret" is reported as "-s". A lone "-" is let through as a
    // positional argument.
    if (arg.size() > 1 && arg.starts_with('-'))
      return "unknown option '" + std::string(arg.substr(0, 2)) + "'";
    if (positional == 0) {
      options.action = arg;
    } else if (positional == 1) {
      options.file = arg;
    } else {
      return std::string("too many arguments; give one action and one FILE");
    }
    ++positional;
  }
  // These checks need the complete set of options, since an option may stand before or after the
  // action it belongs to.
  if (options.action.empty()) return std::string("say 'decrypt' or 'encrypt' and the FILE");
  if (options.action != "decrypt" && options.action != "encrypt") {
    return std::string("the action is 'decrypt' or 'encrypt'");
  }
  if (options.file.empty()) return options.action + " needs a FILE";
  if (options.input && options.action != "encrypt") return std::string("--input is for encrypt only");
  if (options.passPhraseFile && options.passPhrase) {
    return std::string("give --pass-phrase-file or --pass-phrase, not both");
  }
  return std::nullopt;
}

// Fills `phrase` from the options, the environment or the data folder, in that order, or returns a
// message.
std::optional<std::string> FindPassPhrase(const Options& options, const SaveCommandIo& io, Secret& phrase) {
  // The first source given decides: when this file cannot be read or its first line is empty, the
  // command stops instead of going on with a phrase from somewhere else.
  if (options.passPhraseFile) {
    std::ifstream in(*options.passPhraseFile, std::ios::binary);
    if (!in) return "cannot read the pass phrase file " + *options.passPhraseFile;
    std::getline(in, phrase.Text());
    // getline drops the '\n' but leaves the '\r' of a file with Windows line ends, which would
    // become part of the phrase.
    if (!phrase.Text().empty() && phrase.Text().back() == '\r') phrase.Text().pop_back();
    if (phrase.Text().empty()) return "the first line of " + *options.passPhraseFile + " is empty";
    return std::nullopt;
  }
  if (options.passPhrase) {
    if (options.passPhrase->empty()) return std::string("--pass-phrase is empty");
    phrase.Text() = *options.passPhrase;
    return std::nullopt;
  }
  // An empty variable counts as unset and the search goes on, while an empty --pass-phrase is an
  // error.
  if (io.environmentPassPhrase && !io.environmentPassPhrase->empty()) {
    phrase.Text() = *io.environmentPassPhrase;
    return std::nullopt;
  }
  if (options.dataDir && options.dataDir->empty()) return std::string("--data is empty");
  const std::filesystem::path dataDir =
      options.dataDir ? std::filesystem::path(*options.dataDir) : io.defaultDataDir;
  utilities::InstallationPassPhrase found =
      utilities::ReadInstallationPassPhrase(dataDir, utilities::InstallationPassPhraseUse::Inspect);
  phrase.Text() = std::move(found.phrase);
  crypto::Cleanse(found.phrase.data(), found.phrase.size());
  const std::string file = utilities::InstallationPassPhrasePath(dataDir).string();
  switch (found.status) {
    case utilities::InstallationPassPhraseStatus::Read:
    case utilities::InstallationPassPhraseStatus::Created:
      return std::nullopt;
    case utilities::InstallationPassPhraseStatus::Missing:
      return std::string(kNoPassPhrase) + " (" + file + ": " + found.reason + ")";
    case utilities::InstallationPassPhraseStatus::Damaged:
      return "the pass phrase file " + file + " is damaged (" + found.reason + ")";
    case utilities::InstallationPassPhraseStatus::Unreadable:
    case utilities::InstallationPassPhraseStatus::NotCreated:
      return "cannot read the pass phrase file " + file + ": " + found.reason;
  }
  return std::string(kNoPassPhrase);
}

// Nothing is printed unless the read succeeded, so a missing or damaged file leaves standard
// output empty.
int Decrypt(const Options& options, std::string_view passPhrase, SaveCommandIo& io) {
  std::string plain, reason;
  switch (utilities::ReadSaveFile(options.file, passPhrase, plain, reason)) {
    case utilities::SaveFileRead::Missing:
      return Problem(io.err, options.file, "no such file");
    case utilities::SaveFileRead::Damaged:
      return Problem(io.err, options.file, reason);
    case utilities::SaveFileRead::Ok:
      break;
  }
  io.out << plain << '\n';
  io.out.flush();
  // Tested after the flush, because an error such as a full disk may show only when the buffered
  // text is really written.
  return io.out ? kOk : Problem(io.err, "standard output", "cannot write");
}

// Reads the text whole, checks it, and only then writes, so a text that does not parse leaves FILE
// as it was.
int Encrypt(const Options& options, std::string_view passPhrase, SaveCommandIo& io) {
  const bool fromStdin = !options.input || *options.input == "-";
  const std::string source = fromStdin ? std::string("standard input") : *options.input;
  std::string text;
  if (fromStdin) {
    text.assign(std::istreambuf_iterator<char>(io.in), std::istreambuf_iterator<char>());
  } else {
    std::ifstream in(*options.input, std::ios::binary);
    if (!in) return Problem(io.err, source, "cannot read");
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // In this order the two lines remove one "\r\n" as well as one "\n": {}\r\n becomes {}, while
  // {}\n\n keeps its first break. The break that Decrypt adds is undone here.
  if (text.ends_with('\n')) text.pop_back();
  if (text.ends_with('\r')) text.pop_back();
  try {
    // The parsed value is thrown away and the text itself is stored, so its spacing and member
    // order survive. An empty text fails here too.
    [[maybe_unused]] const nlohmann::json parsed = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // The library's messages open with a bracketed error id that means nothing to a reader.
    std::string_view what = e.what();
    if (const auto end = what.find("] "); what.starts_with('[') && end != std::string_view::npos) {
      what.remove_prefix(end + 2);
    }
    return Problem(io.err, source, "not JSON: " + std::string(what));
  }
  std::string error;
  if (!utilities::WriteSaveFile(options.file, text, passPhrase, error))
    return Problem(io.err, options.file, error);
  return kOk;
}

}  // namespace
}  // namespace save_tool

int RunSaveCommand(std::span<const std::string> args, SaveCommandIo& io) {
  using namespace save_tool;
  Options options;
  if (const auto message = Parse(args, options)) return UsageError(io.err, *message);
  if (options.help) {
    io.out << kSaveUsage;
    return kOk;
  }
  // Must stay alive until the worker returns, since Decrypt and Encrypt are handed a view into its
  // text.
  Secret phrase;
  if (const auto message = FindPassPhrase(options, io, phrase)) return UsageError(io.err, *message);
  return options.action == "decrypt" ? Decrypt(options, phrase.Text(), io)
                                     : Encrypt(options, phrase.Text(), io);
}

int SaveCommand(std::span<const std::string> args) {
  using namespace save_tool;
  SaveCommandIo io{std::cin, std::cout, std::cerr, std::nullopt,
                   engine::Application::DefaultPersistentDataPath()};
  // getenv gives null for an unset variable, and a string must not be built from null; the
  // optional then stays empty.
  if (const char* value = std::getenv(utilities::kSavePassPhraseVariable)) io.environmentPassPhrase = value;
  const int status = RunSaveCommand(args, io);
  // Overwrites this copy once the command has returned; any earlier and FindPassPhrase would have
  // no phrase to read.
  if (io.environmentPassPhrase)
    crypto::Cleanse(io.environmentPassPhrase->data(), io.environmentPassPhrase->size());
  return status;
}

}  // namespace vowline::app
