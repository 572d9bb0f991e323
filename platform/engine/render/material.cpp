/*
 * Stores a material's properties as a short list of named values, converts materials to and from
 * JSON, and shares loaded assets by name. Each property setter takes a slot, fills in both value
 * and texture, then calls Refresh, which raises the version and updates the copies the renderer
 * reads. JSON loading goes through the same setters, so those copies stay right. The field codec
 * at the end decides whether a field shares an asset or holds a material of its own.
 */
#include "platform/engine/render/material.h"

#include <map>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/render/texture_asset.h"
#include "platform/engine/resources.h"

namespace vowline::engine {

namespace {

constexpr std::string_view kColor = "_Color";
constexpr std::string_view kMainTex = "_MainTex";
constexpr std::string_view kMainTexST = "_MainTex_ST";

// Loaded materials by name. Held weakly: a material lives as long as its users, and the next load
// after the last one let go reads the asset again.
std::map<std::string, std::weak_ptr<Material>, std::less<>>& LoadedMaterials() {
  static std::map<std::string, std::weak_ptr<Material>, std::less<>> loaded;
  return loaded;
}

glm::vec4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Applies one section's entries, one at a time. An absent section is fine, one of the wrong type
// is reported and skipped, and a bad entry is reported without stopping the rest. The path is set
// before each read so that a message can name the property, as in "colors._Color".
template <typename T, typename Apply>
void ReadSection(const Json& json, const char* section, FieldContext& ctx, Apply&& apply) {
  const auto it = json.find(section);
  if (it == json.end()) return;
  if (!it->is_object()) {
    ctx.path = section;
    ReportFieldProblem(ctx, "expected an object of named properties");
    return;
  }
  for (auto p = it->begin(); p != it->end(); ++p) {
    T value{};
    std::string problem;
    ctx.path = std::string(section) + "." + p.key();
    if (FieldCodec<T>::Read(p.value(), value, ctx, problem)) {
      apply(p.key(), std::move(value));
    } else {
      ReportFieldProblem(ctx, problem);
    }
  }
}

}  // namespace

Material::Material(ShaderKind shader, std::string name) : _name(std::move(name)), _shader(shader) {}

// One instance serves every caller and can be modified through the pointer, so a change to it
// shows on everything drawn with the default.
const std::shared_ptr<Material>& Material::Default() {
  static const std::shared_ptr<Material> material = std::make_shared<Material>(ShaderKind::Lit, "Default");
  return material;
}

const Material::Property* Material::Find(std::string_view name) const {
  for (const Property& p : _properties) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// Finds or adds the property and sets its kind, but leaves an existing value and texture as they
// were; the caller must overwrite both. The reference points into the vector, so it holds only
// until another property is added.
Material::Property& Material::Slot(std::string_view name, Kind kind) {
  for (Property& p : _properties) {
    if (p.name == name) {
      p.kind = kind;
      return p;
    }
  }
  Property& p = _properties.emplace_back();
  p.name = std::string(name);
  p.kind = kind;
  return p;
}

// Must run after the new value is stored, because it copies from the property. Number kinds are
// interchangeable here: SetFloat("_Color", 0.5) makes the main colour (0.5, 0, 0, 0). A texture
// stored under a number name, or a number under "_MainTex", puts that copy back to its default.
// The version rises even when the same value is set again.
void Material::Refresh(const Property& p) {
  ++_version;
  if (p.name == kColor) _mainColor = p.kind == Kind::Texture ? glm::vec4(1.0f) : p.value;
  if (p.name == kMainTex) _mainTexture = p.kind == Kind::Texture ? p.texture : nullptr;
  if (p.name == kMainTexST) _mainTextureST = p.kind == Kind::Texture ? glm::vec4(1, 1, 0, 0) : p.value;
}

void Material::SetColor(std::string_view name, const Color& value) {
  Property& p = Slot(name, Kind::Color);
  p.value = ToVec(value);
  p.texture.reset();
  Refresh(p);
}

Color Material::GetColor(std::string_view name) const {
  const Property* p = Find(name);
  // Float and vector properties are read as colours too, component by component; only a missing or
  // texture property gives white.
  if (!p || p->kind == Kind::Texture) return Color::White();
  return {p->value.x, p->value.y, p->value.z, p->value.w};
}

void Material::SetFloat(std::string_view name, float value) {
  Property& p = Slot(name, Kind::Float);
  p.value = glm::vec4(value, 0.0f, 0.0f, 0.0f);
  p.texture.reset();
  Refresh(p);
}

float Material::GetFloat(std::string_view name) const {
  const Property* p = Find(name);
  return p && p->kind != Kind::Texture ? p->value.x : 0.0f;
}

void Material::SetVector(std::string_view name, const glm::vec4& value) {
  Property& p = Slot(name, Kind::Vector);
  p.value = value;
  p.texture.reset();
  Refresh(p);
}

glm::vec4 Material::GetVector(std::string_view name) const {
  const Property* p = Find(name);
  return p && p->kind != Kind::Texture ? p->value : glm::vec4(0.0f);
}

void Material::SetTexture(std::string_view name, std::shared_ptr<const Texture> texture) {
  Property& p = Slot(name, Kind::Texture);
  // Clears numbers left from an earlier kind. A null texture still keeps the slot, so HasProperty
  // stays true.
  p.value = glm::vec4(0.0f);
  p.texture = std::move(texture);
  Refresh(p);
}

std::shared_ptr<const Texture> Material::GetTexture(std::string_view name) const {
  const Property* p = Find(name);
  return p && p->kind == Kind::Texture ? p->texture : nullptr;
}

std::shared_ptr<Material> Material::FromJson(const Json& json, std::string_view file, int* problems) {
  FieldContext ctx;
  ctx.file = file;
  if (problems) {
    ctx.reportState = problems;
    // The counter arrives through reportState, since the lambda captures nothing; the const_cast
    // is valid because the caller's int is not const. The message is passed on with a fresh
    // context that has no report callback, so it does not come back here and get counted again.
    ctx.report = [](const FieldContext& counting, std::string_view, std::string_view problem) {
      ++*static_cast<int*>(const_cast<void*>(counting.reportState));
      FieldContext plain;
      plain.file = counting.file;
      plain.path = counting.path;
      ReportFieldProblem(plain, problem);
    };
  }
  if (!json.is_object()) {
    ReportFieldProblem(ctx,
                       std::string("expected a material object, found ") + std::string(JsonTypeName(json)));
    return nullptr;
  }
  auto material = std::make_shared<Material>();
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    if (key == "shader") {
      ShaderKind shader = ShaderKind::Lit;
      std::string problem;
      ctx.path = key;
      if (FieldCodec<ShaderKind>::Read(it.value(), shader, ctx, problem)) {
        material->SetShader(shader);
      } else {
        ReportFieldProblem(ctx, problem);
      }
    } else if (key == "interfaceShader") {
      if (it.value().is_string()) {
        material->SetInterfaceShader(it.value().get<std::string>());
      } else {
        ctx.path = key;
        ReportFieldProblem(ctx, "expected the name of an interface shader");
      }
    } else if (key != "colors" && key != "floats" && key != "vectors" && key != "textures" && key != "name") {
      ctx.path = key;
      ReportFieldProblem(ctx, "unknown field");
    }
  }
  // Sections are applied in this fixed order, whatever their order in the JSON. A name used in two
  // of them keeps the later kind: "_Color" under both "colors" and "floats" ends up a float.
  ReadSection<Color>(json, "colors", ctx, [&](const std::string& n, Color c) { material->SetColor(n, c); });
  ReadSection<float>(json, "floats", ctx, [&](const std::string& n, float f) { material->SetFloat(n, f); });
  ReadSection<glm::vec4>(json, "vectors", ctx,
                         [&](const std::string& n, const glm::vec4& v) { material->SetVector(n, v); });
  ReadSection<std::shared_ptr<const Texture>>(
      json, "textures", ctx,
      [&](const std::string& n, std::shared_ptr<const Texture> t) { material->SetTexture(n, std::move(t)); });
  if (auto name = json.find("name"); name != json.end() && name->is_string()) {
    material->SetName(name->get<std::string>());
  }
  return material;
}

std::shared_ptr<Material> Material::Load(std::string_view name) {
  auto& loaded = LoadedMaterials();
  if (auto it = loaded.find(name); it != loaded.end()) {
    // The entry may outlive its material. An expired one falls through to a fresh read and is
    // overwritten below; a failed read stores nothing, so the next call tries again.
    if (auto live = it->second.lock()) return live;
  }
  auto json = Resources::LoadJson(name);
  if (!json) return nullptr;
  auto material = FromJson(*json, std::string(name) + ".json");
  if (!material) return nullptr;
  // Replaces any name given in the JSON with the lookup key, which the codec's Write needs to
  // recognise the material as an asset.
  material->SetName(std::string(name));
  loaded[std::string(name)] = material;
  return material;
}

Json Material::ToJson() const {
  Json colors = Json::object(), floats = Json::object(), vectors = Json::object(), textures = Json::object();
  for (const Property& p : _properties) {
    switch (p.kind) {
      case Kind::Color:
        colors[p.name] = Json::array({p.value.x, p.value.y, p.value.z, p.value.w});
        break;
      case Kind::Float:
        floats[p.name] = p.value.x;
        break;
      case Kind::Vector:
        vectors[p.name] = Json::array({p.value.x, p.value.y, p.value.z, p.value.w});
        break;
      case Kind::Texture:
        textures[p.name] = FieldCodec<std::shared_ptr<const Texture>>::Write(p.texture);
        break;
    }
  }
  Json j = {{"shader", std::string(EnumName(_shader))}};
  if (!_interfaceShader.empty()) j["interfaceShader"] = _interfaceShader;
  if (!colors.empty()) j["colors"] = std::move(colors);
  if (!floats.empty()) j["floats"] = std::move(floats);
  if (!vectors.empty()) j["vectors"] = std::move(vectors);
  if (!textures.empty()) j["textures"] = std::move(textures);
  return j;
}

bool FieldCodec<std::shared_ptr<Material>>::Read(const Json& j, std::shared_ptr<Material>& v,
                                                 FieldContext& ctx, std::string& problem) {
  if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
    v.reset();
    return true;
  }
  if (j.is_object()) {
    // A material written in a template is made once per document and copied for each copy of it;
    // one with problems is read again each time, so each copy still reports them.
    if (ctx.compiled) {
      // The key is the address of the JSON node, so copies made from the same document node share
      // one parse. Each still gets its own Material, and changing one leaves the others alone.
      if (const auto made = ctx.compiled->Find(&j)) {
        v = std::make_shared<Material>(*static_cast<const Material*>(made.get()));
        return true;
      }
    }
    int problems = 0;
    v = Material::FromJson(j, ctx.file, &problems);
    // Stores a copy rather than v itself, so later changes to v do not reach materials made from
    // the stored one.
    if (v && ctx.compiled && problems == 0) ctx.compiled->Store(&j, std::make_shared<const Material>(*v));
    return v != nullptr;
  }
  // front() needs a non-empty string, which the first check in this function ensures.
  if (!j.is_string() || j.get_ref<const std::string&>().front() != '@') {
    problem = "expected an \"@path\" material reference or a material object";
    return false;
  }
  const std::string path = j.get<std::string>().substr(1);
  if (!Resources::Exists(path)) {
    problem = "material @" + path + " not found under the content root";
    return false;
  }
  // Here v is overwritten even on failure and becomes null, whereas the failed checks above leave
  // it unchanged.
  v = Material::Load(path);
  if (!v) {
    problem = "material @" + path + " could not be loaded";
    return false;
  }
  return true;
}

Json FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v) {
  if (!v) return nullptr;
  auto& loaded = LoadedMaterials();
  // Compares identity, not just the name: a copy of "Materials/Road" keeps that name but may have
  // changed, so it is written out in full, while the shared asset becomes "@Materials/Road".
  if (auto it = loaded.find(v->Name()); it != loaded.end() && it->second.lock() == v) return "@" + v->Name();
  return v->ToJson();
}

}  // namespace vowline::engine
