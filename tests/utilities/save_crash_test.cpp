// A process killed in the middle of a save must leave a file that reads whole: the old record or the
// new one, never a mix or a cut.

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/test_world.h"
#include "utilities/save_file.h"

// Kills a child process in the middle of its saving, again and again, and checks that the save
// file still decodes to one whole record. The test writes a first record itself, then in each
// round spawns the child on the folder, waits for one byte on a pipe, sleeps a random few
// milliseconds, sends SIGKILL, reaps the child and reads the file back. The same file carries over
// between rounds, so each child starts on what the last one left.
extern char** environ;

namespace vowline::utilities {
namespace {

constexpr std::string_view kPhrase = "crash-test-phrase";

// A record is whole when its payload is all the counter's letter.
bool IsWholeRecord(const std::string& text, int& counter) {
  // With exceptions turned off, bad JSON gives a discarded value, which fails the is_object test
  // below.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object() || !json.contains("counter") || !json.contains("payload")) return false;
  counter = json["counter"].get<int>();
  const std::string payload = json["payload"].get<std::string>();
  // The letter ties the payload to its counter: 27 % 26 is 1, so record 27 must be all 'b', and a
  // payload mixed from two neighbouring records is refused.
  const char letter = static_cast<char>('a' + counter % 26);
  return !payload.empty() && payload.find_first_not_of(letter) == std::string::npos;
}

TEST(SaveCrash, KillingASavingProcessLeavesAReadableFile) {
  testing::TempDir data;
  const std::filesystem::path file = data.Path() / "CrashRecord.bin";
  std::string error;
  ASSERT_TRUE(WriteSaveFile(file, R"({"counter":0,"payload":"a"})", kPhrase, error)) << error;

  std::string environment = "VOWLINE_SAVE_PASS_PHRASE=" + std::string(kPhrase);
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  // envp holds only pointers, so environment must stay alive and unchanged until the last spawn.
  envp.push_back(environment.data());
  envp.push_back(nullptr);

  // The fixed seed repeats the same delays in each run, though the scheduler still moves the exact
  // moment of the kill.
  std::mt19937 draw(20261223);
  std::uniform_int_distribution<int> delayUs(0, 8000);
  constexpr int kKills = 60;
  for (int kill = 0; kill < kKills; ++kill) {
    std::string child = VOWLINE_SAVE_KILL_CHILD;
    std::string dir = data.Path().string();
    char* argv[] = {child.data(), dir.data(), nullptr};
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, child.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    ASSERT_EQ(spawned, 0);
    char byte = 0;
    // The parent has closed its own write end, so a child that dies before writing gives end of
    // file here instead of a read that waits forever.
    const bool saving = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (saving) std::this_thread::sleep_for(std::chrono::microseconds(delayUs(draw)));
    ::kill(pid, SIGKILL);
    int status = 0;
    // Reaping comes before the file is read, so the child can no longer be writing to it.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(saving && WIFSIGNALED(status)) << "the child ended on its own with status " << status;

    std::string plain;
    std::string reason;
    ASSERT_EQ(ReadSaveFile(file, kPhrase, plain, reason), SaveFileRead::Ok)
        << "after kill " << kill << ": " << reason;
    int counter = -1;
    ASSERT_TRUE(IsWholeRecord(plain, counter)) << "after kill " << kill;
    // Every child finished its first save before the kill.
    EXPECT_GE(counter, 1);
  }
}

}  // namespace
}  // namespace vowline::utilities
