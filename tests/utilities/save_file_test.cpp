// Save files: byte-for-byte against records built independently with the openssl command line, round
// trips, the length prefix at its size boundaries, every kind of damage with its reason, and the
// file operations on a temporary folder.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crypto/crypto.h"
#include "platform/engine/log.h"
#include "tests/support/test_world.h"
#include "utilities/save_file.h"

namespace vowline::utilities {
namespace {
// This file's own scope: other tests of its binary have helpers of the same names.
namespace save_file_test {

namespace fs = std::filesystem;

// The damage table below tries the same phrase with only its last letter in upper case, so a
// comparison or key that ignored case would show.
constexpr std::string_view kPhrase = "vowline-test-pass";

// Made once with: key=$(printf %s "$phrase" | openssl md5 -r | cut -c1-32)
//   printf %s "$text" | openssl enc -des-ede-ecb -K "$key" -nosalt | base64 -w0
// and the length prefix worked out by hand (32 = 0x20; 172 = 0x2C | 0x80, then 0x01).
struct Fixture {
  // The prefix counts the characters of the Base64 text, not the bytes of the plain text.
  std::string plain;
  std::string base64;
  std::string prefix;
  std::string File() const { return prefix + base64; }
};
// The 23 bytes of text are padded to 24, three cipher blocks, which make exactly 32 Base64
// characters without an equals sign.
const Fixture kSmall{R"({"Coins":120,"Level":7})", "S2xNMrGCoTzkMXeYvo0YauoYyPm2PvVb", "\x20"};
const Fixture kLong{
    "{\"PlayerName\":\"Zo\xc3\xab\",\"Stars\":[3,2,1,3],\"Outfit\":{\"Dress\":\"ClassicDress\",\"Veil\":"
    "\"ClassicVeil\"},\"Note\":\"na\xc3\xafve caf\xc3\xa9 \xe2\x80\x94 \xe7\xb5\x90\xe5\xa9\x9a\"}",
    "Iw9nG3ajAPTN3Xxz0kz0fEQwy3vcR93LV8QIYw9sD2x2mMpue0c7emsmDvHWQtXFr2dKGAnAFBD+qI0OykOtkQxWLoxCNJ25zQ8xDEbk"
    "gY+qCxZk0H85uruo1o5Z+7dc28XZoQPWlSXudHpSE8UC+g0yY69mLCX9PN6FPmrieR4=",
    "\xac\x01"};
// Empty text still gets a full block of padding: 8 cipher bytes make 12 Base64 characters, hence
// the prefix 0x0C.
const Fixture kEmpty{"", "+tjWyZRjQiA=", "\x0c"};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Opening truncates, so a short record written over a longer one leaves no old tail behind.
void WriteAll(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A mistake made alike in encoding and decoding would survive a round trip, but not a comparison
// with fixed bytes. Each fixture therefore goes through both directions separately.
TEST(SaveFile, MatchesIndependentlyBuiltRecords) {
  testing::TempDir dir;
  for (const Fixture* f : {&kEmpty, &kSmall, &kLong}) {
    SCOPED_TRACE(f->base64);
    EXPECT_EQ(EncryptText(f->plain, kPhrase), f->base64);
    EXPECT_EQ(EncodeSaveFile(f->plain, kPhrase), f->File());
    std::string error;
    ASSERT_TRUE(WriteSaveFile(dir.Path() / "Stats.bin", f->plain, kPhrase, error)) << error;
    EXPECT_EQ(ReadAll(dir.Path() / "Stats.bin"), f->File());

    std::string plain, reason;
    ASSERT_TRUE(DecodeSaveFile(f->File(), kPhrase, plain, reason)) << reason;
    EXPECT_EQ(plain, f->plain);
    ASSERT_TRUE(DecryptText(f->base64, kPhrase, plain, reason)) << reason;
    EXPECT_EQ(plain, f->plain);
  }
}

TEST(SaveFile, RoundTripsAndKeepsWholeBlocks) {
  std::string big;
  // Each piece contains the length reached so far, so no two pieces are equal and a lost or
  // swapped part would change the result.
  while (big.size() < 64 * 1024)
    big += "{\"k\":\"caf\xc3\xa9 \xf0\x9f\x92\x8d\",\"n\":" + std::to_string(big.size()) + "},";
  // The fourth text ends its string with U+10FFFF, the highest code point there is, so the UTF-8
  // check must accept its upper limit.
  const std::string texts[] = {"", "{}", "{\"Coins\":120}", "\"\xe7\xb5\x90\xe5\xa9\x9a \xf4\x8f\xbf\xbf\"",
                               big};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size());
    const std::string base64 = EncryptText(text, kPhrase);
    EXPECT_EQ(base64.size() % 4, 0u);
    std::string cipher, reason;
    ASSERT_TRUE(crypto::Base64Decode(base64, cipher, reason)) << reason;
    EXPECT_EQ(cipher.size() % 8, 0u);
    // Strictly greater, because padding adds between one and eight bytes: a text that already
    // fills whole blocks gets one block more.
    EXPECT_GT(cipher.size(), text.size());

    std::string plain;
    ASSERT_TRUE(DecodeSaveFile(EncodeSaveFile(text, kPhrase), kPhrase, plain, reason)) << reason;
    EXPECT_EQ(plain, text);
  }
}

TEST(SaveFile, LengthPrefixTakesSevenBitsPerByte) {
  // The lowest seven bits come first and the high bit says that another byte follows. 300 is 2 *
  // 128 + 44, so it becomes 0x2C | 0x80 = 0xAC, then 0x02. Four bytes carry 28 bits, so the
  // largest 32-bit length leaves 0x0F for the fifth. Zero is built with a count, as a literal
  // would be an empty string.
  const std::pair<std::uint32_t, std::string> cases[] = {
      {0, std::string(1, '\0')},
      {1, "\x01"},
      {127, "\x7f"},
      {128, "\x80\x01"},
      {300, "\xac\x02"},
      {16383, "\xff\x7f"},
      {16384, "\x80\x80\x01"},
      {(1u << 21) - 1, "\xff\xff\x7f"},
      {1u << 28, "\x80\x80\x80\x80\x01"},
      {0xffffffffu, "\xff\xff\xff\xff\x0f"},
  };
  for (const auto& [length, bytes] : cases) EXPECT_EQ(EncodeLengthPrefix(length), bytes) << length;

  // Through whole files: 87 and 88 bytes of text give 120 and 128 characters of Base64; 12279 and
  // 12280 give 16376 and 16384.
  const std::pair<std::size_t, std::size_t> sizes[] = {{87, 1}, {88, 2}, {12279, 2}, {12280, 3}};
  for (const auto& [plainSize, prefixSize] : sizes) {
    // 87 bytes are padded to 88, which Base64 turns into 30 groups of four, 120 characters; 88
    // bytes grow to 96 and give 128, the first length that needs two prefix bytes. In the same way
    // 12279 and 12280 lie on either side of the step to three.
    const std::string file = EncodeSaveFile(std::string(plainSize, 'a'), kPhrase);
    const std::size_t textSize = file.size() - prefixSize;
    EXPECT_EQ(file.substr(0, prefixSize), EncodeLengthPrefix(static_cast<std::uint32_t>(textSize)))
        << plainSize;
    std::string plain, reason;
    EXPECT_TRUE(DecodeSaveFile(file, kPhrase, plain, reason)) << reason;
  }
}

TEST(SaveFile, IgnoresBytesAfterTheRecord) {
  std::string plain, reason;
  // The prefix alone decides where the record ends. The tail has spaces and a 0xFF byte, which the
  // Base64 decoder would refuse if it were handed them.
  ASSERT_TRUE(DecodeSaveFile(kSmall.File() + "trailing \xff bytes", kPhrase, plain, reason)) << reason;
  EXPECT_EQ(plain, kSmall.plain);
}

TEST(SaveFile, RefusesEveryKindOfDamageWithItsReason) {
  std::string badLetter = kSmall.File();
  // The prefix takes one byte here, so index 6 in the file is offset 5 in the Base64 text, the
  // number the reason reports.
  badLetter[6] = '*';
  std::string lastBlock = kSmall.File();
  // V becomes W, still valid Base64, and only the last of the 24 cipher bytes changes. Decoding
  // therefore gets as far as the padding check.
  lastBlock[31] = 'W';  // inside the final cipher block, where the padding lives
  std::string lineBreak = kSmall.File();
  lineBreak[17] = '\n';
  struct Case {
    const char* name;
    std::string bytes;
    std::string_view phrase;
    std::string reason;
  };
  // The rows follow the order of the checks: prefix, size cap, length, Base64, whole blocks,
  // padding. A lone zero byte is a complete prefix for no text, so it differs from an empty file.
  // The 60 MiB claim stays under the cap to reach the truncation check, and the four characters
  // after 0x04 decode to three bytes, less than one block.
  const Case cases[] = {
      {"empty", "", kPhrase, "file is empty"},
      {"cut in the prefix", "\xac", kPhrase, "truncated inside the length prefix"},
      {"prefix of six bytes", "\xff\xff\xff\xff\xff\x01", kPhrase, "bad length prefix"},
      {"prefix over 32 bits", "\x80\x80\x80\x80\x10", kPhrase, "bad length prefix"},
      {"prefix over the cap", EncodeLengthPrefix((64u << 20) + 1) + "AAAA", kPhrase,
       "bad length prefix: 67108865 bytes is over the 64 MiB limit"},
      {"largest prefix", "\xff\xff\xff\xff\x0f", kPhrase,
       "bad length prefix: 4294967295 bytes is over the 64 MiB limit"},
      {"record shorter than its prefix", EncodeLengthPrefix(60u << 20) + "AAAA", kPhrase,
       "truncated: 4 of 62914560 bytes"},
      {"bad Base64", badLetter, kPhrase, "bad Base64: byte 0x2A at offset 5 is not in the Base64 alphabet"},
      {"Base64 with a line break", lineBreak, kPhrase, "bad Base64: whitespace at offset 16"},
      {"zero-length text", std::string(1, '\0'), kPhrase, "cipher text is empty"},
      {"not whole blocks", "\x04Zm9v", kPhrase, "cipher text length is not a multiple of 8"},
      {"damaged last block", lastBlock, kPhrase,
       "bad padding (damaged, or written with another pass phrase)"},
      {"other pass phrase", kSmall.File(), "vowline-test-pasS",
       "bad padding (damaged, or written with another pass phrase)"},
      {"empty pass phrase", kLong.File(), "", "bad padding (damaged, or written with another pass phrase)"},
  };
  // Decoding reports through its reason string alone; logging is left to the caller, so the
  // capture must still be empty at the end.
  engine::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting with old content proves that a failure clears the output instead of leaving it
    // untouched.
    std::string plain = "left over";
    std::string reason;
    EXPECT_FALSE(DecodeSaveFile(c.bytes, c.phrase, plain, reason));
    EXPECT_EQ(reason, c.reason);
    EXPECT_TRUE(plain.empty());
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST(SaveFile, RefusesEveryCutOfAFile) {
  const std::string file = kLong.File();
  // The first prefix byte, 0xAC, announces another, so a cut after it ends inside the prefix. From
  // two bytes on the prefix is whole and the rest counts as text: a cut at 2 reports 0 of 172.
  for (std::size_t cut = 1; cut < file.size(); ++cut) {
    std::string plain, reason;
    EXPECT_FALSE(DecodeSaveFile(file.substr(0, cut), kPhrase, plain, reason)) << cut;
    EXPECT_EQ(reason, cut == 1 ? "truncated inside the length prefix"
                               : "truncated: " + std::to_string(cut - 2) + " of 172 bytes");
  }
}

TEST(SaveFile, RefusesTextThatIsNotUtf8) {
  struct Case {
    const char* name;
    std::string text;
    // Offset of the first byte of the faulty sequence, not of the byte where decoding gave up: the
    // sequence cut short after abc reports 3.
    std::size_t at;
  };
  const Case cases[] = {
      {"lone continuation byte", "{\"a\":\"\x80\"}", 6}, {"overlong slash", "\xc0\xaf", 0},
      {"overlong three bytes", "ab\xe0\x80\xaf", 2},     {"surrogate", "\xed\xa0\x80", 0},
      {"above U+10FFFF", "\xf4\x90\x80\x80", 0},         {"sequence cut at the end", "abc\xe2\x82", 3},
      {"continuation missing", "\xe2(\xa1", 0},          {"invalid byte", "x\xff", 1},
  };
  testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string reasonText = "text is not UTF-8 (byte " + std::to_string(c.at) + ")";
    std::string plain, reason;
    // EncodeSaveFile does not check the text, which is what makes it possible to build such a
    // record here. The check sits in decoding and in WriteSaveFile.
    EXPECT_FALSE(DecodeSaveFile(EncodeSaveFile(c.text, kPhrase), kPhrase, plain, reason));
    EXPECT_EQ(reason, reasonText);
    EXPECT_TRUE(plain.empty());

    // Writing such a text would make a file no reader accepts, so it is refused up front.
    std::string error;
    EXPECT_FALSE(WriteSaveFile(dir.Path() / "Bad.bin", c.text, kPhrase, error));
    EXPECT_EQ(error, reasonText);
    EXPECT_FALSE(fs::exists(dir.Path() / "Bad.bin"));
  }
}

TEST(SaveFile, ReadsFilesFromDisk) {
  testing::TempDir dir;
  const fs::path file = dir.Path() / "Stats.bin";
  std::string plain = "left over", reason = "left over";
  // A missing file is a result of its own, not damage, so both outputs are cleared and no reason
  // is given.
  EXPECT_EQ(ReadSaveFile(file, kPhrase, plain, reason), SaveFileRead::Missing);
  EXPECT_EQ(plain, "");
  EXPECT_EQ(reason, "");
  EXPECT_EQ(ReadSaveFile(dir.Path() / "no folder" / "Stats.bin", kPhrase, plain, reason),
            SaveFileRead::Missing);

  WriteAll(file, kLong.File() + "tail");
  EXPECT_EQ(ReadSaveFile(file, kPhrase, plain, reason), SaveFileRead::Ok) << reason;
  EXPECT_EQ(plain, kLong.plain);

  // 100 bytes less the two of the prefix leave 98 of the text.
  WriteAll(file, kLong.File().substr(0, 100));
  EXPECT_EQ(ReadSaveFile(file, kPhrase, plain, reason), SaveFileRead::Damaged);
  EXPECT_EQ(reason, "truncated: 98 of 172 bytes");
  EXPECT_EQ(plain, "");

  WriteAll(file, "\xff\xff\xff\xff\x0f");
  EXPECT_EQ(ReadSaveFile(file, kPhrase, plain, reason), SaveFileRead::Damaged);
  EXPECT_EQ(reason, "bad length prefix: 4294967295 bytes is over the 64 MiB limit");

  // A file that exists but has no bytes counts as damaged; Missing is kept for a path with nothing
  // there.
  WriteAll(file, "");
  EXPECT_EQ(ReadSaveFile(file, kPhrase, plain, reason), SaveFileRead::Damaged);
  EXPECT_EQ(reason, "file is empty");

  fs::create_directory(dir.Path() / "Folder.bin");
  EXPECT_EQ(ReadSaveFile(dir.Path() / "Folder.bin", kPhrase, plain, reason), SaveFileRead::Damaged);
  EXPECT_EQ(reason, "not a regular file");
}

TEST(SaveFile, WritesReplaceAtomicallyAndDeleteRemoves) {
  testing::TempDir dir;
  const fs::path file = dir.Path() / "Stats.bin";
  std::string error, plain, reason;
  ASSERT_TRUE(WriteSaveFile(file, kSmall.plain, kPhrase, error)) << error;
  ASSERT_TRUE(WriteSaveFile(file, kLong.plain, kPhrase, error)) << error;
  EXPECT_EQ(ReadSaveFile(file, kPhrase, plain, reason), SaveFileRead::Ok) << reason;
  EXPECT_EQ(plain, kLong.plain);
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(dir.Path())) left.push_back(entry.path().filename());
  // The one name left also shows that neither write left a temporary file behind.
  EXPECT_EQ(left, std::vector<fs::path>{"Stats.bin"});

  // A refused write leaves the old file as it was.
  EXPECT_FALSE(WriteSaveFile(file, "\xff", kPhrase, error));
  EXPECT_EQ(ReadAll(file), kLong.File());

  EXPECT_TRUE(DeleteSaveFile(file, error)) << error;
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(ReadSaveFile(file, kPhrase, plain, reason), SaveFileRead::Missing);
  EXPECT_TRUE(DeleteSaveFile(file, error)) << "deleting what is not there is no failure";

  // The folder is empty, so a plain filesystem remove would delete it. DeleteSaveFile has to
  // refuse it for what it is.
  fs::create_directory(dir.Path() / "Folder.bin");
  EXPECT_FALSE(DeleteSaveFile(dir.Path() / "Folder.bin", error));
  EXPECT_TRUE(fs::exists(dir.Path() / "Folder.bin"));
}

}  // namespace save_file_test
}  // namespace
}  // namespace vowline::utilities
