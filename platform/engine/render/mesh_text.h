#pragma once
// A quick reader for mesh assets in the form the content tools write: one object of number lists
// ("positions", "normals", "uvs", "indices"), colour strings ("colors") and index ranges
// ("subMeshes"). It reads the text straight into the mesh, with no JSON tree in between, which is
// most of what starting the game costs. Anything it does not know for certain (other members,
// escapes, numbers JSON would not accept or a field would refuse) makes it give up, and the caller
// reads the file the general way, which says what is wrong.

#include <optional>
#include <string_view>

#include "platform/engine/mesh.h"

namespace vowline::engine {

std::optional<Mesh> ReadPlainMeshText(std::string_view text);

}  // namespace vowline::engine
