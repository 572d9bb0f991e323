#pragma once
// Heap allocation counter. The engine replaces the global operator new in the same translation unit
// as this counter, so any program that reads it counts every allocation made through new.

#include <cstdint>

namespace vowline::engine {

std::uint64_t HeapAllocationCount();

}  // namespace vowline::engine
