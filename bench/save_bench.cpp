// Encrypting and decrypting a 64 KiB save text against a baseline that calls libcrypto directly:
// MD5 of the pass phrase, Triple-DES ECB, and the block Base64 coder, into buffers reused across
// calls. The ratio is the price of the save file layer's own work (strict Base64 check, UTF-8 check,
// length prefix, the strings it returns). Allocations counted are those made through operator new;
// libcrypto's own go through malloc and are not in the count.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include "platform/engine/alloc_stats.h"
#include "utilities/save_file.h"

namespace engine = vowline::engine;
namespace utilities = vowline::utilities;

namespace {

constexpr const char* kPhrase = "bench-pass-phrase";

// A save text of the usual shape: many small records with numbers, names and a little non-ASCII.
const std::string& SaveText() {
  static const std::string text = [] {
    std::string t = "{\"Records\":[";
    for (int i = 0; t.size() < 64 * 1024 - 64; ++i) {
      t += "{\"Id\":" + std::to_string(i) + ",\"Name\":\"Caf\xc3\xa9 " + std::to_string(i * 7) +
           "\",\"Stars\":" + std::to_string(i % 4) + ",\"Done\":" + (i % 3 ? "true" : "false") + "},";
    }
    t.back() = ']';
    t += '}';
    t.resize(64 * 1024 - 1, ' ');
    t += '\n';
    return t;
  }();
  return text;
}

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
  const std::uint64_t allocations = engine::HeapAllocationCount() - before;
  state.counters["allocs_per_call"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

void SetBytes(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(SaveText().size()));
}

// The file bytes the hand-written baseline makes, or what it reads back.
struct DirectCoder {
  std::vector<unsigned char> cipher;
  std::vector<unsigned char> text;
  std::vector<unsigned char> plain;

  void Key(unsigned char (&key)[16]) {
    unsigned int size = 0;
    EVP_Digest(kPhrase, std::char_traits<char>::length(kPhrase), key, &size, EVP_md5(), nullptr);
  }

  std::size_t Encrypt(const std::string& in) {
    unsigned char key[16];
    Key(key);
    cipher.resize(in.size() + 8);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(context, EVP_des_ede_ecb(), nullptr, key, nullptr);
    int n = 0, tail = 0;
    EVP_EncryptUpdate(context, cipher.data(), &n, reinterpret_cast<const unsigned char*>(in.data()),
                      static_cast<int>(in.size()));
    EVP_EncryptFinal_ex(context, cipher.data() + n, &tail);
    EVP_CIPHER_CTX_free(context);
    const auto size = static_cast<std::size_t>(n + tail);
    text.resize(3 + (size + 2) / 3 * 4 + 1);
    const int written = EVP_EncodeBlock(text.data() + 3, cipher.data(), static_cast<int>(size));
    // Three bytes of 7-bit length cover the 87 KiB of text.
    text[0] = static_cast<unsigned char>((written & 0x7F) | 0x80);
    text[1] = static_cast<unsigned char>(((written >> 7) & 0x7F) | 0x80);
    text[2] = static_cast<unsigned char>(written >> 14);
    return 3 + static_cast<std::size_t>(written);
  }

  std::size_t Decrypt(const std::string& file) {
    unsigned char key[16];
    Key(key);
    const std::size_t length = static_cast<std::size_t>(file[0] & 0x7F) |
                               static_cast<std::size_t>(file[1] & 0x7F) << 7 |
                               static_cast<std::size_t>(file[2]) << 14;
    std::size_t padding = 0;
    while (padding < 2 && file[3 + length - 1 - padding] == '=') ++padding;
    cipher.resize(length / 4 * 3);
    const int decoded = EVP_DecodeBlock(
        cipher.data(), reinterpret_cast<const unsigned char*>(file.data()) + 3, static_cast<int>(length));
    plain.resize(cipher.size() + 8);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(context, EVP_des_ede_ecb(), nullptr, key, nullptr);
    int n = 0, tail = 0;
    EVP_DecryptUpdate(context, plain.data(), &n, cipher.data(), decoded - static_cast<int>(padding));
    const int ok = EVP_DecryptFinal_ex(context, plain.data() + n, &tail);
    EVP_CIPHER_CTX_free(context);
    return ok == 1 ? static_cast<std::size_t>(n + tail) : 0;
  }
};

void BM_Baseline_DirectEncrypt(benchmark::State& state) {
  DirectCoder coder;
  benchmark::DoNotOptimize(coder.Encrypt(SaveText()));
  for (auto _ : state) {
    benchmark::DoNotOptimize(coder.Encrypt(SaveText()));
    benchmark::ClobberMemory();
  }
  SetBytes(state);
}
BENCHMARK(BM_Baseline_DirectEncrypt)->Name("Save/baseline:openssl_3des_64k");

void BM_EncodeSaveFile(benchmark::State& state) {
  benchmark::DoNotOptimize(utilities::EncodeSaveFile(SaveText(), kPhrase));
  const std::uint64_t before = engine::HeapAllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(utilities::EncodeSaveFile(SaveText(), kPhrase));
  ReportAllocations(state, before);
  SetBytes(state);
}
BENCHMARK(BM_EncodeSaveFile)->Name("Save/encrypt_file_64k");

void BM_Baseline_DirectDecrypt(benchmark::State& state) {
  const std::string file = utilities::EncodeSaveFile(SaveText(), kPhrase);
  DirectCoder coder;
  if (coder.Decrypt(file) != SaveText().size())
    state.SkipWithError("the baseline does not read the file back");
  for (auto _ : state) {
    benchmark::DoNotOptimize(coder.Decrypt(file));
    benchmark::ClobberMemory();
  }
  SetBytes(state);
}
BENCHMARK(BM_Baseline_DirectDecrypt)->Name("SaveDecrypt/baseline:openssl_3des_64k");

void BM_DecodeSaveFile(benchmark::State& state) {
  const std::string file = utilities::EncodeSaveFile(SaveText(), kPhrase);
  std::string plain, reason;
  if (!utilities::DecodeSaveFile(file, kPhrase, plain, reason) || plain != SaveText()) {
    state.SkipWithError("the file does not read back");
  }
  const std::uint64_t before = engine::HeapAllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(utilities::DecodeSaveFile(file, kPhrase, plain, reason));
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, before);
  SetBytes(state);
}
BENCHMARK(BM_DecodeSaveFile)->Name("SaveDecrypt/decode_file_64k");

}  // namespace
