#pragma once
// The renderer's programs: the lit/unlit scene shader, the shadow-map depth shader, the debug line
// shader and the interface shader. Vertex inputs use fixed locations shared with the vertex layouts in
// gl_render_backend.cpp.

#include <string>

#include "platform/backends/sdl/gl_functions.h"

namespace vowline::backends {

enum GlAttribute : GLuint {
  kAttribPosition = 0,
  kAttribNormal = 1,
  kAttribUv = 2,
  kAttribColor = 3,
  kAttribModel = 4,  // four columns: 4..7
  kAttribInstanceColor = 8,
  kAttribUvRect = 9,
};

// The scene shader's compiled forms: no light, light without shadow, and light with the one-lookup or
// the four-lookup (soft) shadow filter.
enum class GlSceneVariant { Unlit, Lit, HardShadow, SoftShadow };
inline constexpr int kSceneVariantCount = 4;

struct GlSceneProgram {
  GLuint program = 0;
  GLint viewProjection = -1;
  GLint lightViewProjection = -1;
  GLint normalBias = -1;
  GLint mainTexture = -1;
  GLint shadowMap = -1;
  GLint lightDirection = -1;
  GLint lightColor = -1;
  GLint ambient = -1;
  GLint shadowStrength = -1;
  GLint shadowTexel = -1;
};

struct GlShadowProgram {
  GLuint program = 0;
  GLint lightViewProjection = -1;
};

// One line per instance: the segment's ends and colour are instance attributes (kAttribPosition,
// kAttribNormal, kAttribColor), and the vertex id picks the end.
struct GlLineProgram {
  GLuint program = 0;
  GLint viewProjection = -1;
};

struct GlUiProgram {
  GLuint program = 0;
  GLint screenSize = -1;
  GLint texture = -1;
  GLint alphaClip = -1;
};

// Each returns false with the compiler's or linker's message in `error`.
bool BuildSceneProgram(const GlFunctions& gl, GlSceneVariant variant, GlSceneProgram& out,
                       std::string& error);
bool BuildShadowProgram(const GlFunctions& gl, GlShadowProgram& out, std::string& error);
bool BuildLineProgram(const GlFunctions& gl, GlLineProgram& out, std::string& error);
bool BuildUiProgram(const GlFunctions& gl, GlUiProgram& out, std::string& error);

}  // namespace vowline::backends
