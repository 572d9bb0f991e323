#pragma once
// Encrypted save files. A file holds one record: the length of a text as a 7-bit-encoded unsigned
// integer (seven bits a byte, low group first, the high bit set on every byte but the last), then
// that many bytes of ASCII, the standard Base64 (padded) of the cipher text. The cipher is two-key
// Triple-DES in ECB mode with PKCS#7 padding over the UTF-8 JSON text; the key is the MD5 digest of
// the pass phrase's UTF-8 bytes. Bytes after the record are ignored, as the format's readers always
// have.
//
// Nothing here throws, and no reason or log line ever contains the pass phrase. Decoding refuses a
// damaged record with a short reason a developer can act on.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vowline::utilities {

// A record's text above this is refused as damaged, so a bad length prefix cannot make a reader
// allocate gigabytes; writers refuse to make such a file.
inline constexpr std::size_t kMaxSaveTextBytes = std::size_t{64} << 20;
// Seven bits a byte covers 32 bits in five bytes.
inline constexpr std::size_t kMaxLengthPrefixBytes = 5;

// The text-level steps: Base64 of the cipher text, and back. `plain` is expected to be UTF-8;
// decryption refuses a text that does not decrypt to UTF-8.
std::string EncryptText(std::string_view plain, std::string_view passPhrase);
bool DecryptText(std::string_view base64, std::string_view passPhrase, std::string& plain,
                 std::string& reason);

// The whole bytes of a file. Encoding gives an empty string (and logs) only for a text too large to
// be read back.
std::string EncodeSaveFile(std::string_view plain, std::string_view passPhrase);
bool DecodeSaveFile(std::string_view fileBytes, std::string_view passPhrase, std::string& plain,
                    std::string& reason);

// The 7-bit length prefix on its own.
std::string EncodeLengthPrefix(std::uint32_t length);

enum class SaveFileRead { Missing, Ok, Damaged };

// Missing (with `plain` empty) when there is no file; Damaged with a reason when it cannot be read
// or decoded. Reads no more of the file than the record, and never more than the cap above.
SaveFileRead ReadSaveFile(const std::filesystem::path& file, std::string_view passPhrase, std::string& plain,
                          std::string& reason);
// Replaces the file atomically (write to a temporary beside it, flush, rename): a reader sees the old
// file or the new one, never a part. Refuses text that is not UTF-8 or too large, touching nothing.
bool WriteSaveFile(const std::filesystem::path& file, std::string_view plain, std::string_view passPhrase,
                   std::string& error);
// True when the file is gone afterwards, including when it was never there.
bool DeleteSaveFile(const std::filesystem::path& file, std::string& error);

}  // namespace vowline::utilities
