#pragma once
// The spline module: paths measured by distance (SplinePath) and meshes laid along them
// (SplineMesh, cross-sections). The composition root calls RegisterSplineTypes once so that
// templates can name "SplinePath" and "SplineMesh" and fill their fields.

#include "platform/spline/cross_section.h"
#include "platform/spline/spline_mesh.h"
#include "platform/spline/spline_path.h"

namespace vowline::spline {

void RegisterSplineTypes();

}  // namespace vowline::spline
