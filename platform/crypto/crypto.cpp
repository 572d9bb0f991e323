#include "platform/crypto/crypto.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/engine/log.h"

namespace vowline::crypto {
namespace {

// libcrypto counts lengths in int; larger inputs go through in pieces. Each piece is a whole number
// of cipher blocks and of Base64 groups (3 bytes in, 4 characters out), so pieces join seamlessly.
constexpr std::size_t kPiece = std::size_t{3} << 28;
constexpr std::size_t kTextPiece = kPiece / 3 * 4;
static_assert(kPiece % kTripleDesBlockSize == 0 && kPiece % 3 == 0 && kTextPiece % 4 == 0);

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}
unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

// Runs the whole input through an initialised context into `out`, which has room for the input plus
// one block; returns false when libcrypto refuses (on decryption, a final block with bad padding).
bool RunCipher(EVP_CIPHER_CTX* context, bool encrypt, std::string_view in, std::string& out) {
  std::size_t written = 0;
  for (std::size_t offset = 0; offset < in.size(); offset += kPiece) {
    const std::size_t size = std::min(kPiece, in.size() - offset);
    int n = 0;
    unsigned char* to = Bytes(out) + written;
    const unsigned char* from = Bytes(in) + offset;
    const int ok = encrypt ? EVP_EncryptUpdate(context, to, &n, from, static_cast<int>(size))
                           : EVP_DecryptUpdate(context, to, &n, from, static_cast<int>(size));
    if (ok != 1) return false;
    written += static_cast<std::size_t>(n);
  }
  int n = 0;
  const int ok = encrypt ? EVP_EncryptFinal_ex(context, Bytes(out) + written, &n)
                         : EVP_DecryptFinal_ex(context, Bytes(out) + written, &n);
  if (ok != 1) return false;
  out.resize(written + static_cast<std::size_t>(n));
  return true;
}

CipherContext StartTripleDes(bool encrypt, const TripleDesKey& key) {
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context) return context;
  // PKCS#7 padding is the context's default; no initialisation vector in ECB mode.
  const int ok = encrypt ? EVP_EncryptInit_ex(context.get(), EVP_des_ede_ecb(), nullptr, key.data(), nullptr)
                         : EVP_DecryptInit_ex(context.get(), EVP_des_ede_ecb(), nullptr, key.data(), nullptr);
  if (ok != 1) context.reset();
  return context;
}

// Value of each Base64 character; -1 for everything else, '=' included.
struct Base64Alphabet {
  signed char value[256];
  constexpr Base64Alphabet() : value() {
    constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 256; ++i) value[i] = -1;
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kLetters[i])] = static_cast<signed char>(i);
  }
};
constexpr Base64Alphabet kAlphabet;

bool IsWhitespace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Checks what libcrypto's block decoder lets through: it skips whitespace, reads '=' anywhere as
// zero bits and ignores leftover bits. Returns the number of '=' at the end, or -1 with a reason.
int ValidateBase64(std::string_view text, std::string& reason) {
  if (text.size() % 4 != 0) {
    reason = "length " + std::to_string(text.size()) + " is not a multiple of 4";
    return -1;
  }
  std::size_t padding = 0;
  while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  if (padding > 2) {
    reason = "more than two '=' at the end";
    return -1;
  }
  const std::size_t letters = text.size() - padding;
  // One pass that only ORs table values (every refusal is negative) keeps the common case fast; the
  // slow walk below runs only to say where a refused text went wrong.
  int seen = 0;
  for (std::size_t i = 0; i < letters; ++i) seen |= kAlphabet.value[static_cast<unsigned char>(text[i])];
  for (std::size_t i = 0; seen < 0 && i < letters; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (kAlphabet.value[c] >= 0) continue;
    const std::string at = " at offset " + std::to_string(i);
    if (c == '=') {
      reason = "'='" + at + " is not at the end";
    } else if (IsWhitespace(c)) {
      reason = "whitespace" + at;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", c);
      reason = std::string("byte ") + hex + at + " is not in the Base64 alphabet";
    }
    return -1;
  }
  // The last character before the padding carries bits beyond the final byte; a canonical text
  // leaves them zero, so each byte string has exactly one accepted spelling.
  if (padding > 0) {
    const int last = kAlphabet.value[static_cast<unsigned char>(text[letters - 1])];
    const int spare = padding == 2 ? 0x0F : 0x03;
    if ((last & spare) != 0) {
      reason = "unused bits of the last character are not zero";
      return -1;
    }
  }
  return static_cast<int>(padding);
}

void Md5Into(std::string_view bytes, std::array<std::uint8_t, 16>& digest) {
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr) != 1 ||
      size != digest.size()) {
    engine::Log::Error("MD5 is unavailable in this build of libcrypto");
    digest.fill(0);
  }
}

}  // namespace

bool RandomBytes(std::span<std::uint8_t> out) {
  // libcrypto counts in int; callers ask for a key's worth, never gigabytes.
  for (std::size_t offset = 0; offset < out.size(); offset += kPiece) {
    const std::size_t size = std::min(kPiece, out.size() - offset);
    if (RAND_bytes(out.data() + offset, static_cast<int>(size)) != 1) {
      Cleanse(out.data(), out.size());
      return false;
    }
  }
  return true;
}

void Cleanse(void* data, std::size_t size) {
  if (size > 0) OPENSSL_cleanse(data, size);
}

Md5Digest Md5(std::string_view bytes) {
  Md5Digest digest{};
  Md5Into(bytes, digest);
  return digest;
}

PassPhraseKey::PassPhraseKey(std::string_view passPhrase) { Md5Into(passPhrase, _key); }

std::string TripleDesEncrypt(std::string_view plain, const TripleDesKey& key) {
  std::string cipher;
  CipherContext context = StartTripleDes(true, key);
  if (context) {
    cipher.resize(plain.size() + kTripleDesBlockSize);
    if (RunCipher(context.get(), true, plain, cipher)) return cipher;
  }
  engine::Log::Error("Triple-DES is unavailable in this build of libcrypto");
  return {};
}

bool TripleDesDecrypt(std::string_view cipher, const TripleDesKey& key, std::string& plain,
                      std::string& reason) {
  plain.clear();
  if (cipher.empty()) {
    reason = "cipher text is empty";
    return false;
  }
  if (cipher.size() % kTripleDesBlockSize != 0) {
    reason = "cipher text length is not a multiple of 8";
    return false;
  }
  CipherContext context = StartTripleDes(false, key);
  if (!context) {
    engine::Log::Error("Triple-DES is unavailable in this build of libcrypto");
    reason = "Triple-DES is unavailable";
    return false;
  }
  plain.resize(cipher.size() + kTripleDesBlockSize);
  if (!RunCipher(context.get(), false, cipher, plain)) {
    // What came out of a failed decryption is noise or someone's data under the wrong key.
    Cleanse(plain.data(), plain.size());
    plain.clear();
    reason = "bad padding";
    return false;
  }
  return true;
}

std::string Base64Encode(std::string_view bytes) {
  const std::size_t size = (bytes.size() + 2) / 3 * 4;
  // One more for the terminating zero the block encoder always writes.
  std::string text(size + 1, '\0');
  std::size_t written = 0;
  for (std::size_t offset = 0; offset < bytes.size(); offset += kPiece) {
    const std::size_t piece = std::min(kPiece, bytes.size() - offset);
    written += static_cast<std::size_t>(
        EVP_EncodeBlock(Bytes(text) + written, Bytes(bytes) + offset, static_cast<int>(piece)));
  }
  text.resize(written);
  return text;
}

bool Base64Decode(std::string_view text, std::string& out, std::string& reason) {
  out.clear();
  const int padding = ValidateBase64(text, reason);
  if (padding < 0) return false;
  out.resize(text.size() / 4 * 3);
  std::size_t written = 0;
  for (std::size_t offset = 0; offset < text.size(); offset += kTextPiece) {
    const std::size_t piece = std::min(kTextPiece, text.size() - offset);
    const int n = EVP_DecodeBlock(Bytes(out) + written, Bytes(text) + offset, static_cast<int>(piece));
    if (n < 0) {
      out.clear();
      reason = "rejected by the decoder";
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  // The block decoder counts the zero bytes that stand for the padding.
  out.resize(written - static_cast<std::size_t>(padding));
  return true;
}

}  // namespace vowline::crypto
