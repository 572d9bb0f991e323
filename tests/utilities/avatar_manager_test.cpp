/*
 * Checks loading a picture list from a content root, looking pictures up by index and picking them
 * at random, together with the messages logged on failure. The fixture points the global content
 * root at its own temporary folder, so a test writes its asset and pictures there before loading
 * them. Tests of indices and random picks skip loading and hand the manager a database built in
 * memory. A log capture lives beside the manager, so a test can compare both the result and what
 * was logged.
 */
#include "utilities/avatar_manager.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "tests/support/test_world.h"

namespace vowline::utilities {
namespace {

using engine::LogSeverity;
using engine::Resources;
using engine::Texture;

constexpr const char* kEmpty =
    "\"avatarSprites\" is empty. Please add sprite at Assets/Resources/AvatarDatabase.asset.";

// The leading :: matters: inside vowline, a plain testing names vowline::testing, which holds
// TempDir.
class AvatarManagerTest : public ::testing::Test {
 public:
  AvatarManagerTest() { Resources::SetContentRoot(content.Path()); }
  // The body runs before content is destroyed, so the global root moves away before its folder is
  // deleted.
  ~AvatarManagerTest() override { Resources::SetContentRoot(Resources::DefaultContentRoot()); }

 protected:
  void Write(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories((content.Path() / name).parent_path());
    std::ofstream(content.Path() / name, std::ios::binary) << bytes;
  }
  // A 2 x 2 picture of one colour, as an uncompressed 32-bit BMP.
  void WritePicture(const std::string& name, std::uint8_t red) {
    std::string bmp;
    // Low byte first, as BMP expects. u32 sends the low half and then the high half, so 70 becomes
    // 46 00 00 00 in hex.
    const auto u16 = [&](std::uint32_t v) { bmp += char(v & 0xFF), bmp += char(v >> 8); };
    const auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    bmp += "BM";
    // The 2-byte mark, these 12 bytes and the 40-byte header make 54, which is where the pixels
    // begin. Four pixels of 4 bytes add 16, for a file of 70 bytes.
    u32(54 + 16), u32(0), u32(54);             // file size, reserved, pixel offset
    u32(40), u32(2), u32(2), u16(1), u16(32);  // header size, width, height, planes, bits
    // No compression, 16 bytes of pixels, the resolution in pixels per metre both ways, and no
    // palette.
    u32(0), u32(16), u32(2835), u32(2835), u32(0), u32(0);
    for (int i = 0; i < 4; ++i) bmp += std::string{char(0), char(0), char(red), char(255)};  // B G R A
    Write(name, bmp);
  }
  static std::shared_ptr<AvatarDatabase> Database(int count) {
    auto database = std::make_shared<AvatarDatabase>();
    for (int i = 0; i < count; ++i) {
      // Each entry is its own texture, so tests can tell them apart by pointer.
      database->avatarSprites.push_back(Texture::Solid(1, 1, 0xFF0000FFu, "Avatar" + std::to_string(i)));
    }
    return database;
  }

  testing::TempDir content;
  engine::LogCapture log;
};

TEST_F(AvatarManagerTest, LoadsThePicturesTheAssetNames) {
  WritePicture("Textures/Avatars/A.bmp", 10);
  WritePicture("Textures/Avatars/B.bmp", 200);
  Write(
      "AvatarDatabase.json",
      R"({"avatarSprites": ["@Textures/Avatars/A.bmp", "@Textures/Avatars/Missing.bmp", "@Textures/Avatars/B.bmp"]})");
  AvatarManager avatars;
  ASSERT_TRUE(avatars.LoadAvatarDatabase());
  ASSERT_EQ(avatars.GetAvatarSpriteCount(), 3);
  ASSERT_NE(avatars.GetAvatarSprite(0), nullptr);
  EXPECT_EQ(avatars.GetAvatarSprite(0)->width, 2);
  // Red is the third byte of a pixel in the file but the first one once loaded.
  EXPECT_EQ(avatars.GetAvatarSprite(0)->pixels[0], 10);
  EXPECT_EQ(avatars.GetAvatarSprite(1), nullptr);  // its slot stays, so indices match the asset
  EXPECT_EQ(avatars.GetAvatarSprite(2)->pixels[0], 200);
  EXPECT_TRUE(log.Contains(LogSeverity::Error, "Missing.bmp"));
}

// Does without the fixture, whose constructor would point the root at an empty folder.
TEST(AvatarManagerContent, TheShippedDatabaseHasItsPictures) {
  Resources::SetContentRoot(Resources::DefaultContentRoot());
  engine::LogCapture log;
  AvatarManager avatars;
  ASSERT_TRUE(avatars.LoadAvatarDatabase());
  EXPECT_GE(avatars.GetAvatarSpriteCount(), 8);
  for (int i = 0; i < avatars.GetAvatarSpriteCount(); ++i) {
    const auto picture = avatars.GetAvatarSprite(i);
    ASSERT_NE(picture, nullptr) << i;
    EXPECT_EQ(picture->width, picture->height);
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AvatarManagerTest, AMissingAssetIsAWarningAndLeavesNoPictures) {
  AvatarManager avatars;
  EXPECT_FALSE(avatars.LoadAvatarDatabase());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].severity, LogSeverity::Warning);
  EXPECT_EQ(log.Lines()[0].message, "The avatar database AvatarDatabase is missing from " +
                                        content.Path().string() + "; players are shown without avatars");
  EXPECT_EQ(avatars.GetAvatarDatabase(), nullptr);
  EXPECT_EQ(avatars.GetAvatarSpriteCount(), 0);

  // With no database the operations answer as for an empty one.
  EXPECT_EQ(avatars.GetRandomAvatarSprite(), nullptr);
  EXPECT_TRUE(log.Contains(LogSeverity::Error, kEmpty));
  EXPECT_EQ(avatars.GetAvatarSprite(0), nullptr);
  EXPECT_TRUE(log.Contains(LogSeverity::Error, "\"0\" is outside the \"avatarSprites\" length."));

  // A damaged asset is the loader's error; the manager keeps no database.
  Write("AvatarDatabase.json", "{\"avatarSprites\": [");
  // The content root is not set again after the write, so this also shows that the earlier miss
  // was not remembered.
  EXPECT_FALSE(avatars.LoadAvatarDatabase());
  EXPECT_TRUE(log.Contains(LogSeverity::Error, "AvatarDatabase.json: not valid JSON"));
  EXPECT_EQ(avatars.GetAvatarDatabase(), nullptr);
}

TEST_F(AvatarManagerTest, IndicesOutsideTheListAreErrors) {
  AvatarManager avatars;
  avatars.SetAvatarDatabase(Database(3));
  // One below the range, the first index past three entries, and one far beyond.
  for (int index : {-1, 3, 1000}) {
    log.Clear();
    EXPECT_EQ(avatars.GetAvatarSprite(index), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].severity, LogSeverity::Error);
    EXPECT_EQ(log.Lines()[0].message,
              "\"" + std::to_string(index) + "\" is outside the \"avatarSprites\" length.");
  }
  log.Clear();
  EXPECT_EQ(avatars.GetAvatarSprite(2), avatars.GetAvatarDatabase()->avatarSprites[2]);
  EXPECT_TRUE(log.Lines().empty());

  avatars.SetAvatarDatabase(Database(0));
  EXPECT_EQ(avatars.GetRandomAvatarSprite(), nullptr);
  // The log was still empty before the random pick, so this one line comes from it.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].message, kEmpty);
}

TEST_F(AvatarManagerTest, RandomPicturesAreEquallyLikelyAndRepeatWithTheSeed) {
  AvatarManager avatars;
  avatars.SetAvatarDatabase(Database(4));
  engine::Random::Seed(8);
  std::map<const Texture*, int> seen;
  std::vector<const Texture*> firstTen;
  for (int i = 0; i < 4000; ++i) {
    const Texture* picked = avatars.GetRandomAvatarSprite().get();
    ASSERT_NE(picked, nullptr);
    ++seen[picked];
    if (i < 10) firstTen.push_back(picked);
  }
  ASSERT_EQ(seen.size(), 4u);
  // 4000 draws over 4 pictures average 1000 each with a standard deviation of about 27, so 100
  // leaves ample room. The fixed seed keeps the counts the same from run to run.
  for (const auto& [texture, count] : seen) EXPECT_NEAR(count, 1000, 100);
  engine::Random::Seed(8);
  for (const Texture* expected : firstTen) EXPECT_EQ(avatars.GetRandomAvatarSprite().get(), expected);
}

}  // namespace
}  // namespace vowline::utilities
