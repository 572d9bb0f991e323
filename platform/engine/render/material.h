#pragma once
// Materials: a shader kind and named properties (colours, floats, vectors, textures) that the shader
// and game code read and write by name ("_Color", "_MainTex", "_Progress").
//
// Renderers share materials through shared_ptr; changing a shared material changes every renderer
// that uses it. Draws are instanced by material pointer, so renderers that should look different
// but batch together keep one material and set a per-renderer colour instead
// (Renderer::SetColorOverride). Copy a material to give one renderer its own.
//
// The built-in shaders read "_Color" (tint), "_MainTex" (texture, white when unset) and
// "_MainTex_ST" (texture scale xy and offset zw). Other properties are kept for the code that uses
// them.
//
// A material drawn by an interface element may also name an interface shader ("interfaceShader",
// see ui/ui_shader.h): the program that reworks the element's mesh from the material's properties.
// Version() changes with every property or shader change, so whoever caches what a material made
// can tell when to make it again.
//
// JSON asset form ("@Materials/Road" is content/Materials/Road.json):
//
//   { "shader": "Lit",
//     "colors":   { "_Color": "#D0C8B0" },
//     "floats":   { "_Glossiness": 0.2 },
//     "vectors":  { "_MainTex_ST": [1, 8, 0, 0] },
//     "textures": { "_MainTex": "@Textures/Asphalt" } }
//
//   { "shader": "Transparent", "interfaceShader": "UnlockFill", "floats": { "_Progress": 0.5 } }

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include "platform/engine/color.h"
#include "platform/engine/field_codec.h"

namespace vowline::engine {

struct Texture;

enum class ShaderKind : std::uint8_t {
  Lit,          // opaque, lit by the directional light and ambient, shadowed
  Unlit,        // opaque, colour and texture as they are
  Transparent,  // alpha-blended, unlit, drawn after the opaque scene from back to front
};
BOOST_DESCRIBE_ENUM(ShaderKind, Lit, Unlit, Transparent)

class Material {
 public:
  explicit Material(ShaderKind shader = ShaderKind::Lit, std::string name = {});

  // The material asset of that name, shared with every other holder while any holder remains.
  // Null (and one logged line) when it is missing or not a material.
  static std::shared_ptr<Material> Load(std::string_view name);
  // Reads the JSON form; problems with single properties are logged and skipped, and counted in
  // `problems` when given.
  static std::shared_ptr<Material> FromJson(const Json& json, std::string_view file, int* problems = nullptr);
  // What renderers without a material draw with: white, lit.
  static const std::shared_ptr<Material>& Default();

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  ShaderKind Shader() const { return _shader; }
  void SetShader(ShaderKind shader) {
    _shader = shader;
    ++_version;
  }
  // The interface shader's name, or empty for plain interface drawing.
  const std::string& InterfaceShader() const { return _interfaceShader; }
  void SetInterfaceShader(std::string name) {
    _interfaceShader = std::move(name);
    ++_version;
  }
  // Changes whenever a property, the shader or the interface shader changes.
  std::uint64_t Version() const { return _version; }

  // Reads of a property that is not set give white, 0, zero and null.
  void SetColor(std::string_view name, const Color& value);
  Color GetColor(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetVector(std::string_view name, const glm::vec4& value);
  glm::vec4 GetVector(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<const Texture> texture);
  std::shared_ptr<const Texture> GetTexture(std::string_view name) const;
  bool HasProperty(std::string_view name) const { return Find(name) != nullptr; }
  std::size_t PropertyCount() const { return _properties.size(); }

  // What the renderer reads for every draw, kept apart from the named lookup.
  const glm::vec4& MainColor() const { return _mainColor; }
  const std::shared_ptr<const Texture>& MainTexture() const { return _mainTexture; }
  const glm::vec4& MainTextureScaleOffset() const { return _mainTextureST; }

  Json ToJson() const;

 private:
  enum class Kind : std::uint8_t { Color, Float, Vector, Texture };
  struct Property {
    std::string name;
    Kind kind = Kind::Float;
    glm::vec4 value{0.0f};
    std::shared_ptr<const Texture> texture;
  };
  const Property* Find(std::string_view name) const;
  Property& Slot(std::string_view name, Kind kind);
  void Refresh(const Property& p);

  std::string _name;
  ShaderKind _shader;
  std::string _interfaceShader;
  std::uint64_t _version = 0;
  std::vector<Property> _properties;
  glm::vec4 _mainColor{1.0f};
  std::shared_ptr<const Texture> _mainTexture;
  glm::vec4 _mainTextureST{1.0f, 1.0f, 0.0f, 0.0f};
};

// Template fields: "@Materials/Road" names an asset; an object is a material of its own in the JSON
// form above.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
  static bool Read(const Json& j, std::shared_ptr<Material>& v, FieldContext& ctx, std::string& problem);
  static Json Write(const std::shared_ptr<Material>& v);
};

}  // namespace vowline::engine
