/*
 * Holds the GLSL sources and turns them into linked programs with their uniform locations looked
 * up. Each builder passes a vertex and a fragment source to Link, which compiles both through
 * Compile and returns a program name, or 0 with the driver's log in the error string. The scene
 * program is assembled per variant by putting a header of defines before a shared fragment source;
 * the others are fixed. The builders need a current GL context and leave the finished program for
 * the caller to delete.
 */
#include "platform/backends/sdl/gl_shaders.h"

#include <vector>

namespace vowline::backends {

namespace {

// Attribute locations here have to agree with the kAttrib constants used to set up the vertex
// arrays. The sign factor keeps normals right under mirroring: for a scale of (-1, 1, 1) the
// cofactor matrix is diag(1, -1, -1), which turns an up normal down, and the sign of -1 turns it
// back up. aUvRect is offset then scale, so (0.5, 0, 0.5, 1) selects the right half in u. The
// shadow lookup position is pushed along the normal by uNormalBias in world units, which keeps a
// surface from shadowing itself; the drawn position is not moved.
constexpr const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aInstanceColor;
layout(location = 9) in vec4 aUvRect;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uNormalBias;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowPosition;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // The inverse transpose of the model's 3x3 is its cofactor matrix over the determinant; once
  // normalised only the determinant's sign is left, which saves a matrix inverse per vertex.
  vec3 m0 = model[0].xyz, m1 = model[1].xyz, m2 = model[2].xyz;
  vec3 c0 = cross(m1, m2);
  mat3 cofactor = mat3(c0, cross(m2, m0), cross(m0, m1));
  vNormal = normalize(cofactor * aNormal) * sign(dot(m0, c0));
  vUv = aUvRect.xy + aUv * aUvRect.zw;
  vColor = aColor * aInstanceColor;
  vShadowPosition = uLightViewProjection * vec4(world.xyz + vNormal * uNormalBias, 1.0);
  gl_Position = uViewProjection * world;
}
)";

// Built once per GlSceneVariant: a software rasteriser runs both sides of a branch for every
// pixel, so a choice the uniforms would make is made when the program is compiled instead.
// SCENE_LIT adds the light, SCENE_SHADOW_TAPS (1 or 4) the shadow lookup; each lookup of the
// compared depth texture is linearly filtered, a 2x2 percentage-closer filter.
//
// The soft filter takes four such lookups two texels apart, which between them cover a 4x4 block of
// texels, each once: a penumbra four texels wide for four lookups, where a lookup per texel offset
// would take nine for the same block.
constexpr const char* kSceneFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPosition;
uniform sampler2D uMainTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
out vec4 fragColor;
#if SCENE_SHADOW_TAPS > 0
float Tap(vec3 p, float x, float y) { return texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z)); }
float Lightness() {
  vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
#if SCENE_SHADOW_TAPS == 1
  float lit = Tap(p, 0.0, 0.0);
#else
  float lit = 0.25 * (Tap(p, -1.0, -1.0) + Tap(p, 1.0, -1.0) + Tap(p, -1.0, 1.0) + Tap(p, 1.0, 1.0));
#endif
  return mix(1.0, lit, uShadowStrength);
}
#endif
void main() {
  vec4 albedo = texture(uMainTexture, vUv) * vColor;
#if SCENE_LIT
  float facing = max(dot(normalize(vNormal), -uLightDirection), 0.0);
#if SCENE_SHADOW_TAPS > 0
  // A face turned from the light gets no direct light, shadowed or not.
  float direct = facing > 0.0 ? facing * Lightness() : 0.0;
#else
  float direct = facing;
#endif
  fragColor = vec4(albedo.rgb * (uAmbient + uLightColor * direct), albedo.a);
#else
  fragColor = albedo;
#endif
}
)";

// Uses the same locations for position and model columns as the scene shader, so a vertex array
// laid out for one fits the other. No normal bias is applied here: the offset belongs to the
// lookup, not to the stored depth.
constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

// Empty because the pass needs depth alone, which rasterisation writes without any fragment
// output.
constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// Both endpoints are read at every vertex and gl_VertexID picks one, so the attributes have to
// advance per instance, with two vertices drawn for each segment. The draw has to start at vertex
// 0; otherwise both vertices would take aEnd and the line would shrink to a point.
constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aStart;
layout(location = 1) in vec3 aEnd;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(gl_VertexID == 0 ? aStart : aEnd, 1.0);
}
)";

constexpr const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Maps pixel positions to clip space without flipping y: on an 800x600 screen (400, 300) lands at
// (0, 0) and (0, 0) at (-1, -1), the lower left corner.
constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With uAlphaClip set, nearly transparent pixels are discarded, so they change neither colour,
// depth nor stencil. The test is on the product of texture and vertex alpha: one step of an 8-bit
// texture, about 0.0039, passes at full vertex alpha but fails at 0.2.
constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaClip;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
  if (uAlphaClip != 0 && fragColor.a < 0.001) discard;
}
)";

// Returns the shader name, which the caller then has to delete, or 0 after freeing the failed
// shader and storing its log. On success the error string is left alone.
GLuint Compile(const GlFunctions& gl, GLenum stage, const char* source, std::string& error) {
  const GLuint shader = gl.CreateShader(stage);
  gl.ShaderSource(shader, 1, &source, nullptr);
  gl.CompileShader(shader);
  GLint ok = GL_FALSE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The buffer is zero-filled and never empty, so its contents are a terminated string even when
  // the driver reports no log.
  std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
  gl.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
  gl.DeleteShader(shader);
  return 0;
}

// Takes the sources through to a program and cleans up at each failure, so a return of 0 leaves no
// GL objects behind. The optional header applies to the fragment stage only.
GLuint Link(const GlFunctions& gl, const char* vertex, const char* fragment, std::string& error,
            const std::string& fragmentHeader = {}) {
  const GLuint vs = Compile(gl, GL_VERTEX_SHADER, vertex, error);
  if (!vs) return 0;
  // The header goes first because GLSL requires the version directive before any other code. The
  // joined string is a named variable so that its characters outlive the compile call.
  const std::string fragmentSource = fragmentHeader + fragment;
  const GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, fragmentSource.c_str(), error);
  if (!fs) {
    gl.DeleteShader(vs);
    return 0;
  }
  const GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vs);
  gl.AttachShader(program, fs);
  gl.LinkProgram(program);
  // Deleting an attached shader only marks it; GL frees it when the program is deleted. Doing this
  // before the status check covers both outcomes.
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = GL_FALSE;
  gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  GLint length = 0;
  gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
  gl.GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = std::string("link: ") + log.data();
  gl.DeleteProgram(program);
  return 0;
}

}  // namespace

// Compiles one variant of the scene program. On failure out.program is 0 and the uniform locations
// are not touched.
bool BuildSceneProgram(const GlFunctions& gl, GlSceneVariant variant, GlSceneProgram& out,
                       std::string& error) {
  const bool lit = variant != GlSceneVariant::Unlit;
  // Variants other than the two shadowed ones get 0 taps, which compiles Lightness out altogether.
  // With taps, a point outside the light's depth range or map edges counts as fully lit, and the
  // strength blends the rest: a lookup of 0 at strength 0.6 leaves 0.4 of the direct light.
  const int taps = variant == GlSceneVariant::HardShadow ? 1 : variant == GlSceneVariant::SoftShadow ? 4 : 0;
  const std::string header = "#version 330 core\n#define SCENE_LIT " + std::to_string(lit ? 1 : 0) +
                             "\n#define SCENE_SHADOW_TAPS " + std::to_string(taps) + "\n";
  out.program = Link(gl, kSceneVertex, kSceneFragment, error, header);
  if (!out.program) return false;
  // A uniform the variant doesn't use has location -1, which GL's uniform setters silently ignore,
  // so the caller can set the same uniforms for each variant.
  auto at = [&](const char* name) { return gl.GetUniformLocation(out.program, name); };
  out.viewProjection = at("uViewProjection");
  out.lightViewProjection = at("uLightViewProjection");
  out.normalBias = at("uNormalBias");
  // Only locations are stored, and samplers start on texture unit 0. In a shadowed variant the
  // colour and shadow samplers have different types, so they must be given separate units before
  // drawing.
  out.mainTexture = at("uMainTexture");
  out.shadowMap = at("uShadowMap");
  out.lightDirection = at("uLightDirection");
  out.lightColor = at("uLightColor");
  out.ambient = at("uAmbient");
  out.shadowStrength = at("uShadowStrength");
  out.shadowTexel = at("uShadowTexel");
  return true;
}

// The light matrix is the pass's only uniform; it has to equal the one given to the scene program,
// or the scene's lookups would land on the wrong depths.
bool BuildShadowProgram(const GlFunctions& gl, GlShadowProgram& out, std::string& error) {
  out.program = Link(gl, kShadowVertex, kShadowFragment, error);
  if (!out.program) return false;
  out.lightViewProjection = gl.GetUniformLocation(out.program, "uLightViewProjection");
  return true;
}

bool BuildLineProgram(const GlFunctions& gl, GlLineProgram& out, std::string& error) {
  out.program = Link(gl, kLineVertex, kLineFragment, error);
  if (!out.program) return false;
  out.viewProjection = gl.GetUniformLocation(out.program, "uViewProjection");
  return true;
}

// The screen size has to be set to a non-zero width and height before drawing, since the vertex
// shader divides by it. Clipping stays off until alphaClip is set, as GL starts uniforms at 0
// after linking.
bool BuildUiProgram(const GlFunctions& gl, GlUiProgram& out, std::string& error) {
  out.program = Link(gl, kUiVertex, kUiFragment, error);
  if (!out.program) return false;
  out.screenSize = gl.GetUniformLocation(out.program, "uScreenSize");
  out.texture = gl.GetUniformLocation(out.program, "uTexture");
  out.alphaClip = gl.GetUniformLocation(out.program, "uAlphaClip");
  return true;
}

}  // namespace vowline::backends
