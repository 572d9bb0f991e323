#include "platform/engine/template.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"

namespace vowline::engine {
namespace {

constexpr int kMaxTemplateDepth = 16;

// The file name a template's lines carry: names are written without extension.
std::string FileLabel(const std::string& name) {
  return std::filesystem::path(name).has_extension() ? name : name + ".json";
}

struct PendingFields {
  Component* component;
  const ComponentType* type;
  const Json* fields;
  Object* root;
  std::string file;
};

// Builds one template's tree without running hooks, so every field can refer to any object of the
// copy, then fills fields, then lets the world run Awake and OnEnable in execution order.
class Builder {
 public:
  explicit Builder(World& world) : _world(world) {}

  Object* Build(const Template& source, Object* parent) {
    _file = FileLabel(source.Name());
    _including.push_back(Including(source.Name()));
    Object* root = BuildNode(source.Root(), parent, nullptr, source.Name(), 0);
    _including.pop_back();
    ApplyActiveFlags();
    return root;
  }

  void FillFieldsAndRunHooks() {
    for (const PendingFields& p : _pending) {
      if (!p.fields) continue;
      FieldContext ctx;
      ctx.file = p.file;
      ctx.self = &p.component->GetObject();
      ctx.root = p.root;
      ctx.report = &Builder::Report;
      ctx.reportState = p.type;
      for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
        ctx.path = it.key();
        const ComponentField* field = p.type->FindField(it.key());
        if (!field) {
          Report(ctx, it.key(), "unknown field");
          continue;
        }
        std::string problem;
        if (!field->read(*p.component, it.value(), ctx, problem)) Report(ctx, it.key(), problem);
      }
    }
    _world.RunCreationHooks(_created);
  }

 private:
  static void Report(const FieldContext& ctx, std::string_view path, std::string_view problem) {
    const std::string objectPath = ctx.self ? RelativePath(*ctx.self, ctx.root) : std::string("?");
    const auto* type = static_cast<const ComponentType*>(ctx.reportState);
    Log::Error(std::string(ctx.file) + ": " + objectPath + ": " + (type ? type->name : std::string("?")) +
               "." + std::string(path) + ": " + std::string(problem));
  }

  static std::string RelativePath(const Object& object, const Object* root) {
    std::string path = object.Name();
    for (const Object* o = object.Parent(); o && &object != root; o = o->Parent()) {
      path = o->Name() + "/" + path;
      if (o == root) break;
    }
    return path;
  }

  void NodeProblem(const std::string& file, const std::string& path, const std::string& problem) {
    Log::Error(file + ": " + path + ": " + problem);
  }

  // A template on the include stack, by name and by the file it came from, so "Loop" and
  // "Loop.json" are recognised as the same thing.
  struct IncludeEntry {
    std::string name;
    std::string file;
  };
  static IncludeEntry Including(const std::string& name) {
    const auto file = Resources::Resolve(name);
    return {name, file ? file->lexically_normal().generic_string() : std::string()};
  }
  bool IsBeingIncluded(const IncludeEntry& entry) const {
    return std::any_of(_including.begin(), _including.end(), [&](const IncludeEntry& e) {
      return e.name == entry.name || (!e.file.empty() && e.file == entry.file);
    });
  }

  // "active" is applied once the whole tree exists. Applied while building, a nested template's
  // "active": false followed by the including node's "active": true would wake the nested
  // components before their fields are set; deferred, only the final value counts and nothing is
  // ever switched on early.
  void ApplyActiveFlags() {
    std::unordered_map<Object*, std::size_t> last;
    for (std::size_t i = 0; i < _activeFlags.size(); ++i) last[_activeFlags[i].first] = i;
    for (std::size_t i = 0; i < _activeFlags.size(); ++i) {
      const auto& [object, active] = _activeFlags[i];
      if (last[object] == i) object->SetActive(active);
    }
    _activeFlags.clear();
  }

  Object* BuildNode(const Json& node, Object* parent, Object* root, const std::string& pathPrefix,
                    int depth) {
    const std::string file = _file;
    if (!node.is_object()) {
      NodeProblem(file, pathPrefix, "an object node must be a JSON object");
      return nullptr;
    }
    std::string name =
        node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "";

    Object* object = nullptr;
    if (auto nested = node.find("template"); nested != node.end()) {
      // The node does not exist yet, so its problems are placed by the name it would get.
      const std::string nodePath = name.empty() ? pathPrefix : (root ? pathPrefix + "/" + name : name);
      object = BuildNested(*nested, parent, nodePath, depth);
      if (!object) return nullptr;
      if (!name.empty()) object->SetName(name);
    } else {
      object = &_world.CreateObject(name.empty() ? std::string("Object") : name, parent);
    }
    if (!root) root = object;
    const std::string path = parent && root != object ? pathPrefix + "/" + object->Name() : object->Name();

    FieldContext ctx;
    ctx.file = file;
    for (auto it = node.begin(); it != node.end(); ++it) {
      const std::string& key = it.key();
      const Json& value = it.value();
      std::string problem;
      bool ok = true;
      if (key == "name" || key == "template" || key == "components" || key == "children") {
        if (key == "name" && !value.is_string()) ok = (problem = "name must be a string", false);
      } else if (key == "layer") {
        int layer = 0;
        ok = FieldCodec<int>::Read(value, layer, ctx, problem) &&
             (layer >= 0 && layer <= 31 ? true : (problem = "layer must be 0 to 31", false));
        if (ok) object->SetLayer(layer);
      } else if (key == "active") {
        bool active = true;
        ok = FieldCodec<bool>::Read(value, active, ctx, problem);
        if (ok) _activeFlags.emplace_back(object, active);
      } else if (key == "position") {
        glm::vec3 p{0.0f};
        ok = FieldCodec<glm::vec3>::Read(value, p, ctx, problem);
        if (ok) object->GetTransform().SetLocalPosition(p);
      } else if (key == "rotation") {
        glm::quat q{1, 0, 0, 0};
        ok = FieldCodec<glm::quat>::Read(value, q, ctx, problem);
        if (ok) object->GetTransform().SetLocalRotation(q);
      } else if (key == "scale") {
        glm::vec3 s{1.0f};
        ok = FieldCodec<glm::vec3>::Read(value, s, ctx, problem);
        if (ok) object->GetTransform().SetLocalScale(s);
      } else {
        ok = false;
        problem = "unknown key '" + key + "'";
      }
      if (!ok) NodeProblem(file, path, key + ": " + problem);
    }

    if (auto components = node.find("components"); components != node.end()) {
      if (!components->is_array()) {
        NodeProblem(file, path, "components must be a list");
      } else {
        for (const Json& c : *components) AddComponent(c, *object, root, file, path);
      }
    }
    if (auto children = node.find("children"); children != node.end()) {
      if (!children->is_array()) {
        NodeProblem(file, path, "children must be a list");
      } else {
        for (const Json& child : *children) BuildNode(child, object, root, path, depth);
      }
    }
    return object;
  }

  Object* BuildNested(const Json& ref, Object* parent, const std::string& path, int depth) {
    if (!ref.is_string() || ref.get_ref<const std::string&>().size() < 2 ||
        ref.get_ref<const std::string&>().front() != '@') {
      NodeProblem(_file, path, "template must be an \"@path\" asset reference");
      return nullptr;
    }
    const std::string& reference = ref.get_ref<const std::string&>();
    const std::string target = reference.substr(1);
    if (!Resources::Resolve(target)) {
      // Checked here so a missing include is one line that says where it was included from.
      NodeProblem(_file, path, "template " + reference + " not found under the content root");
      return nullptr;
    }
    IncludeEntry entry = Including(target);
    if (IsBeingIncluded(entry)) {
      NodeProblem(_file, path, "template " + reference + " includes itself");
      return nullptr;
    }
    if (depth + 1 > kMaxTemplateDepth) {
      NodeProblem(_file, path, "templates nest deeper than " + std::to_string(kMaxTemplateDepth));
      return nullptr;
    }
    auto nested = Resources::LoadTemplate(target);
    if (!nested) {
      NodeProblem(_file, path, "template " + reference + " could not be loaded");
      return nullptr;
    }
    _keepAlive.push_back(nested);
    const std::string outerFile = _file;
    _file = FileLabel(nested->Name());
    _including.push_back(std::move(entry));
    Object* object = BuildNode(nested->Root(), parent, nullptr, nested->Name(), depth + 1);
    _including.pop_back();
    _file = outerFile;
    return object;
  }

  void AddComponent(const Json& c, Object& object, Object* root, const std::string& file,
                    const std::string& path) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      NodeProblem(file, path, "a component needs a \"type\" name");
      return;
    }
    const std::string typeName = c["type"].get<std::string>();
    const ComponentType* type = ReflectionRegistry::FindComponent(typeName);
    if (!type) {
      NodeProblem(file, path, "unknown component type '" + typeName + "'");
      return;
    }
    Component& component = object.AttachComponent(type->create(), false);
    _created.push_back(&component);
    const Json* fields = nullptr;
    for (auto it = c.begin(); it != c.end(); ++it) {
      if (it.key() == "type") continue;
      if (it.key() == "enabled") {
        // Set before hooks run, so a disabled component gets Awake but not OnEnable.
        if (it.value().is_boolean()) {
          component.SetEnabled(it.value().get<bool>());
        } else {
          NodeProblem(file, path, typeName + ": enabled must be true or false");
        }
      } else if (it.key() == "fields") {
        if (it.value().is_object()) {
          fields = &it.value();
        } else {
          NodeProblem(file, path, typeName + ": fields must be an object");
        }
      } else {
        NodeProblem(file, path, typeName + ": unexpected key '" + it.key() + "'");
      }
    }
    _pending.push_back({&component, type, fields, root, file});
  }

  World& _world;
  std::string _file;
  std::vector<PendingFields> _pending;
  std::vector<Component*> _created;
  std::vector<std::shared_ptr<const Template>> _keepAlive;
  std::vector<IncludeEntry> _including;
  std::vector<std::pair<Object*, bool>> _activeFlags;
};

}  // namespace

std::shared_ptr<const Template> Template::Parse(std::string_view text, std::string name) {
  auto json = ParseJson(text, FileLabel(name));
  if (!json) return nullptr;
  return std::make_shared<const Template>(std::move(name), std::move(*json));
}

Object* World::Instantiate(const Template& source, Object* parent) {
  Builder builder(*this);
  Object* root = builder.Build(source, parent);
  if (!root) return nullptr;
  builder.FillFieldsAndRunHooks();
  return root;
}

}  // namespace vowline::engine
