// The primitives against published vectors (MD5, RFC 4648 Base64) and against Triple-DES cipher texts
// made once with the openssl command line (`openssl enc -des-ede-ecb -K <key> -nosalt`), plus every
// input the strict decoders must refuse.

#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/crypto/crypto.h"

namespace vowline::crypto {
namespace {

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    // A plain char may be signed, and shifting a negative value would give a negative index into
    // kDigits.
    const auto b = static_cast<unsigned char>(c);
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}
std::string Hex(const Md5Digest& digest) {
  return Hex(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}
// Reads digits in pairs, so a lone last digit is dropped and an empty text gives an empty result;
// std::stoi throws on a pair such as "zz".
std::string Unhex(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return bytes;
}

// Sixteen bytes, two DES keys of eight, which is the key size of the two-key des-ede cipher.
constexpr TripleDesKey kKey = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef,
                               0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10};

TEST(Md5, MatchesPublishedDigests) {
  EXPECT_EQ(Hex(Md5("")), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Hex(Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Hex(Md5("The quick brown fox jumps over the lazy dog")), "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(Md5, PassPhraseKeyIsTheDigestOfThePhrase) {
  const PassPhraseKey key("abc");
  // Same digest as for "abc" above, so the phrase is hashed once, with nothing added.
  EXPECT_EQ(Hex(key.Get()), "900150983cd24fb0d6963f7d28e17f72");
}

struct CipherCase {
  const char* plain;
  const char* cipherHex;
};

// An empty text is one whole block of padding; a text of exactly one block gains a second one.
const CipherCase kCipherCases[] = {
    {"", "2e24eeb85aef49ae"},
    {"12345678", "41d2ffba3cdc15fe2e24eeb85aef49ae"},
    {"Hello, world!", "42ea6bd1f6877010a718c6844a000b11"},
};

TEST(TripleDes, MatchesTheCommandLineCipher) {
  for (const CipherCase& c : kCipherCases) {
    SCOPED_TRACE(c.plain);
    const std::string cipher = TripleDesEncrypt(c.plain, kKey);
    // ECB encrypts equal blocks alike, so the cipher text of "12345678" ends in the same
    // 2e24eeb85aef49ae that the empty text gives alone: both are a full block of padding.
    EXPECT_EQ(Hex(cipher), c.cipherHex);
    std::string plain = "left over";
    std::string reason;
    ASSERT_TRUE(TripleDesDecrypt(cipher, kKey, plain, reason)) << reason;
    EXPECT_EQ(plain, c.plain);
  }
}

TEST(TripleDes, LengthIsPlainPlusOneToEightBytesOfPadding) {
  for (std::size_t size = 0; size <= 33; ++size) {
    const std::string plain(size, 'x');
    const std::string cipher = TripleDesEncrypt(plain, kKey);
    // Integer division counts the whole blocks and one more is added for padding: 7 bytes give 8,
    // 8 give 16 and 33 give 40.
    EXPECT_EQ(cipher.size(), (size / 8 + 1) * 8) << size;
    std::string back, reason;
    ASSERT_TRUE(TripleDesDecrypt(cipher, kKey, back, reason)) << reason;
    EXPECT_EQ(back, plain);
  }
}

TEST(TripleDes, RefusesDamagedCipherTexts) {
  // The cipher text of "Hello, world!": 13 bytes of text and 3 of padding in two blocks. ECB
  // blocks decrypt independently, so damage to the last one leaves the first readable and shows up
  // only in the padding.
  const std::string good = Unhex("42ea6bd1f6877010a718c6844a000b11");
  std::string flippedLast = good;
  flippedLast.back() = static_cast<char>(flippedLast.back() ^ 0x40);
  TripleDesKey otherKey = kKey;
  otherKey[15] ^= 0x02;  // not a parity bit, so the key really differs
  struct Case {
    const char* name;
    std::string cipher;
    TripleDesKey key;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", kKey, "cipher text is empty"},
      {"not whole blocks", good.substr(0, 15), kKey, "cipher text length is not a multiple of 8"},
      {"last block damaged", flippedLast, kKey, "bad padding"},
      {"other key", good, otherKey, "bad padding"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string plain = "left over";
    std::string reason;
    EXPECT_FALSE(TripleDesDecrypt(c.cipher, c.key, plain, reason));
    EXPECT_EQ(reason, c.reason);
    // The output must be cleared on refusal even where the first block decrypted correctly, so a
    // caller cannot take part of a text for the whole.
    EXPECT_TRUE(plain.empty());
  }
}

TEST(Base64, MatchesRfc4648Vectors) {
  // The last two go beyond letters: 0xfb 0xff splits into 62, 63 and 60, which reaches '+' and
  // '/', and the zero bytes need an explicit length because a plain literal would end at the first
  // one.
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xfb\xff", "+/8="},
      {std::string("\0\0\0\0", 4), "AAAAAA=="},
  };
  for (const auto& [bytes, text] : vectors) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Base64Encode(bytes), text);
    std::string decoded = "left over";
    std::string reason;
    ASSERT_TRUE(Base64Decode(text, decoded, reason)) << reason;
    EXPECT_EQ(decoded, bytes);
  }
}

TEST(Base64, RoundTripsEveryByteValue) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  // Lengths 250 to 256 leave remainders 1, 2 and 0 modulo 3, so each padding form occurs; only the
  // 256-byte cut holds all byte values.
  for (std::size_t cut = 250; cut <= 256; ++cut) {
    std::string decoded, reason;
    ASSERT_TRUE(Base64Decode(Base64Encode(bytes.substr(0, cut)), decoded, reason)) << reason;
    EXPECT_EQ(decoded, bytes.substr(0, cut));
  }
}

TEST(Base64, StrictDecodeRefusesAnythingTheEncoderDoesNotWrite) {
  struct Case {
    std::string text;
    const char* reason;
  };
  // The length is checked before the characters, so "Zm9v\n" is refused for its 5 bytes, and
  // whitespace is named only in texts of 4 or 8. In "Zh==" the 'h' is 33, binary 100001, and its
  // low four bits belong to no byte; 'g', 32, leaves them zero. In "Zm9=" the '9' is 61, whose low
  // two bits are 01.
  const Case cases[] = {
      {"Zm9", "length 3 is not a multiple of 4"},
      {"Zm9vY", "length 5 is not a multiple of 4"},
      {"Zm9v\n", "length 5 is not a multiple of 4"},
      {"Zm9 ", "whitespace at offset 3"},
      {"Zm\r\nZm9v", "whitespace at offset 2"},
      {"Zm9\t", "whitespace at offset 3"},
      {"Zm-v", "byte 0x2D at offset 2 is not in the Base64 alphabet"},  // URL-safe letters
      {"Zm_v", "byte 0x5F at offset 2 is not in the Base64 alphabet"},
      {std::string("Zm\0v", 4), "byte 0x00 at offset 2 is not in the Base64 alphabet"},
      {"Zm9\xc3", "byte 0xC3 at offset 3 is not in the Base64 alphabet"},
      {"Zg==Zm8=", "'=' at offset 2 is not at the end"},
      {"Z=9v", "'=' at offset 1 is not at the end"},
      {"Zm=v", "'=' at offset 2 is not at the end"},
      {"Z===", "more than two '=' at the end"},
      {"====", "more than two '=' at the end"},
      {"Zh==", "unused bits of the last character are not zero"},
      {"Zm9=", "unused bits of the last character are not zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string decoded = "left over";
    std::string reason;
    EXPECT_FALSE(Base64Decode(c.text, decoded, reason));
    EXPECT_EQ(reason, c.reason);
    EXPECT_TRUE(decoded.empty());
  }
}

}  // namespace
}  // namespace vowline::crypto
