/*
 * Keeps a process-wide table of mesh programs by name, which Apply consults for the program a
 * material asks for, running it or warning once.
 */
#include "platform/engine/ui/ui_shader.h"

#include <map>
#include <set>

#include "platform/engine/log.h"

namespace vowline::engine {

namespace {

// Built on first use, so registering from another file's static initialiser works. std::less<>
// lets Find look up a string_view without making a string.
std::map<std::string, UiShaderProgram, std::less<>>& Programs() {
  static std::map<std::string, UiShaderProgram, std::less<>> programs;
  return programs;
}

}  // namespace

void UiShaders::Register(std::string name, UiShaderProgram program) {
  Programs()[std::move(name)] = std::move(program);
}

// The pointer survives later registrations, since map nodes do not move; registering the same name
// again replaces the program behind it.
const UiShaderProgram* UiShaders::Find(std::string_view name) {
  const auto& programs = Programs();
  const auto it = programs.find(name);
  return it == programs.end() ? nullptr : &it->second;
}

bool UiShaders::Apply(const Material& material, const Graphic& graphic, UiMesh& mesh, const Rect& rect) {
  const std::string& name = material.InterfaceShader();
  if (name.empty()) return true;
  if (const UiShaderProgram* program = Find(name)) {
    (*program)(material, graphic, mesh, rect);
    return true;
  }
  static std::set<std::string, std::less<>> warned;
  if (warned.insert(name).second)
    Log::Warning("The interface shader \"" + name + "\" of material " + material.Name() +
                 " is not registered; the element is drawn without it.");
  return false;
}

}  // namespace vowline::engine
