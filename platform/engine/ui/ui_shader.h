#pragma once
// Interface shaders. The canvas draws textured, coloured triangles and nothing else, so an effect
// that a GPU shader would work out per pixel (a fill that reads "_Progress", a two-colour band that
// reads "_BackColor" and "_ForeColor", a moving shine) is a program that reworks the element's mesh
// from its material's properties: triangles cut where a fill ends, vertices added where a colour
// changes. A material names its program (Material::InterfaceShader, "interfaceShader" in JSON); an
// element drawn with that material runs it on its mesh after the element's own mesh and its mesh
// modifiers, and builds the mesh again whenever the material's Version() changes, so setting a
// property is all it takes to redraw.
//
// Programs are registered by name once at start (with the types that use them); a material that
// names an unknown program draws plainly, with one warning per name.

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/render/material.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/ui_mesh.h"

namespace vowline::engine {

class Graphic;

// Reworks `mesh`, which holds the element's triangles for `rect` (its own space, as PopulateMesh
// made them).
using UiShaderProgram =
    std::function<void(const Material& material, const Graphic& graphic, UiMesh& mesh, const Rect& rect)>;

class UiShaders {
 public:
  // Registers or replaces the program of that name.
  static void Register(std::string name, UiShaderProgram program);
  // The program of that name, or null.
  static const UiShaderProgram* Find(std::string_view name);
  // Runs the program `material` names on `mesh`; false (with one warning per unknown name) when it
  // names none that is registered. A material without an interface shader is left alone (true).
  static bool Apply(const Material& material, const Graphic& graphic, UiMesh& mesh, const Rect& rect);
};

}  // namespace vowline::engine
