#pragma once
// Object templates: JSON documents describing an object tree with components and their editor
// fields, copied into the world by World::Instantiate. One node:
//
//   { "name": "Road", "layer": 0, "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "LevelCreator", "enabled": true,
//                       "fields": { "roadContainer": "#Pieces", "stageInfos": "@StageInfos" } } ],
//     "children": [ { "name": "Pieces" } ] }
//
// A node may instead name another template to copy in its place ("template": "@Props/Tree") and
// override name, layer, active and the pose. Problems (unknown component types or fields, values of
// the wrong type, references to nothing) give one error line each naming the file, the object path
// and the field; everything else in the template still loads.

#include <memory>
#include <string>
#include <utility>

#include "platform/engine/field_codec.h"

namespace vowline::engine {

struct TemplatePlan;

class Template {
 public:
  Template(std::string name, Json root) : _name(std::move(name)), _root(std::move(root)) {}
  // Parses template text; invalid JSON gives one error line with the position and returns null.
  static std::shared_ptr<const Template> Parse(std::string_view text, std::string name);

  const std::string& Name() const { return _name; }
  const Json& Root() const { return _root; }
  // Compiles the steps copies are made from, ahead of the first copy, so a copy made later (a level
  // built after the loading screen or the end screens) does not pay for it. Nested templates are
  // loaded too. A template whose nodes have problems gets no steps; its copies report them as ever.
  void Prepare() const;

 private:
  friend class World;
  std::string _name;
  Json _root;
  mutable std::shared_ptr<const TemplatePlan> _plan;
};

}  // namespace vowline::engine
