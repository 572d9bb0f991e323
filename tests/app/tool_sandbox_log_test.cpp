// "vowline-tool sandbox-log" through its entry point with string streams and a temporary folder: the
// table, the service filter, damaged lines reported by number and skipped, the default file, usage
// errors, --follow picking up appended lines, and a log the sandbox itself wrote.

#include "app/tool_sandbox_log.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/world.h"
#include "platform/services/sandbox/sandbox_runtime.h"
#include "tests/support/test_world.h"

namespace vowline::app {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

constexpr const char* kLog =
    R"({"frame":0,"time":0,"service":"sandbox","op":"Start","args":{"settings":"sandbox.json"}})"
    "\n"
    R"({"frame":12,"time":0.2,"service":"applovinMax","op":"SetSdkKey","args":{"sdkKey":"***"}})"
    "\n"
    R"({"frame":27,"time":0.45,"service":"applovinMax","op":"InitializeSdk","args":{},)"
    R"("result":{"consentDialogState":"Applies","countryCode":"DE"}})"
    "\n"
    R"({"frame":30,"time":0.5,"service":"firebaseAnalytics","op":"LogEvent","args":{"name":"LevelEvent",)"
    R"("parameters":{"LevelID":"Level 3","Index":3}}})"
    "\n";

// The spacing is part of the expected output, because the tests compare whole tables character by
// character.
constexpr const char* kHeader =
    " FRAME       TIME  SERVICE               OP                                 DETAILS\n";

class ToolSandboxLog : public ::testing::Test {
 protected:
  // waitForMore is what --follow calls when it has read all there is; returning false ends the
  // run. Runs without --follow leave it empty.
  Outcome Run(std::vector<std::string> args, std::function<bool()> waitForMore = {}) {
    std::ostringstream out, err;
    SandboxLogIo io{out, err, dir.Path() / "default-data", std::move(waitForMore)};
    const int status = RunSandboxLogCommand(args, io);
    return {status, out.str(), err.str()};
  }
  // The name may include a folder, which is created first. Binary mode keeps the line ends exactly
  // as the test wrote them, and an existing file is replaced.
  std::string Write(const char* name, std::string_view text) {
    const fs::path file = dir.Path() / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  testing::TempDir dir;
};

TEST_F(ToolSandboxLog, PrintsOneRowALineWithArgsAndResults) {
  const Outcome run = Run({Write("events.jsonl", kLog)});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Times get three decimals, so 0.2 prints as 0.200. Arguments print as name=value, a nested
  // object stays compact JSON, and a result follows an arrow. InitializeSdk has no arguments, so
  // its details begin with the arrow.
  EXPECT_EQ(run.out,
            std::string(kHeader) +
                "     0      0.000  sandbox               Start                              "
                "settings=sandbox.json\n"
                "    12      0.200  applovinMax           SetSdkKey                          sdkKey=***\n"
                "    27      0.450  applovinMax           InitializeSdk                      -> "
                "consentDialogState=Applies countryCode=DE\n"
                "    30      0.500  firebaseAnalytics     LogEvent                           name=LevelEvent "
                "parameters={\"LevelID\":\"Level 3\",\"Index\":3}\n");
}

TEST_F(ToolSandboxLog, ShowsOneServiceInAnyLetterCase) {
  for (const char* name : {"applovinMax", "APPLOVINMAX"}) {
    const Outcome run = Run({"--service", name, Write("events.jsonl", kLog)});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.find("firebaseAnalytics"), std::string::npos);
    // "Start" belongs to the sandbox service, so its absence shows that rows of every other
    // service are dropped, not just the analytics one.
    EXPECT_EQ(run.out.find("Start"), std::string::npos);
    EXPECT_NE(run.out.find("SetSdkKey"), std::string::npos);
    EXPECT_NE(run.out.find("InitializeSdk"), std::string::npos);
  }
}

TEST_F(ToolSandboxLog, DamagedLinesAreReportedByNumberAndSkipped) {
  const std::string file =
      Write("events.jsonl", std::string(kLog) +
                                "{\"frame\":31,\"time\":0.5,\"service\":\"review\",\"o\n"
                                R"({"frame":32,"time":0.5,"service":"review"})"
                                "\n"
                                R"([1,2])"
                                "\n\n"
                                R"({"frame":40,"time":0.6,"service":"review","op":"Ok","args":{}})");
  const Outcome run = Run({file});
  // One damaged line is enough for status 1, although the good rows are still printed.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "vowline-tool: " + file + ":5: damaged line skipped: not a JSON object\n" +
                         "vowline-tool: " + file + ":6: damaged line skipped: no op\n" +
                         "vowline-tool: " + file + ":7: damaged line skipped: not a JSON object\n");
  EXPECT_NE(run.out.find("LogEvent"), std::string::npos);
  EXPECT_NE(run.out.find("    40      0.600  review                Ok"), std::string::npos)
      << "read to the end";
}

TEST_F(ToolSandboxLog, ReadsTheDataFoldersLogByDefault) {
  Write("default-data/sandbox-events.jsonl", kLog);
  // This record has no args and is still shown; of the fields missing in these tests, only a
  // missing op makes a line damaged.
  Write("other/sandbox-events.jsonl", R"({"frame":1,"time":0,"service":"review","op":"FromOther"})");
  // With no arguments the log is sandbox-events.jsonl in the io object's data folder, and --data
  // puts another folder in its place.
  EXPECT_NE(Run({}).out.find("SetSdkKey"), std::string::npos);
  EXPECT_NE(Run({"--data", (dir.Path() / "other").string()}).out.find("FromOther"), std::string::npos);
  const Outcome missing = Run({(dir.Path() / "nothing.jsonl").string()});
  // A log that cannot be found is a failure with status 1; status 2 is kept for a wrong command
  // line.
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("nothing.jsonl: no such file"), std::string::npos);
}

TEST_F(ToolSandboxLog, UsageErrorsSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // "--service" ends the line without a value, while "--data=" gives an empty one, and the two get
  // different messages. No log is written for these cases, so the arguments must be judged before
  // a file is opened.
  for (const Case& c :
       {Case{{"--colour"}, "unknown option '--colour'"}, Case{{"--service"}, "--service needs a value"},
        Case{{"a.jsonl", "b.jsonl"}, "give one FILE"}, Case{{"--data="}, "--data is empty"},
        Case{{"-x"}, "unknown option '-x'"}}) {
    const Outcome run = Run(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  const Outcome help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: vowline-tool sandbox-log"), std::string::npos);
}

TEST_F(ToolSandboxLog, FollowPrintsLinesAsTheyAreAppended) {
  // The second line stops in the middle of its op and has no newline, so the follower must hold it
  // back until the rest arrives instead of calling it damaged.
  const std::string file = Write("events.jsonl", R"({"frame":1,"time":0,"service":"review","op":"First"})"
                                                 "\n"
                                                 R"({"frame":2,"time":0,"service":"review","op":"Sec)");
  int waits = 0;
  // The callback plays the program that writes the log. The first wait completes the half line,
  // the second replaces the file with a shorter one, and the third returns false to end the run.
  const Outcome run = Run({"--follow", file}, [&] {
    ++waits;
    if (waits == 1) {
      // The stream closes with the statement, so the added text is in the file before the follower
      // reads again.
      std::ofstream(file, std::ios::app) << "ond\"}\n";  // the half-written line is completed
    } else if (waits == 2) {
      std::ofstream(file, std::ios::trunc)
          << R"({"frame":1,"time":0,"service":"review","op":"NewSession"})" << '\n';
    }
    return waits < 3;
  });
  EXPECT_EQ(run.status, 0) << run.err;
  const auto first = run.out.find("First");
  const auto second = run.out.find("Second");
  const auto session = run.out.find("NewSession");
  // All three must be found before their positions are compared: a missing text has the largest
  // possible position and could pass as the later one.
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos) << run.out;
  ASSERT_NE(session, std::string::npos) << run.out;
  EXPECT_LT(first, second);
  EXPECT_LT(second, session);
  // The restart is announced on the error stream, apart from the rows, and the status stays 0.
  EXPECT_NE(run.err.find("the log started again"), std::string::npos);
}

class ToolSandboxLogOfTheSandbox : public testing::WorldTest {};

TEST_F(ToolSandboxLogOfTheSandbox, ReadsWhatTheSandboxWrites) {
  const fs::path file = data.Path() / "sandbox-events.jsonl";
  {
    // The runtime lives in its own block, so it is destroyed before the log is read.
    services::sandbox::SandboxRuntime runtime(World(), file);
    // Three steps put the records on frame 3, and at 60 frames a second 3/60 gives the 0.050 in
    // the expected rows.
    Step(3);
    runtime.EventLog().Record("review", "RequestReviewFlow", {});
    // The same operation is recorded again, now with a result: each call makes its own row, and
    // only this one has an arrow. Empty arguments add nothing to the details.
    runtime.EventLog().RecordResult("review", "RequestReviewFlow", {},
                                    services::sandbox::SandboxJson{{"error", "NoError"}, {"ticket", 1}});
    Step();
  }
  std::ostringstream out, err;
  SandboxLogIo io{out, err, data.Path(), {}};
  // No file is named, so the tool has to find the log through the data folder, under the same name
  // the runtime was given.
  EXPECT_EQ(RunSandboxLogCommand(std::vector<std::string>{}, io), 0) << err.str();
  EXPECT_EQ(out.str(), std::string(kHeader) +
                           "     3      0.050  review                RequestReviewFlow\n"
                           "     3      0.050  review                RequestReviewFlow                  -> "
                           "error=NoError ticket=1\n");
}

}  // namespace
}  // namespace vowline::app
