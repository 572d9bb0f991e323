// The installation's own save pass phrase in a temporary data folder: made once with mode 0600,
// read back the same, never replaced when damaged, tightened when open to others, and never
// written to the log.

#include "utilities/installation_pass_phrase.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/engine/log.h"
#include "tests/support/test_world.h"

namespace vowline::utilities {
namespace {

namespace fs = std::filesystem;

// Binary mode returns the bytes exactly as stored, so a lost or added line break shows up. A file
// that cannot be opened reads as an empty string rather than throwing.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Opening truncates, so nothing of a longer earlier content remains. An existing file keeps its
// mode and a new one gets it from the umask, which is why tests that depend on the mode set it
// after writing.
void WriteAll(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
// The mask drops the file type and keeps the permission, set-id and sticky bits, so a stray
// special bit also fails a comparison with 0600.
unsigned Mode(const fs::path& file) {
  struct stat info {};
  EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
  return info.st_mode & 07777;
}
// Directory order is unspecified, so this suits comparisons with an empty or a one-name list;
// longer lists would need sorting first.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}
// An empty string passes as well, so the caller has to check the length separately.
bool IsLowerHex(std::string_view text) {
  return text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The log capture and the temporary folder belong to one test. Standard error is switched off
// meanwhile because the errors and warnings raised here are expected.
class InstallationPassPhraseTest : public ::testing::Test {
 protected:
  InstallationPassPhraseTest() { engine::Log::SetStderrEnabled(false); }
  ~InstallationPassPhraseTest() override { engine::Log::SetStderrEnabled(true); }

  fs::path File() const { return InstallationPassPhrasePath(data.Path()); }
  // An empty secret would be found in every message and prove nothing, hence the assertion. It
  // leaves only this helper, not the calling test. Lines dropped by an earlier Clear are not
  // searched.
  void ExpectNotLogged(std::string_view secret) const {
    ASSERT_FALSE(secret.empty());
    for (const engine::LogLine& line : log.Lines()) EXPECT_EQ(line.message.find(secret), std::string::npos);
  }

  testing::TempDir data;
  engine::LogCapture log;
};

TEST_F(InstallationPassPhraseTest, FirstStartMakesAPrivatePhraseThatLaterStartsReadBack) {
  // Even with nothing masked off, the file is the owner's alone.
  const mode_t oldMask = ::umask(0);
  // With a zero umask the system removes no bits, so the 0600 checked below must come from the
  // call itself. The umask belongs to the whole process and is put back before any assertion can
  // leave the test.
  const std::string phrase = SavePassPhraseForGame(std::nullopt, data.Path());
  ::umask(oldMask);

  EXPECT_EQ(phrase.size(), 64u);
  EXPECT_TRUE(IsLowerHex(phrase)) << "not hexadecimal";
  // Finding no character that differs from the first would mean a constant fill, which the length
  // and alphabet checks alone would accept.
  EXPECT_NE(phrase.find_first_not_of(phrase[0]), std::string::npos) << "one repeated digit";
  EXPECT_EQ(ReadAll(File()), phrase + "\n");
  EXPECT_EQ(Mode(File()), 0600u);
  EXPECT_EQ(Entries(data.Path()), std::vector<std::string>{"save-pass-phrase"}) << "a temporary file is left";
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].severity, engine::LogSeverity::Info);
  EXPECT_EQ(log.Lines()[0].message,
            "Made a new save pass phrase for this installation in " + File().string() + ".");

  // Dropping the creation message lets the empty log below show that later reads are silent. That
  // message was compared whole above, which already covers what it may contain.
  log.Clear();
  EXPECT_EQ(SavePassPhraseForGame(std::nullopt, data.Path()), phrase);
  EXPECT_EQ(SavePassPhraseForGame("", data.Path()), phrase) << "an empty variable counts as unset";
  const InstallationPassPhrase inspected =
      ReadInstallationPassPhrase(data.Path(), InstallationPassPhraseUse::Inspect);
  EXPECT_EQ(inspected.status, InstallationPassPhraseStatus::Read);
  EXPECT_EQ(inspected.phrase, phrase);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(ReadAll(File()), phrase + "\n");
  ExpectNotLogged(phrase);
}

TEST_F(InstallationPassPhraseTest, EachInstallationHasItsOwnAndAMissingFolderIsMade) {
  // Three levels are absent, so making only the last folder would not be enough.
  const fs::path other = data.Path() / "not" / "there" / "yet";
  const std::string first = SavePassPhraseForGame(std::nullopt, data.Path());
  const std::string second = SavePassPhraseForGame(std::nullopt, other);
  EXPECT_EQ(second.size(), 64u);
  EXPECT_NE(first, second);
  EXPECT_EQ(Mode(InstallationPassPhrasePath(other)), 0600u);
  ExpectNotLogged(first);
  ExpectNotLogged(second);
}

TEST_F(InstallationPassPhraseTest, TheVariableWinsAndLeavesTheFolderAlone) {
  // A phrase from the variable is used as given: this one has 17 characters and spaces, so the
  // 64-digit rule holds only for the file.
  EXPECT_EQ(SavePassPhraseForGame("from the variable", data.Path()), "from the variable");
  EXPECT_TRUE(Entries(data.Path()).empty());
  EXPECT_TRUE(log.Lines().empty());

  // Also over a phrase the folder already has.
  const std::string own = SavePassPhraseForGame(std::nullopt, data.Path());
  EXPECT_EQ(SavePassPhraseForGame("from the variable", data.Path()), "from the variable");
  EXPECT_EQ(ReadAll(File()), own + "\n");
}

TEST_F(InstallationPassPhraseTest, InspectingNeverMakesOrChangesTheFile) {
  InstallationPassPhrase found = ReadInstallationPassPhrase(data.Path(), InstallationPassPhraseUse::Inspect);
  EXPECT_EQ(found.status, InstallationPassPhraseStatus::Missing);
  EXPECT_TRUE(found.phrase.empty());
  EXPECT_TRUE(Entries(data.Path()).empty());

  // Any 64 lower-case hexadecimal digits are valid in form; reading does not ask for variety.
  const std::string phrase(64, 'a');
  WriteAll(File(), phrase + "\n");
  fs::permissions(File(), fs::perms(0644));
  found = ReadInstallationPassPhrase(data.Path(), InstallationPassPhraseUse::Inspect);
  EXPECT_EQ(found.status, InstallationPassPhraseStatus::Read);
  EXPECT_EQ(found.phrase, phrase);
  // Inspect reads a file that is open to others but neither tightens it nor logs a warning, unlike
  // Own in the next test.
  EXPECT_EQ(Mode(File()), 0644u);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(InstallationPassPhraseTest, AFileOpenToOthersIsTightenedWithOneWarning) {
  const std::string phrase = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
  // The owner part is always 6 and the rest varies: group and others, group alone, others alone,
  // then everyone with write access. A check of just one of the two groups of bits would miss 0640
  // or 0606.
  for (const unsigned mode : {0644u, 0640u, 0606u, 0666u}) {
    SCOPED_TRACE(mode);
    log.Clear();
    WriteAll(File(), phrase);  // the line break is optional
    fs::permissions(File(), fs::perms(mode));
    const InstallationPassPhrase found =
        ReadInstallationPassPhrase(data.Path(), InstallationPassPhraseUse::Own);
    EXPECT_EQ(found.status, InstallationPassPhraseStatus::Read);
    EXPECT_TRUE(found.tightened);
    EXPECT_EQ(found.looseMode, mode);
    EXPECT_EQ(found.phrase, phrase);
    EXPECT_EQ(Mode(File()), 0600u);

    // The direct read above left the file at 0600, so it has to be opened up again for this call
    // to find something to tighten.
    fs::permissions(File(), fs::perms(mode));
    EXPECT_EQ(SavePassPhraseForGame(std::nullopt, data.Path()), phrase);
    // The log was last cleared before both calls, so a single line here covers the direct read and
    // the game's call together.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].severity, engine::LogSeverity::Warning);
    EXPECT_NE(log.Lines()[0].message.find(File().string()), std::string::npos);
    EXPECT_NE(log.Lines()[0].message.find("it is 0600 now"), std::string::npos) << log.Lines()[0].message;
    // Tightening touches only the mode: the phrase was written without a line break and none is
    // added.
    EXPECT_EQ(ReadAll(File()), phrase);
  }
  ExpectNotLogged(phrase);
}

TEST_F(InstallationPassPhraseTest, ADamagedFileGivesOneErrorAndIsKept) {
  const std::string good(64, '7');
  struct Case {
    std::string bytes;
    const char* reason;
  };
  // One final line feed is allowed and nothing else. Dropping a digit leaves 63, and adding A or g
  // brings the count back to 64, so those two fail on the letter alone. The zero-byte case is also
  // 64 long (32 + 1 + 31) and needs the explicit length, as a plain literal would end at the zero.
  const Case cases[] = {
      {"", "empty"},
      {"\n", "not 64 hexadecimal digits"},
      {good.substr(1) + "\n", "not 64 hexadecimal digits"},
      {good + "7\n", "not 64 hexadecimal digits"},
      {good + "\n\n", "not 64 hexadecimal digits"},
      {good + "\r\n", "not 64 hexadecimal digits"},
      {good.substr(1) + "A", "not 64 hexadecimal digits"},
      {good.substr(1) + "g", "not 64 hexadecimal digits"},
      {std::string(300, 'a'), "not 64 hexadecimal digits"},
      {good.substr(0, 32) + std::string("\0", 1) + good.substr(33), "not 64 hexadecimal digits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    log.Clear();
    WriteAll(File(), c.bytes);
    // A looser mode could add a tightening warning and upset the count of exactly one line.
    fs::permissions(File(), fs::perms(0600));
    EXPECT_EQ(SavePassPhraseForGame(std::nullopt, data.Path()), "");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].severity, engine::LogSeverity::Error);
    const std::string& line = log.Lines()[0].message;
    EXPECT_TRUE(line.starts_with("The save pass phrase file " + File().string() + " is damaged (" + c.reason +
                                 "); save files are off for this run."))
        << line;
    EXPECT_EQ(ReadAll(File()), c.bytes) << "the file was replaced";
    // For the empty case ReadAll would return the same for a file that is gone, so the listing is
    // what proves it still exists.
    EXPECT_EQ(Entries(data.Path()), std::vector<std::string>{"save-pass-phrase"});
    // Searching for the first eight characters also catches a message that quotes only part of the
    // content. The empty and the one-character cases are too short for that.
    if (c.bytes.size() > 8) ExpectNotLogged(c.bytes.substr(0, 8));
  }
}

TEST_F(InstallationPassPhraseTest, AnUnreadableFileGivesOneErrorAndIsKept) {
  // A directory in the file's place cannot be read as a file even by root, whom permission bits
  // would not stop. With an entry inside, it cannot be removed by a plain delete or replaced by a
  // rename either.
  fs::create_directory(File());
  fs::create_directory(File() / "inside");
  EXPECT_EQ(SavePassPhraseForGame(std::nullopt, data.Path()), "");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].severity, engine::LogSeverity::Error);
  EXPECT_TRUE(log.Lines()[0].message.starts_with("Cannot read the save pass phrase file " + File().string() +
                                                 ": not a regular file; save files are off for this run."))
      << log.Lines()[0].message;
  EXPECT_TRUE(fs::is_directory(File() / "inside"));
}

}  // namespace
}  // namespace vowline::utilities
