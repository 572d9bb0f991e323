#pragma once
// Helpers for scene objects, transforms, grids and lists:
//
//   SetPositionX ... SetLocalScaleZ   replace one component of a transform value, keeping the others
//   SetParentAndResetTransform        re-parent and take the parent's pose exactly
//   DestroyAllChildren                destroys every child, last to first, at the end of the frame
//   CalculateCumulativeBounds...      the box around every renderer or collider under an object
//   Array2D, GetRowCopy/GetColumnCopy a row-major grid and copies of one of its lines
//   Shuffle                           Fisher-Yates from the end, drawn from engine::Random

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/bounds.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"

namespace vowline::engine {
class Object;
class Transform;
}  // namespace vowline::engine

namespace vowline::utilities {

// A grid of rows by columns, stored row after row.
template <typename T>
class Array2D {
 public:
  Array2D() = default;
  Array2D(std::size_t rows, std::size_t columns, const T& value = T())
      : _rows(rows), _columns(columns), _cells(rows * columns, value) {}

  std::size_t Rows() const { return _rows; }
  std::size_t Columns() const { return _columns; }
  T& operator()(std::size_t row, std::size_t column) { return _cells[row * _columns + column]; }
  const T& operator()(std::size_t row, std::size_t column) const { return _cells[row * _columns + column]; }

 private:
  std::size_t _rows = 0;
  std::size_t _columns = 0;
  std::vector<T> _cells;
};

namespace Extensions {

void SetPositionX(engine::Transform& transform, float x);
void SetPositionY(engine::Transform& transform, float y);
void SetPositionZ(engine::Transform& transform, float z);
void SetLocalPositionX(engine::Transform& transform, float x);
void SetLocalPositionY(engine::Transform& transform, float y);
void SetLocalPositionZ(engine::Transform& transform, float z);
// Euler angles in degrees, as the transform reports them.
void SetEulerAnglesX(engine::Transform& transform, float degrees);
void SetEulerAnglesY(engine::Transform& transform, float degrees);
void SetEulerAnglesZ(engine::Transform& transform, float degrees);
void SetLocalEulerAnglesX(engine::Transform& transform, float degrees);
void SetLocalEulerAnglesY(engine::Transform& transform, float degrees);
void SetLocalEulerAnglesZ(engine::Transform& transform, float degrees);
void SetLocalScaleX(engine::Transform& transform, float x);
void SetLocalScaleY(engine::Transform& transform, float y);
void SetLocalScaleZ(engine::Transform& transform, float z);

// Null moves the transform to the root. A parent inside the transform's own subtree is refused with a
// warning, and the pose is then left as it was.
void SetParentAndResetTransform(engine::Transform& transform, engine::Transform* parent);

// Every child goes at the end of this frame, last child first; until then they are still listed.
void DestroyAllChildren(engine::Transform& transform);

// The smallest box around the bounds of every renderer (or collider) on the object and its active
// children, or a zero box at the origin when there is none. An inactive object has none.
engine::Bounds CalculateCumulativeBoundsByRenderer(const engine::Object& object);
engine::Bounds CalculateCumulativeBoundsByCollider(const engine::Object& object);

// The cells array(row, i) for every column i; empty, with an error line, for a row outside the grid.
template <typename T>
std::vector<T> GetRowCopy(const Array2D<T>& array, std::size_t row) {
  std::vector<T> copy;
  if (row >= array.Rows()) {
    engine::Log::Error("GetRowCopy: row " + std::to_string(row) + " is outside the " +
                       std::to_string(array.Rows()) + " rows");
    return copy;
  }
  copy.reserve(array.Columns());
  for (std::size_t i = 0; i < array.Columns(); ++i) copy.push_back(array(row, i));
  return copy;
}

// The cells array(i, column) for every row i; empty, with an error line, for a column outside the grid.
template <typename T>
std::vector<T> GetColumnCopy(const Array2D<T>& array, std::size_t column) {
  std::vector<T> copy;
  if (column >= array.Columns()) {
    engine::Log::Error("GetColumnCopy: column " + std::to_string(column) + " is outside the " +
                       std::to_string(array.Columns()) + " columns");
    return copy;
  }
  copy.reserve(array.Rows());
  for (std::size_t i = 0; i < array.Rows(); ++i) copy.push_back(array(i, column));
  return copy;
}

// In place: for n from the count down to 2, swap element n - 1 with a uniformly drawn k in 0 ... n - 1.
template <typename T, std::size_t N>
void Shuffle(std::span<T, N> items) {
  using std::swap;
  for (std::size_t n = items.size(); n >= 2; --n) {
    const auto k = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(n)));
    swap(items[k], items[n - 1]);
  }
}
template <typename T>
void Shuffle(std::vector<T>& items) {
  Shuffle(std::span<T>(items));
}
template <typename T, std::size_t N>
void Shuffle(std::array<T, N>& items) {
  Shuffle(std::span<T, N>(items));
}
template <typename T, std::size_t N>
void Shuffle(T (&items)[N]) {
  Shuffle(std::span<T, N>(items));
}

}  // namespace Extensions

}  // namespace vowline::utilities
