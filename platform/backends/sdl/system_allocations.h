#pragma once
// The system libraries behind a window keep some allocations for the life of the process by design:
// D-Bus its connection, the GL driver the shader code it compiles on first use. In sanitizer builds
// leak checking ignores what is allocated while one of these scopes is open (around window set-up,
// tear-down and the driver's draw calls), so the leak report stays about our own code.

#if defined(__SANITIZE_ADDRESS__)
#define VOWLINE_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOWLINE_LSAN 1
#endif
#endif

#ifdef VOWLINE_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace vowline::backends {

class SystemAllocations {
 public:
#ifdef VOWLINE_LSAN
  SystemAllocations() { __lsan_disable(); }
  ~SystemAllocations() { __lsan_enable(); }
#else
  SystemAllocations() = default;
#endif
  SystemAllocations(const SystemAllocations&) = delete;
  SystemAllocations& operator=(const SystemAllocations&) = delete;
};

}  // namespace vowline::backends
