#pragma once
// The few cipher primitives the save files need: MD5 to turn a pass phrase into a key, two-key
// Triple-DES in ECB mode with PKCS#7 padding, standard Base64, and secure random bytes. Every call is
// self-contained and thread-safe; none throws. Decoding reports why it refused its input in a short reason
// that never quotes key material.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vowline::crypto {

using Md5Digest = std::array<std::uint8_t, 16>;
// Two-key Triple-DES: the first eight bytes are the first and third DES keys, the rest the second.
using TripleDesKey = std::array<std::uint8_t, 16>;

inline constexpr std::size_t kTripleDesBlockSize = 8;

Md5Digest Md5(std::string_view bytes);

// The cipher text is always a whole number of blocks, one to eight bytes longer than the plain text.
// Empty only when the cipher is unavailable in this build of libcrypto (logged as an error).
std::string TripleDesEncrypt(std::string_view plain, const TripleDesKey& key);
// False, with `plain` cleared and a reason, when the length is not a whole number of blocks or the
// padding does not check out (a damaged text or another key).
bool TripleDesDecrypt(std::string_view cipher, const TripleDesKey& key, std::string& plain,
                      std::string& reason);

// Standard alphabet, '=' padding, no line breaks.
std::string Base64Encode(std::string_view bytes);
// Accepts exactly what Base64Encode writes: a length that is a multiple of four, the standard
// alphabet only (no whitespace, no URL-safe letters), at most two '=' and only at the end, and zero
// bits below the last character. False, with `out` cleared and a reason, otherwise.
bool Base64Decode(std::string_view text, std::string& out, std::string& reason);

// Overwrites secret bytes in a way the optimiser may not drop.
void Cleanse(void* data, std::size_t size);

// Fills `out` from the cryptographically secure generator, fit for keys and pass phrases. False,
// with `out` wiped, when the generator cannot be seeded.
bool RandomBytes(std::span<std::uint8_t> out);

// The key of a pass phrase, the MD5 digest of its bytes, hashed straight into storage that is wiped
// when it goes away, so no stray copy of the key lingers on the stack.
class PassPhraseKey {
 public:
  explicit PassPhraseKey(std::string_view passPhrase);
  ~PassPhraseKey() { Cleanse(_key.data(), _key.size()); }
  PassPhraseKey(const PassPhraseKey&) = delete;
  PassPhraseKey& operator=(const PassPhraseKey&) = delete;
  const TripleDesKey& Get() const { return _key; }

 private:
  TripleDesKey _key{};
};

}  // namespace vowline::crypto
