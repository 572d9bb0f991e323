/*
 * Turns a save text into the bytes of an encrypted file and back, and moves those bytes to and
 * from disk. Writing checks UTF-8 and size, encrypts, encodes as Base64, puts the length in front
 * and replaces the file; reading takes the same steps in reverse. Both directions apply one size
 * limit, so a text the writer accepts is never too long for the reader. No state is kept between
 * calls, and failures come back through the return value with a reason in an out parameter, except
 * that EncodeSaveFile logs its own.
 */
#include "utilities/save_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/crypto/crypto.h"
#include "platform/engine/file_util.h"
#include "platform/engine/log.h"

namespace vowline::utilities {
namespace {

// DecryptText puts this in place of the decryptor's bare "bad padding", because a wrong key and
// damaged bytes look the same at that point.
constexpr const char* kBadPadding = "bad padding (damaged, or written with another pass phrase)";

// PKCS#7 adds one to eight bytes; Base64 writes four characters for every three bytes begun.
std::size_t Base64SizeOfCipher(std::size_t plainSize) {
  // The + 1 gives a text that already fills its last block a whole block of padding. 16 plain
  // bytes make (16 / 8 + 1) * 8 = 24 cipher bytes and (24 + 2) / 3 * 4 = 32 characters; 5 bytes
  // make 8 and then 12.
  const std::size_t cipher = (plainSize / crypto::kTripleDesBlockSize + 1) * crypto::kTripleDesBlockSize;
  return (cipher + 2) / 3 * 4;
}

std::string MiB(std::size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// The offset of the first byte that breaks well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF), or npos when the whole text is well formed.
std::size_t FirstNonUtf8Byte(std::string_view text) {
  // Plain char may be signed, and bytes from 0x80 up would then compare as negative in the range
  // tests below.
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    // Save texts are mostly ASCII: step over it eight bytes at a time.
    if (n - i >= 8) {
      // Copied because s + i need not be aligned for a 64-bit read. The mask tests the top bit of
      // all eight bytes at once, so byte order does not matter.
      std::uint64_t word;
      std::memcpy(&word, s + i, sizeof word);
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned char b = s[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    // 0x80 to 0xBF cannot begin a character, and 0xC0 and 0xC1 could only begin overlong forms, so
    // all of these reach the final else.
    if (b >= 0xC2 && b <= 0xDF) {
      extra = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2;
      // E0 80 80 would be an overlong form, and on the next line ED A0 80 would be the surrogate
      // U+D800; narrowing the second byte shuts out both.
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3;
      if (b == 0xF0) low = 0x90;
      // F4 90 80 80 would be U+110000, the first value past the end of Unicode.
      if (b == 0xF4) high = 0x8F;
    } else {
      return i;
    }
    // The length test must come first, or s[i + 1] could lie past the end. With "ab" followed by a
    // lone C3, n - i is 1 and extra is 1, so the offset of the lead byte, 2, is returned.
    if (n - i <= extra || s[i + 1] < low || s[i + 1] > high) return i;
    for (std::size_t k = 2; k <= extra; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return i;
    }
    i += extra + 1;
  }
  return std::string_view::npos;
}

bool CheckUtf8(std::string_view text, std::string& reason) {
  const std::size_t bad = FirstNonUtf8Byte(text);
  if (bad == std::string_view::npos) return true;
  reason = "text is not UTF-8 (byte " + std::to_string(bad) + ")";
  return false;
}

// Starts as Bad, so the parser can return it untouched when it rejects the bytes.
struct LengthPrefix {
  enum class Status { Ok, EndsEarly, Bad } status = Status::Bad;
  std::uint32_t length = 0;
  std::size_t size = 0;  // bytes the prefix takes
};

// Reads the low group first: AC 02 gives 0x2C + (2 << 7) = 300 with size 2. EndsEarly means that
// every byte present asked for another one.
LengthPrefix ParseLengthPrefix(std::string_view bytes) {
  LengthPrefix prefix;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < kMaxLengthPrefixBytes; ++i) {
    if (i == bytes.size()) {
      prefix.status = LengthPrefix::Status::EndsEarly;
      return prefix;
    }
    const auto b = static_cast<unsigned char>(bytes[i]);
    // The fifth byte holds the top four bits of 32 and ends the prefix.
    if (i == kMaxLengthPrefixBytes - 1 && b > 0x0F) return prefix;
    value |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
    if ((b & 0x80) == 0) {
      prefix = {LengthPrefix::Status::Ok, value, i + 1};
      return prefix;
    }
  }
  return prefix;
}

// Closes the stream on each return path of ReadSaveFile; unique_ptr does not call it for a null
// pointer.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// 127 takes one byte and 128 becomes 80 01. The last append is outside the loop, so a length of
// zero still yields one byte.
std::string EncodeLengthPrefix(std::uint32_t length) {
  std::string prefix;
  while (length >= 0x80) {
    prefix += static_cast<char>((length & 0x7F) | 0x80);
    length >>= 7;
  }
  prefix += static_cast<char>(length);
  return prefix;
}

std::string EncryptText(std::string_view plain, std::string_view passPhrase) {
  const crypto::PassPhraseKey key(passPhrase);
  return crypto::Base64Encode(crypto::TripleDesEncrypt(plain, key.Get()));
}

// `plain` is emptied before the input is read, so `base64` must not be a view into it.
bool DecryptText(std::string_view base64, std::string_view passPhrase, std::string& plain,
                 std::string& reason) {
  plain.clear();
  std::string cipher;
  if (!crypto::Base64Decode(base64, cipher, reason)) {
    reason = "bad Base64: " + reason;
    return false;
  }
  const crypto::PassPhraseKey key(passPhrase);
  if (!crypto::TripleDesDecrypt(cipher, key.Get(), plain, reason)) {
    if (reason == "bad padding") reason = kBadPadding;
    return false;
  }
  // A wrong key can by chance leave valid padding; this check catches most such results before
  // they pass for a save text.
  if (!CheckUtf8(plain, reason)) {
    plain.clear();
    return false;
  }
  return true;
}

// Even an empty text gives bytes: one padding block, 12 characters and a one-byte prefix make 13.
// An empty result therefore always means failure.
std::string EncodeSaveFile(std::string_view plain, std::string_view passPhrase) {
  // Checked before the work, so an oversized text costs nothing.
  if (Base64SizeOfCipher(plain.size()) > kMaxSaveTextBytes) {
    engine::Log::Error("A save text of " + std::to_string(plain.size()) + " bytes is over the " +
                       MiB(kMaxSaveTextBytes) + " limit of a save file once encrypted");
    return {};
  }
  const std::string text = EncryptText(plain, passPhrase);
  if (text.empty()) return {};
  std::string bytes = EncodeLengthPrefix(static_cast<std::uint32_t>(text.size()));
  bytes += text;
  return bytes;
}

bool DecodeSaveFile(std::string_view fileBytes, std::string_view passPhrase, std::string& plain,
                    std::string& reason) {
  plain.clear();
  if (fileBytes.empty()) {
    reason = "file is empty";
    return false;
  }
  const LengthPrefix prefix = ParseLengthPrefix(fileBytes);
  if (prefix.status == LengthPrefix::Status::EndsEarly) {
    reason = "truncated inside the length prefix";
    return false;
  }
  if (prefix.status == LengthPrefix::Status::Bad) {
    reason = "bad length prefix";
    return false;
  }
  if (prefix.length > kMaxSaveTextBytes) {
    reason = "bad length prefix: " + std::to_string(prefix.length) + " bytes is over the " +
             MiB(kMaxSaveTextBytes) + " limit";
    return false;
  }
  // Cannot wrap, since the parsed prefix lies inside fileBytes. A 10-byte file announcing 12 has 9
  // available and is refused.
  const std::size_t available = fileBytes.size() - prefix.size;
  if (available < prefix.length) {
    reason = "truncated: " + std::to_string(available) + " of " + std::to_string(prefix.length) + " bytes";
    return false;
  }
  return DecryptText(fileBytes.substr(prefix.size, prefix.length), passPhrase, plain, reason);
}

SaveFileRead ReadSaveFile(const std::filesystem::path& file, std::string_view passPhrase, std::string& plain,
                          std::string& reason) {
  plain.clear();
  reason.clear();
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  // Tested before `ec`, which the library may also set for a path that does not exist; that case
  // is Missing, not Damaged.
  if (status.type() == std::filesystem::file_type::not_found) return SaveFileRead::Missing;
  if (ec) {
    reason = "cannot read the file: " + ec.message();
    return SaveFileRead::Damaged;
  }
  if (status.type() != std::filesystem::file_type::regular) {
    reason = "not a regular file";
    return SaveFileRead::Damaged;
  }
  // A failure here is not fatal, because the size only trims the second read.
  const std::uintmax_t fileSize = std::filesystem::file_size(file, ec);
  std::unique_ptr<std::FILE, FileCloser> stream(std::fopen(file.string().c_str(), "rb"));
  if (!stream) {
    // The file can vanish between the status call and the open.
    if (errno == ENOENT) return SaveFileRead::Missing;
    reason = std::string("cannot open the file: ") + std::strerror(errno);
    return SaveFileRead::Damaged;
  }
  // The prefix first, then only as much as it announces and the file holds, so a damaged prefix
  // or a huge file costs no more than the record it claims.
  std::string bytes(kMaxLengthPrefixBytes, '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), stream.get()));
  const LengthPrefix prefix = ParseLengthPrefix(bytes);
  // For any other prefix nothing more is read, and DecodeSaveFile parses it again to name the
  // reason.
  if (prefix.status == LengthPrefix::Status::Ok && prefix.length <= kMaxSaveTextBytes) {
    std::size_t want = prefix.size + prefix.length;
    if (!ec && fileSize < want) want = static_cast<std::size_t>(fileSize);
    if (want > bytes.size()) {
      const std::size_t have = bytes.size();
      bytes.resize(want);
      // Trims to what was really read, so a file that shrank is reported as truncated instead of
      // being padded with zeros.
      bytes.resize(have + std::fread(bytes.data() + have, 1, want - have, stream.get()));
    }
  }
  if (std::ferror(stream.get())) {
    reason = "cannot read the file";
    return SaveFileRead::Damaged;
  }
  return DecodeSaveFile(bytes, passPhrase, plain, reason) ? SaveFileRead::Ok : SaveFileRead::Damaged;
}

bool WriteSaveFile(const std::filesystem::path& file, std::string_view plain, std::string_view passPhrase,
                   std::string& error) {
  if (!CheckUtf8(plain, error)) return false;
  // EncodeSaveFile makes the same test but only logs it; testing here gives the caller the reason.
  if (Base64SizeOfCipher(plain.size()) > kMaxSaveTextBytes) {
    error = "a text of " + std::to_string(plain.size()) + " bytes is over the " + MiB(kMaxSaveTextBytes) +
            " limit of a save file once encrypted";
    return false;
  }
  const std::string bytes = EncodeSaveFile(plain, passPhrase);
  if (bytes.empty()) {
    error = "could not encrypt the text";
    return false;
  }
  return engine::WriteFileAtomically(file, bytes, error);
}

bool DeleteSaveFile(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  // filesystem::remove would also delete an empty folder.
  if (std::filesystem::is_directory(file, ec)) {
    error = "cannot delete " + file.string() + ": it is a folder, not a save file";
    return false;
  }
  // The result is ignored because false without an error only means there was nothing to remove.
  std::filesystem::remove(file, ec);
  if (ec) {
    error = "cannot delete " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace vowline::utilities
