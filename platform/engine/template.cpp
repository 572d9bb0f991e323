#include "platform/engine/template.h"

#include <algorithm>
#include <cstdint>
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
constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);

// The file name a template's lines carry: names are written without extension.
std::string FileLabel(const std::string& name) {
  return std::filesystem::path(name).has_extension() ? name : name + ".json";
}

std::string RelativePath(const Object& object, const Object* root) {
  std::string path = object.Name();
  for (const Object* o = object.Parent(); o && &object != root; o = o->Parent()) {
    path = o->Name() + "/" + path;
    if (o == root) break;
  }
  return path;
}

void Report(const FieldContext& ctx, std::string_view path, std::string_view problem) {
  const std::string objectPath = ctx.self ? RelativePath(*ctx.self, ctx.root) : std::string("?");
  const auto* type = static_cast<const ComponentType*>(ctx.reportState);
  Log::Error(std::string(ctx.file) + ": " + objectPath + ": " + (type ? type->name : std::string("?")) + "." +
             std::string(path) + ": " + std::string(problem));
}

// A template on the include stack, by name and by the file it came from, so "Loop" and
// "Loop.json" are recognised as the same thing.
struct IncludeEntry {
  std::string name;
  std::string file;
};

IncludeEntry Including(const std::string& name) {
  const auto file = Resources::Resolve(name);
  return {name, file ? file->lexically_normal().generic_string() : std::string()};
}

bool IsOnStack(const std::vector<IncludeEntry>& stack, const IncludeEntry& entry) {
  return std::any_of(stack.begin(), stack.end(), [&](const IncludeEntry& e) {
    return e.name == entry.name || (!e.file.empty() && e.file == entry.file);
  });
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
  // `failedLoad` names a nested template whose load already failed (and was logged) while this copy
  // was being compiled; its first include here takes that failure instead of loading it again.
  Builder(World& world, std::string failedLoad) : _world(world), _failedLoad(std::move(failedLoad)) {}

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
      ctx.report = &Report;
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
  void NodeProblem(const std::string& file, const std::string& path, const std::string& problem) {
    Log::Error(file + ": " + path + ": " + problem);
  }

  bool IsBeingIncluded(const IncludeEntry& entry) const { return IsOnStack(_including, entry); }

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
    if (!Resources::Exists(target)) {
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
    std::shared_ptr<const Template> nested;
    if (!_failedLoad.empty() && _failedLoad == target) {
      _failedLoad.clear();
    } else {
      nested = Resources::LoadTemplate(target);
    }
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
  std::string _failedLoad;
  std::string _file;
  std::vector<PendingFields> _pending;
  std::vector<Component*> _created;
  std::vector<std::shared_ptr<const Template>> _keepAlive;
  std::vector<IncludeEntry> _including;
  std::vector<std::pair<Object*, bool>> _activeFlags;
};

// The steps that build one copy, recorded by walking the document once in exactly the order the
// builder above walks it, so a copy made from them has the same objects, components and creation
// order. Only templates without node problems get one; their field problems are still found and
// reported per copy, when the fields are read.
struct PlanStep {
  enum class Kind : std::uint8_t { Create, Rename, Layer, Position, Rotation, Scale, Component };
  Kind kind = Kind::Create;
  int object = 0;    // the object the step acts on; Create makes it
  int parent = -1;   // Create: the parent's object, -1 for the copy's own parent
  int root = 0;      // Component: the root of the template it was written in, for "#/" references
  int file = 0;      // Component: the file label its lines carry
  int enabled = -1;  // Component: -1 when the template does not say
  int layer = 0;
  int type = 0;  // Component: its type's name in TemplatePlan::typeNames
  glm::vec3 vector{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::string name;        // Create, Rename
  std::size_t fields = 0;  // Component: first of its fields in TemplatePlan::fields
  std::size_t fieldCount = 0;
  bool hasFields = false;
};

// Keys are kept here rather than read from the document: walking the document's own nodes for them,
// copy after copy, was most of what reading fields cost.
struct PlanField {
  std::string key;
  const Json* value;
  std::size_t index;  // where the type listed the field when compiled; checked by name before use
};

}  // namespace

struct TemplatePlan {
  const Json* root = nullptr;  // the document compiled, so a copied or moved template compiles its own
  // Nested templates the steps point into; the plan holds for as long as each is still the one loaded.
  std::vector<std::pair<std::string, std::weak_ptr<const Template>>> nested;
  std::vector<std::string> typeNames;  // each type once; looked up again for every copy
  std::vector<std::string> files;
  std::vector<PlanStep> steps;
  std::vector<PlanField> fields;
  std::vector<std::pair<int, bool>> activeFlags;  // only the final flag of each object, in applying order
  int objectCount = 0;
  int componentCount = 0;
  // What field codecs made of the documents' values, for the copies after the first.
  mutable CompiledValues compiled;
};

namespace {

class PlanCompiler {
 public:
  // A plan, or null when the template has a node problem; `failedLoad` is then the nested template
  // whose load failed, if that was the problem.
  std::shared_ptr<const TemplatePlan> Compile(const Template& source, std::string& failedLoad) {
    _plan = std::make_shared<TemplatePlan>();
    _plan->root = &source.Root();
    _plan->files.push_back(FileLabel(source.Name()));
    _including.push_back(Including(source.Name()));
    CompileNode(source.Root(), -1, -1, 0);
    if (!_ok) {
      failedLoad = std::move(_failedLoad);
      return nullptr;
    }
    std::unordered_map<int, std::size_t> last;
    for (std::size_t i = 0; i < _activeFlags.size(); ++i) last[_activeFlags[i].first] = i;
    for (std::size_t i = 0; i < _activeFlags.size(); ++i) {
      if (last[_activeFlags[i].first] == i) _plan->activeFlags.push_back(_activeFlags[i]);
    }
    return _plan;
  }

 private:
  int Fail() {
    _ok = false;
    return -1;
  }

  PlanStep& Add(PlanStep::Kind kind, int object) {
    PlanStep& step = _plan->steps.emplace_back();
    step.kind = kind;
    step.object = object;
    return step;
  }

  int CompileNode(const Json& node, int parent, int root, int depth) {
    const int file = _file;
    if (!node.is_object()) return Fail();
    std::string name =
        node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "";
    int object = -1;
    if (auto nested = node.find("template"); nested != node.end()) {
      object = CompileNested(*nested, parent, depth);
      if (object < 0) return Fail();
      if (!name.empty()) Add(PlanStep::Kind::Rename, object).name = std::move(name);
    } else {
      object = _plan->objectCount++;
      PlanStep& step = Add(PlanStep::Kind::Create, object);
      step.parent = parent;
      step.name = name.empty() ? std::string("Object") : std::move(name);
    }
    if (root < 0) root = object;

    FieldContext ctx;
    for (auto it = node.begin(); it != node.end(); ++it) {
      const std::string& key = it.key();
      const Json& value = it.value();
      std::string problem;
      if (key == "name" || key == "template" || key == "components" || key == "children") {
        if (key == "name" && !value.is_string()) return Fail();
      } else if (key == "layer") {
        int layer = 0;
        if (!FieldCodec<int>::Read(value, layer, ctx, problem) || layer < 0 || layer > 31) return Fail();
        Add(PlanStep::Kind::Layer, object).layer = layer;
      } else if (key == "active") {
        bool active = true;
        if (!FieldCodec<bool>::Read(value, active, ctx, problem)) return Fail();
        _activeFlags.emplace_back(object, active);
      } else if (key == "position" || key == "scale") {
        glm::vec3 v{0.0f};
        if (!FieldCodec<glm::vec3>::Read(value, v, ctx, problem)) return Fail();
        Add(key == "position" ? PlanStep::Kind::Position : PlanStep::Kind::Scale, object).vector = v;
      } else if (key == "rotation") {
        glm::quat q{1, 0, 0, 0};
        if (!FieldCodec<glm::quat>::Read(value, q, ctx, problem)) return Fail();
        Add(PlanStep::Kind::Rotation, object).rotation = q;
      } else {
        return Fail();
      }
    }

    if (auto components = node.find("components"); components != node.end()) {
      if (!components->is_array()) return Fail();
      for (const Json& c : *components) {
        if (!CompileComponent(c, object, root, file)) return Fail();
      }
    }
    if (auto children = node.find("children"); children != node.end()) {
      if (!children->is_array()) return Fail();
      for (const Json& child : *children) {
        CompileNode(child, object, root, depth);
        if (!_ok) return -1;
      }
    }
    return object;
  }

  int CompileNested(const Json& ref, int parent, int depth) {
    if (!ref.is_string() || ref.get_ref<const std::string&>().size() < 2 ||
        ref.get_ref<const std::string&>().front() != '@') {
      return Fail();
    }
    const std::string target = ref.get_ref<const std::string&>().substr(1);
    if (!Resources::Exists(target)) return Fail();
    IncludeEntry entry = Including(target);
    if (IsOnStack(_including, entry) || depth + 1 > kMaxTemplateDepth) return Fail();
    auto nested = Resources::LoadTemplate(target);
    if (!nested) {
      _failedLoad = target;
      return Fail();
    }
    const auto& nestedList = _plan->nested;
    if (std::none_of(nestedList.begin(), nestedList.end(),
                     [&](const auto& n) { return n.first == target; })) {
      _plan->nested.emplace_back(target, nested);
    }
    _keepAlive.push_back(nested);
    const int outerFile = _file;
    _file = static_cast<int>(_plan->files.size());
    _plan->files.push_back(FileLabel(nested->Name()));
    _including.push_back(std::move(entry));
    const int object = CompileNode(nested->Root(), parent, -1, depth + 1);
    _including.pop_back();
    _file = outerFile;
    return object;
  }

  bool CompileComponent(const Json& c, int object, int root, int file) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) return false;
    const std::string& typeName = c["type"].get_ref<const std::string&>();
    const ComponentType* type = ReflectionRegistry::FindComponent(typeName);
    if (!type) return false;
    PlanStep& step = Add(PlanStep::Kind::Component, object);
    step.root = root;
    step.file = file;
    auto& names = _plan->typeNames;
    step.type = static_cast<int>(std::find(names.begin(), names.end(), typeName) - names.begin());
    if (step.type == static_cast<int>(names.size())) names.push_back(typeName);
    ++_plan->componentCount;
    for (auto it = c.begin(); it != c.end(); ++it) {
      if (it.key() == "type") continue;
      if (it.key() == "enabled") {
        if (!it.value().is_boolean()) return false;
        step.enabled = it.value().get<bool>() ? 1 : 0;
      } else if (it.key() == "fields") {
        if (!it.value().is_object()) return false;
        step.hasFields = true;
        step.fields = _plan->fields.size();
        for (auto f = it.value().begin(); f != it.value().end(); ++f) {
          const ComponentField* field = type->FindField(f.key());
          _plan->fields.push_back({f.key(), &f.value(),
                                   field ? static_cast<std::size_t>(field - type->fields.data()) : kUnknown});
        }
        step.fieldCount = _plan->fields.size() - step.fields;
      } else {
        return false;
      }
    }
    return true;
  }

  std::shared_ptr<TemplatePlan> _plan;
  bool _ok = true;
  int _file = 0;
  std::string _failedLoad;
  std::vector<IncludeEntry> _including;
  std::vector<std::shared_ptr<const Template>> _keepAlive;
  std::vector<std::pair<int, bool>> _activeFlags;
};

// The plan still describes what a walk of the document would build: every nested template it was
// compiled with is still the one loaded, and every component type is still registered. Keeps the
// nested templates and resolves the types for the copy.
bool PlanIsCurrent(const TemplatePlan& plan, const Template& source,
                   std::vector<std::shared_ptr<const Template>>& keepAlive,
                   std::vector<const ComponentType*>& types) {
  if (plan.root != &source.Root()) return false;
  for (const auto& [name, compiled] : plan.nested) {
    auto loaded = Resources::FindLoadedTemplate(name);
    if (!loaded || loaded != compiled.lock()) return false;
    keepAlive.push_back(std::move(loaded));
  }
  for (const std::string& name : plan.typeNames) {
    const ComponentType* type = ReflectionRegistry::FindComponent(name);
    if (!type) return false;
    types.push_back(type);
  }
  return true;
}

struct PlanPending {
  Component* component;
  const ComponentType* type;
  const PlanStep* step;
  Object* root;
};

Object* BuildFromPlan(World& world, const TemplatePlan& plan, const std::vector<const ComponentType*>& types,
                      Object* parent) {
  std::vector<Object*> objects(static_cast<std::size_t>(plan.objectCount), nullptr);
  std::vector<PlanPending> pending;
  std::vector<Component*> created;
  pending.reserve(static_cast<std::size_t>(plan.componentCount));
  created.reserve(static_cast<std::size_t>(plan.componentCount));
  for (const PlanStep& step : plan.steps) {
    Object*& object = objects[static_cast<std::size_t>(step.object)];
    switch (step.kind) {
      case PlanStep::Kind::Create:
        object = &world.CreateObject(
            step.name, step.parent < 0 ? parent : objects[static_cast<std::size_t>(step.parent)]);
        break;
      case PlanStep::Kind::Rename:
        object->SetName(step.name);
        break;
      case PlanStep::Kind::Layer:
        object->SetLayer(step.layer);
        break;
      case PlanStep::Kind::Position:
        object->GetTransform().SetLocalPosition(step.vector);
        break;
      case PlanStep::Kind::Rotation:
        object->GetTransform().SetLocalRotation(step.rotation);
        break;
      case PlanStep::Kind::Scale:
        object->GetTransform().SetLocalScale(step.vector);
        break;
      case PlanStep::Kind::Component: {
        const ComponentType* type = types[static_cast<std::size_t>(step.type)];
        Component& c = object->AttachComponent(type->create(), false);
        created.push_back(&c);
        if (step.enabled >= 0) c.SetEnabled(step.enabled == 1);
        pending.push_back({&c, type, &step, objects[static_cast<std::size_t>(step.root)]});
        break;
      }
    }
  }
  for (const auto& [index, active] : plan.activeFlags)
    objects[static_cast<std::size_t>(index)]->SetActive(active);

  for (const PlanPending& p : pending) {
    if (!p.step->hasFields) continue;
    FieldContext ctx;
    ctx.file = plan.files[static_cast<std::size_t>(p.step->file)];
    ctx.self = &p.component->GetObject();
    ctx.root = p.root;
    ctx.report = &Report;
    ctx.reportState = p.type;
    ctx.compiled = &plan.compiled;
    for (std::size_t i = p.step->fields; i < p.step->fields + p.step->fieldCount; ++i) {
      const PlanField& f = plan.fields[i];
      const std::string& key = f.key;
      ctx.path = key;
      const auto& known = p.type->fields;
      const ComponentField* field =
          f.index < known.size() && known[f.index].name == key ? &known[f.index] : p.type->FindField(key);
      if (!field) {
        Report(ctx, key, "unknown field");
        continue;
      }
      std::string problem;
      if (!field->read(*p.component, *f.value, ctx, problem)) Report(ctx, key, problem);
    }
  }
  world.RunCreationHooks(created);
  return objects.empty() ? nullptr : objects.front();
}

}  // namespace

std::shared_ptr<const Template> Template::Parse(std::string_view text, std::string name) {
  auto json = ParseJson(text, FileLabel(name));
  if (!json) return nullptr;
  return std::make_shared<const Template>(std::move(name), std::move(*json));
}

void Template::Prepare() const {
  std::vector<std::shared_ptr<const Template>> keepAlive;
  std::vector<const ComponentType*> types;
  if (_plan && PlanIsCurrent(*_plan, *this, keepAlive, types)) return;
  std::string failedLoad;
  _plan = PlanCompiler().Compile(*this, failedLoad);
  keepAlive.clear();
  types.clear();
  if (_plan && !PlanIsCurrent(*_plan, *this, keepAlive, types)) _plan = nullptr;
}

Object* World::Instantiate(const Template& source, Object* parent) {
  // Held for the whole copy: a hook that unloads assets or copies this template again must not take
  // away the steps or the documents they point into.
  std::shared_ptr<const TemplatePlan> plan = source._plan;
  std::vector<std::shared_ptr<const Template>> keepAlive;
  std::vector<const ComponentType*> types;
  if (!plan || !PlanIsCurrent(*plan, source, keepAlive, types)) {
    keepAlive.clear();
    types.clear();
    std::string failedLoad;
    plan = PlanCompiler().Compile(source, failedLoad);
    source._plan = plan;
    if (!plan || !PlanIsCurrent(*plan, source, keepAlive, types)) {
      source._plan = nullptr;
      Builder builder(*this, std::move(failedLoad));
      Object* root = builder.Build(source, parent);
      if (!root) return nullptr;
      builder.FillFieldsAndRunHooks();
      return root;
    }
  }
  return BuildFromPlan(*this, *plan, types, parent);
}

}  // namespace vowline::engine
