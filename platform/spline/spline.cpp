/*
 * Registers the module's two component types by name, so they can be created from data.
 */
#include "platform/spline/spline.h"

#include "platform/engine/reflection.h"

namespace vowline::spline {

void RegisterSplineTypes() {
  engine::ReflectionRegistry::RegisterComponent<SplinePath>("SplinePath");
  engine::ReflectionRegistry::RegisterComponent<SplineMesh>("SplineMesh");
}

}  // namespace vowline::spline
