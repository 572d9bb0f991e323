#pragma once
// The road and character kinds that the level, the level manager and the characters share.

#include <cstdint>

#include <boost/describe/enum.hpp>

namespace vowline::game {

// Which stretch a character walks: its own road, its junction path to the meeting point, the
// shared wedding road, or its final path on the finish piece.
enum class RoadType : std::int32_t { self = 0, junction = 1, wedding = 2, final = 3 };
BOOST_DESCRIBE_ENUM(RoadType, self, junction, wedding, final)

// Which character a controller plays. In the Colorful theme both bodies are of one kind and one of
// them is switched to play the other.
enum class ControllerType : std::int32_t { man = 0, girl = 1 };
BOOST_DESCRIBE_ENUM(ControllerType, man, girl)

// The waiting character in a one-character game (and the one in the girl's place in the Colorful
// theme) is the Waiter.
enum class ManagerType : std::int32_t { Runner = 0, Waiter = 1 };
BOOST_DESCRIBE_ENUM(ManagerType, Runner, Waiter)

}  // namespace vowline::game
