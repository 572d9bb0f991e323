#pragma once
// The junction piece's meeting point: the two paths that lead from the ends of the man's and the
// girl's roads to the start of the wedding road (the man's first), and the target the greeting
// camera follows and looks at while the couple meets.

#include <cstddef>
#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/spline/spline_path.h"

namespace vowline::game {

class JunctionData : public engine::Component {
 public:
  static constexpr std::size_t kManJunction = 0;
  static constexpr std::size_t kGirlJunction = 1;

  std::vector<engine::Ref<spline::SplinePath>> junctions;
  engine::Ref<engine::Object> camTarget;

  BOOST_DESCRIBE_CLASS(JunctionData, (engine::Component), (junctions, camTarget), (), ())

  // The path at `index`, or null when the list is too short for it.
  spline::SplinePath* Junction(std::size_t index) const {
    return index < junctions.size() ? junctions[index].Get() : nullptr;
  }
};

}  // namespace vowline::game
