/*
 * Counts heap allocations in one relaxed atomic counter. In a plain build the global new and
 * delete operators are replaced here: each new bumps the counter and takes memory from the C heap,
 * and each delete hands it back with free. Under AddressSanitizer the operators stay as they are
 * and a hook bumps the same counter. Frees are not subtracted, so the difference between two
 * readings is the number of allocations made in between.
 */
#include "platform/engine/alloc_stats.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VOWLINE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOWLINE_ASAN 1
#endif
#endif

namespace {
// Constant-initialised, so allocations made by static constructors in other translation units can
// already count here.
std::atomic<std::uint64_t> g_allocations{0};
}  // namespace

namespace vowline::engine {
std::uint64_t HeapAllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace vowline::engine

#ifdef VOWLINE_ASAN
// Under AddressSanitizer the sanitizer owns operator new; replacing it would pair its allocations
// with our frees. Its allocation hook sees every allocation instead.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));

namespace {
void OnMalloc(const volatile void*, std::size_t) { g_allocations.fetch_add(1, std::memory_order_relaxed); }
void OnFree(const volatile void*) {}
[[maybe_unused]] const int g_hooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}  // namespace

#else
namespace {
void* CountedAlloc(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be mistaken for running out of memory.
  if (size == 0) size = 1;
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}

void* CountedAlignedAlloc(std::size_t size, std::align_val_t align) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc expects a multiple of the alignment, so round up: 20 bytes at alignment 16
  // become 32, and 0 bytes become 16.
  const std::size_t rounded = ((size == 0 ? 1 : size) + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void* operator new(std::size_t size, std::align_val_t align) { return CountedAlignedAlloc(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return CountedAlignedAlloc(size, align); }
// Memory from malloc and from aligned_alloc is released the same way, so free serves every form
// below.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#endif
