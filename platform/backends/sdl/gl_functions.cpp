#include "platform/backends/sdl/gl_functions.h"

#include <cstring>

namespace vowline::backends {

bool GlFunctions::Load(Loader loader, std::string& missing) {
  // A function pointer cannot be converted from a data pointer directly under -Wpedantic; memcpy the
  // address across, as every GL loader does.
#define VOWLINE_GL_LOAD(type, name)                 \
  {                                                 \
    void* address = loader("gl" #name);             \
    if (!address) {                                 \
      missing = "gl" #name;                         \
      return false;                                 \
    }                                               \
    static_assert(sizeof(name) == sizeof(address)); \
    std::memcpy(&name, &address, sizeof(address));  \
  }
  VOWLINE_GL_FUNCTIONS(VOWLINE_GL_LOAD)
#undef VOWLINE_GL_LOAD
  return true;
}

}  // namespace vowline::backends
