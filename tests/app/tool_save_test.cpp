// "vowline-tool save" through its entry point with string streams and a temporary folder: both
// directions, every source of the pass phrase (the installation's own included), the one-line
// refusals, and the usage errors, none of which may ever print the pass phrase.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tool_save.h"
#include "platform/engine/log.h"
#include "tests/support/test_world.h"
#include "utilities/installation_pass_phrase.h"
#include "utilities/save_file.h"

namespace vowline::app {
namespace {
// This file's own scope: other tests of its binary have helpers of the same names.
namespace tool_save_test {

namespace fs = std::filesystem;

// Distinctive enough that finding it in an output means the phrase was really printed.
constexpr const char* kPhrase = "s3cret-phrase-17c";
// The "ë" takes more than one byte in UTF-8, so the text also shows that characters outside ASCII
// survive both directions.
constexpr const char* kText = R"({"Coins":120,"Name":"Zoë"})";

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string, with no error.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// The length is passed on because a string_view need not end in a zero byte. Whatever the file
// held before is replaced.
void WriteAll(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class ToolSave : public ::testing::Test {
 protected:
  // The input stands for standard input and the environment for the pass phrase variable: nullopt
  // means it is not set, an empty string that it is set to nothing. Every run made through here is
  // also searched for the pass phrases, so new tests should call this and not the command itself.
  Outcome Save(std::vector<std::string> args, std::string input = {},
               std::optional<std::string> environment = std::nullopt) {
    std::istringstream in(input);
    std::ostringstream out, err;
    // Never the player's folder: an empty one stands for the game's default.
    SaveCommandIo io{in, out, err, std::move(environment), dir.Path() / "default-data"};
    const int status = RunSaveCommand(args, io);
    Outcome run{status, out.str(), err.str()};
    // These checks do not stop the test, so the caller still gets the outcome and can report its
    // own mismatch.
    EXPECT_EQ(run.out.find(kPhrase), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find(kPhrase), std::string::npos) << run.err;
    // An empty string is found at position 0 of any text, so without this guard every test that
    // made no installation phrase would fail here.
    if (!installationPhrase.empty()) {
      EXPECT_EQ(run.out.find(installationPhrase), std::string::npos) << run.out;
      EXPECT_EQ(run.err.find(installationPhrase), std::string::npos) << run.err;
    }
    return run;
  }
  std::string File(const char* name) const { return (dir.Path() / name).string(); }
  // Starts the game's side once in `dataDir`, which makes the installation's phrase there.
  void MakeInstallationPhrase(const fs::path& dataDir) {
    // The log is silent only during the call and is switched on again before the check, so a
    // failed check does not leave it off for later tests.
    engine::Log::SetStderrEnabled(false);
    installationPhrase = utilities::SavePassPhraseForGame(std::nullopt, dataDir);
    engine::Log::SetStderrEnabled(true);
    // A failure here leaves only this helper; the calling test goes on.
    ASSERT_FALSE(installationPhrase.empty());
  }

  testing::TempDir dir;
  // Empty until MakeInstallationPhrase has run; from then on Save searches for it in both outputs.
  std::string installationPhrase;
};

TEST_F(ToolSave, EncryptsAndDecryptsBothWays) {
  const std::string file = File("Stats.bin");
  // The input ends in a newline but the expected file is made from the text without it, so the
  // newline is not stored.
  Outcome run = Save({"encrypt", file, "--pass-phrase", kPhrase}, std::string(kText) + "\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  // Comparing bytes works because the same text and phrase give the same file each time; a random
  // part in the format would break this and the comparisons below.
  EXPECT_EQ(ReadAll(file), utilities::EncodeSaveFile(kText, kPhrase));

  run = Save({"decrypt", file, "--pass-phrase", kPhrase});
  ASSERT_EQ(run.status, 0) << run.err;
  // Decrypt adds a newline after the text, which encrypt takes off again, so the round trip
  // settles on the same bytes.
  EXPECT_EQ(run.out, std::string(kText) + "\n");
  EXPECT_EQ(run.err, "");

  // What decrypt prints encrypts back to the same bytes, read from a file this time.
  WriteAll(dir.Path() / "text.json", run.out);
  const std::string again = File("Again.bin");
  // The options use the "--name=value" form here and "--name value" above, so both spellings are
  // covered.
  run = Save({"encrypt", "--input=" + File("text.json"), again, "--pass-phrase=" + std::string(kPhrase)});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadAll(again), ReadAll(file));
}

TEST_F(ToolSave, TakesThePassPhraseFromAFileAFlagOrTheEnvironment) {
  const std::string file = File("Stats.bin");
  std::string error;
  // The file is made by the library and not by the tool's encrypt, so a failure below points to
  // how the phrase was found.
  ASSERT_TRUE(utilities::WriteSaveFile(file, kText, kPhrase, error)) << error;
  // The phrase ends at the first line break, and the "\r" of a Windows line end must go too, or
  // this file would give a different phrase.
  WriteAll(dir.Path() / "phrase.txt", std::string(kPhrase) + "\r\nsecond line\n");
  WriteAll(dir.Path() / "wrong.txt", "another phrase\n");
  struct Case {
    const char* name;
    std::vector<std::string> flags;
    std::optional<std::string> environment;
    int status;
  };
  // The order of the sources is shown by giving two that disagree. With the right phrase in the
  // file and "another phrase" in the environment, status 0 means the file won. The last case turns
  // this round: a wrong phrase from the file fails with status 1, although the environment holds
  // the right one, so the tool does not go on to the next source.
  const Case cases[] = {
      {"file, first line only", {"--pass-phrase-file", File("phrase.txt")}, std::nullopt, 0},
      {"flag", {"--pass-phrase", kPhrase}, std::nullopt, 0},
      {"environment", {}, kPhrase, 0},
      {"file over environment", {"--pass-phrase-file=" + File("phrase.txt")}, "another phrase", 0},
      {"flag over environment", {"--pass-phrase", kPhrase}, "another phrase", 0},
      {"wrong phrase from a file", {"--pass-phrase-file", File("wrong.txt")}, kPhrase, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"decrypt", file};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    const Outcome run = Save(args, {}, c.environment);
    EXPECT_EQ(run.status, c.status) << run.err;
    // A failed run must print nothing on the output stream, so that a redirected output does not
    // receive half a text.
    EXPECT_EQ(run.out, c.status == 0 ? std::string(kText) + "\n" : "");
  }
}

TEST_F(ToolSave, FallsBackToTheInstallationsPhraseInTheDataFolder) {
  const fs::path playerData = dir.Path() / "player";
  MakeInstallationPhrase(playerData);
  const std::string file = (playerData / "Stats.bin").string();
  std::string error;
  // The save is written with the phrase just made for this folder, so it opens only if the tool
  // finds that same phrase there.
  ASSERT_TRUE(utilities::WriteSaveFile(file, kText, installationPhrase, error)) << error;

  // No flag and no environment value are given, which leaves the data folder as the only source.
  Outcome run = Save({"decrypt", file, "--data", playerData.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string(kText) + "\n");
  EXPECT_EQ(run.err, "");

  // Encrypting with it writes what the game reads.
  const std::string again = (playerData / "Again.bin").string();
  run = Save({"encrypt", again, "--data=" + playerData.string()}, kText);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadAll(again), ReadAll(file));

  // The default folder is the game's; every earlier source still wins over the folder.
  fs::copy(playerData, dir.Path() / "default-data");
  // The copy above is what creates default-data, so the run without --data now finds a phrase
  // there.
  EXPECT_EQ(Save({"decrypt", file}).status, 0);
  // The folder's phrase would open the file, so status 1 here and in the next line shows that the
  // environment and the flag were used in its place.
  EXPECT_EQ(Save({"decrypt", file, "--data", playerData.string()}, {}, "another phrase").status, 1);
  EXPECT_EQ(Save({"decrypt", file, "--data", playerData.string(), "--pass-phrase", "another"}).status, 1);

  // The tool only reads: the file's mode and bytes stay as they were, even when open to others.
  fs::permissions(utilities::InstallationPassPhrasePath(playerData), fs::perms(0644));
  EXPECT_EQ(Save({"decrypt", file, "--data", playerData.string()}).status, 0);
  EXPECT_EQ(fs::status(utilities::InstallationPassPhrasePath(playerData)).permissions(), fs::perms(0644));
  // The phrase is stored as one line, with a newline that is not part of it.
  EXPECT_EQ(ReadAll(utilities::InstallationPassPhrasePath(playerData)), installationPhrase + "\n");
}

TEST_F(ToolSave, RefusesDamagedFilesAndTextsInOneLine) {
  const std::string file = File("Stats.bin");
  const std::string good = utilities::EncodeSaveFile(kText, kPhrase);
  // Twenty bytes are kept and the message below counts 19 of 44, so one byte stands before the
  // part that is counted.
  WriteAll(file, good.substr(0, 20));
  Outcome run = Save({"decrypt", file}, {}, kPhrase);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "vowline-tool: " + file + ": truncated: 19 of 44 bytes\n");
  EXPECT_EQ(run.out, "");

  WriteAll(file, good);
  // A wrong phrase shows itself only through the padding after decryption, which damage can spoil
  // as well, so the message names both causes. Text and phrases are fixed, so the result is the
  // same on every run.
  run = Save({"decrypt", file, "--pass-phrase", "another phrase"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "vowline-tool: " + file + ": bad padding (damaged, or written with another pass phrase)\n");

  run = Save({"decrypt", File("None.bin")}, {}, kPhrase);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "vowline-tool: " + File("None.bin") + ": no such file\n");

  // A text that is not JSON leaves the file as it was.
  for (const std::string bad : {"", "{\"Coins\":", "{} trailing", "\"caf\xe9\""}) {
    SCOPED_TRACE(bad);
    // The four texts are nothing at all, an object cut short, a complete value with more behind
    // it, and a string with a byte that is not valid UTF-8. The text has to be checked before FILE
    // is opened for writing, or the good save would already be gone.
    run = Save({"encrypt", file}, bad, kPhrase);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with("vowline-tool: standard input: not JSON: ")) << run.err;
    // The JSON library begins its messages with its own exception name, which must not reach the
    // user.
    EXPECT_EQ(run.err.find("json.exception"), std::string::npos) << run.err;
    EXPECT_EQ(ReadAll(file), good);
  }
  run = Save({"encrypt", file, "--input", File("none.json")}, {}, kPhrase);
  // A missing input text is a failure with status 1, whereas a missing pass phrase file, in the
  // next test, is a usage error with status 2.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "vowline-tool: " + File("none.json") + ": cannot read\n");
}

TEST_F(ToolSave, UsageErrorsExitTwoWithoutQuotingThePassPhrase) {
  WriteAll(dir.Path() / "empty.txt", "\n");
  const std::string file = File("Stats.bin");
  const std::string phrase = kPhrase;
  const fs::path damagedData = dir.Path() / "damaged";
  fs::create_directory(damagedData);
  // The folder exists and has a phrase file, but with nothing in it. That is reported as damaged,
  // unlike a folder with no such file.
  WriteAll(utilities::InstallationPassPhrasePath(damagedData), "");
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> environment;
    const char* message;
  };
  // An empty environment value counts as no phrase. Several cases put the phrase where it does not
  // belong: as the action, as an extra argument, or joined to a mistyped option. The messages may
  // quote only the harmless part, such as '--pass-phras' without what follows the equals sign and
  // '-p' without the letters attached to it; Save does the search for the phrase.
  const Case cases[] = {
      {{"decrypt", file},
       std::nullopt,
       "no pass phrase: give --pass-phrase-file PATH or --pass-phrase TEXT, set VOWLINE_SAVE_PASS_PHRASE, "
       "or name with --data DIR a data folder that holds save-pass-phrase"},
      {{"decrypt", file}, "", "no pass phrase"},
      {{"decrypt", file, "--data", File("none")}, std::nullopt, "save-pass-phrase: no such file"},
      {{"decrypt", file, "--data="}, std::nullopt, "--data is empty"},
      {{"decrypt", file, "--data", damagedData.string()},
       std::nullopt,
       "save-pass-phrase is damaged (empty)"},
      {{"decrypt", file, "--pass-phrase="}, std::nullopt, "--pass-phrase is empty"},
      {{"decrypt", file, "--pass-phrase-file", File("empty.txt")}, std::nullopt, "is empty"},
      {{"decrypt", file, "--pass-phrase-file", File("none.txt")},
       std::nullopt,
       "cannot read the pass phrase file"},
      {{}, phrase, "say 'decrypt' or 'encrypt'"},
      {{phrase, file}, std::nullopt, "the action is 'decrypt' or 'encrypt'"},
      {{"decrypt"}, phrase, "decrypt needs a FILE"},
      {{"decrypt", file, phrase}, std::nullopt, "too many arguments"},
      {{"decrypt", file, "--pass-phras=" + phrase}, std::nullopt, "unknown option '--pass-phras'"},
      {{"decrypt", file, "-p" + phrase}, std::nullopt, "unknown option '-p'"},
      {{"decrypt", file, "--pass-phrase"}, std::nullopt, "--pass-phrase needs a value"},
      {{"decrypt", file, "--pass-phrase", phrase, "--pass-phrase", phrase}, std::nullopt, "given twice"},
      {{"decrypt", file, "--pass-phrase", phrase, "--pass-phrase-file", File("empty.txt")},
       std::nullopt,
       "not both"},
      {{"decrypt", file, "--input", File("text.json")}, phrase, "--input is for encrypt only"},
  };
  // Each error has the same frame: status 2, the command's name in front, a pointer to --help, and
  // nothing on the output stream.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome run = Save(c.args, {}, c.environment);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.starts_with("vowline-tool save: ")) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // FILE was never created before these runs, so its absence shows that none of them wrote it.
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(ReadAll(utilities::InstallationPassPhrasePath(damagedData)), "");
  EXPECT_FALSE(fs::exists(dir.Path() / "default-data")) << "the tool made a data folder";
}

TEST_F(ToolSave, HelpNamesEveryPassPhraseSource) {
  // Help is asked for alone and after an action. Neither call gives a FILE or a pass phrase, so
  // help has to be answered before those are required.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, std::vector<std::string>{"encrypt", "-h"}}) {
    const Outcome run = Save(args);
    EXPECT_EQ(run.status, 0);
    for (const char* needle :
         {"decrypt FILE", "encrypt FILE", "--input PATH", "--pass-phrase-file PATH", "--pass-phrase TEXT",
          "VOWLINE_SAVE_PASS_PHRASE", "--data DIR", "DIR/save-pass-phrase", "Exit status"}) {
      EXPECT_NE(run.out.find(needle), std::string::npos) << needle;
    }
  }
}

}  // namespace tool_save_test
}  // namespace
}  // namespace vowline::app
