/*
 * Checks which addresses Application hands to its URL opener, and how it reports its name, data
 * folder and frame rate. The opener is replaced by a lambda that records each address, so the test
 * sees both the returned answer and what would have been opened.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/application.h"
#include "tests/support/test_world.h"

namespace vowline::engine {
namespace {

class ApplicationTest : public testing::WorldTest {};

TEST_F(ApplicationTest, OpensOnlyHttpAndHttpsAddresses) {
  std::vector<std::string> opened;
  Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
  // The scheme matches in either case, a host must follow the slashes, and a space or line break
  // refuses the whole address.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://example.com/terms", true},
      {"HTTP://example.com", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
      {"https://", false},
      {"https:///path", false},
      {"https://exa mple.com", false},
      {"https://example.com/\n--flag", false},
      {"", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(Application::OpenURL(url), allowed) << url;
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/terms", "HTTP://example.com"}));
  EXPECT_TRUE(log.Contains(LogSeverity::Warning, "Refusing to open"));
}

TEST_F(ApplicationTest, IdentityAndDataFolder) {
  EXPECT_EQ(Application::productName, "Vowline");
  EXPECT_FALSE(Application::version().empty());
  EXPECT_EQ(Application::persistentDataPath(), std::filesystem::absolute(data.Path()));
  const auto nested = data.Path() / "a" / "b";
  EXPECT_TRUE(Application::SetPersistentDataPath(nested));
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  // Zero is not kept as a rate; it reads back as -1.
  Application::SetTargetFrameRate(0);
  EXPECT_EQ(Application::targetFrameRate(), -1);
  Application::SetTargetFrameRate(60);
  EXPECT_EQ(Application::targetFrameRate(), 60);
}

}  // namespace
}  // namespace vowline::engine
