#pragma once
// Shows a path mesh: hands the SplineMesh's mesh on the same object to the MeshRenderer beside it.
// The mesh object stays the same for the SplineMesh's life and is rebuilt in place when its path
// changes, so handing it over once is enough.
//
// Binding builds the mesh. A road piece laid by the level creator is bound once the whole level
// stands, so each mesh is built once, after its path has settled; a piece made any other way binds
// itself before its first frame.

#include "platform/engine/component.h"

namespace vowline::game {

class RoadSurface : public engine::Component {
 public:
  void Bind();
  bool IsBound() const { return _bound; }

 protected:
  void Start() override { Bind(); }

 private:
  bool _bound = false;
};

}  // namespace vowline::game
