/*
 * Checks the notifications command inside the test process and the built game as a separate
 * program, with a temporary folder between them. The two sides share no memory: JSON goes through
 * "write" into notifications.bin, the game reads and rewrites that file, and "print" turns it back
 * into JSON to compare. The file must therefore be written before the game starts and printed
 * after it has ended. Damaged bytes go the same way, to show what each side does with them.
 */
#include "app/tool_notifications.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/test_world.h"

namespace vowline::app {
namespace {

struct Result {
  int status;
  std::string out, err;
};

// The data folder stays empty unless a case needs one; "print" and "write" get full paths in their
// arguments, while "list" finds its file through the folder.
Result Tool(const std::vector<std::string>& args, const std::filesystem::path& dataDir = {}) {
  std::ostringstream out, err;
  NotificationsCommandIo io{out, err, dataDir};
  const int status = RunNotificationsCommand(args, io);
  return {status, out.str(), err.str()};
}

// The redirect puts stderr into the captured text, so log lines can be searched; the other half of
// the returned pair is dropped.
std::string RunGame(const std::string& args) {
  return testing::RunCommand(std::string(VOWLINE_GAME_EXECUTABLE) + " " + args + " 2>&1").second;
}

// The search moves on by one character, so overlapping matches count: "aa" is found twice in
// "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(ToolNotifications, WriteThenPrintRoundTripsAndDamageIsRefused) {
  testing::TempDir dir;
  const auto json = dir.Path() / "in.json";
  const auto bin = dir.Path() / "notifications.bin";
  // The unnamed stream closes at the end of this statement, so the text is on disk before the tool
  // opens it.
  std::ofstream(json) << R"({"notifications": [
      {"id": 12, "title": "Back soon", "data": "level=4", "deliveryTime": "2031-05-06 09:30:00", "priority": 2},
      {"id": null, "badge": 3, "deliveryTicks": 5, "delayed": true}]})";
  ASSERT_EQ(Tool({"write", json.string(), bin.string()}).status, 0);
  const Result printed = Tool({"print", bin.string()});
  ASSERT_EQ(printed.status, 0) << printed.err;
  const auto out = nlohmann::json::parse(printed.out);
  EXPECT_EQ(out["version"], 2);
  ASSERT_EQ(out["notifications"].size(), 2u);
  EXPECT_EQ(out["notifications"][0]["id"], 12);
  EXPECT_EQ(out["notifications"][0]["deliveryTime"], "2031-05-06 09:30:00");
  EXPECT_EQ(out["notifications"][0]["data"], "level=4");
  EXPECT_TRUE(out["notifications"][1]["id"].is_null());
  EXPECT_EQ(out["notifications"][1]["badge"], 3);

  // The length is given because the last byte is zero; a plain C string would end after two bytes.
  std::ofstream(bin, std::ios::binary | std::ios::trunc) << std::string("\x02\x05\x00", 3);
  const Result damaged = Tool({"print", bin.string()});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.err.find("is damaged"), std::string::npos) << damaged.err;

  // A bare array is accepted as input too, as the next test shows, so the status 1 here comes from
  // the date's form.
  std::ofstream(json, std::ios::trunc) << R"([{"deliveryTime": "31/12/2030"}])";
  EXPECT_EQ(Tool({"write", json.string(), bin.string()}).status, 1);
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{}, {"print"}, {"write", "a"}, {"open", "x"}, {"frobnicate"}})
    EXPECT_EQ(Tool(wrong, dir.Path()).status, 2);
}

// A sandbox run (the bot answers the consent dialog) that goes to the background and back keeps a stored
// future notification (the sandbox settings reschedule after clearing); a damaged file is one line and a
// clean start.
TEST(ToolNotifications, APausedSandboxRunKeepsTheFileTheToolPrints) {
  testing::TempDir dir;
  const auto data = dir.Path() / "data";
  std::filesystem::create_directories(data);
  const auto sandbox = dir.Path() / "sandbox.json";
  std::ofstream(sandbox) << "{}";
  const auto json = dir.Path() / "in.json";
  std::ofstream(json) << R"([{"id": 77, "title": "Come back", "deliveryTime": "2099-06-01 12:00:00"}])";
  ASSERT_EQ(Tool({"write", json.string(), (data / "notifications.bin").string()}).status, 0);
  const std::string run = "--headless --autoplay --frames 400 --seed 1 --log-level info --data " +
                          data.string() + " --sandbox " + sandbox.string() + " --pause-at 3 --resume-at 4";

  const std::string output = RunGame(run);
  const Result printed = Tool({"print", (data / "notifications.bin").string()});
  ASSERT_EQ(printed.status, 0) << printed.err;
  const auto stored = nlohmann::json::parse(printed.out)["notifications"];
  ASSERT_EQ(stored.size(), 1u) << printed.out;
  EXPECT_EQ(stored[0]["id"], 77);
  EXPECT_EQ(stored[0]["deliveryTime"], "2099-06-01 12:00:00");
  const Result listed = Tool({"list"}, data);
  ASSERT_EQ(listed.status, 0) << listed.err;
  // Scheduled at the pause, cleared from the device at the resume and pending again until the next.
  EXPECT_TRUE(nlohmann::json::parse(listed.out)["scheduled"].empty()) << listed.out;
  EXPECT_NE(output.find("Scheduled notification with \"77\" id."), std::string::npos) << output;

  std::ofstream(data / "notifications.bin", std::ios::binary | std::ios::trunc) << "\x02\x7f\x13garbage!";
  const std::string damaged = RunGame(run);
  // Exactly one: a second report from the same run, say at the resume, would fail here.
  EXPECT_EQ(Occurrences(damaged, "notifications.bin is damaged"), 1u) << damaged;
  EXPECT_TRUE(std::filesystem::exists(data / "notifications.bin.damaged-1"));
  // The damaged bytes were moved aside under a numbered name, and a readable file with no entries
  // stands in the old place.
  const Result clean = Tool({"print", (data / "notifications.bin").string()});
  ASSERT_EQ(clean.status, 0) << clean.err;
  EXPECT_TRUE(nlohmann::json::parse(clean.out)["notifications"].empty());
}

}  // namespace
}  // namespace vowline::app
