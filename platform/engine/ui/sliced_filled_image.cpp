#include "platform/engine/ui/sliced_filled_image.h"

#include <algorithm>

namespace vowline::engine {

Rect SlicedFilledImage::FilledRect(const Rect& rect) const {
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  Rect r = rect;
  switch (fillDirection) {
    case FillDirection::Right:
      r.width = rect.width * amount;
      break;
    case FillDirection::Left:
      r.width = rect.width * amount;
      r.x = rect.x + rect.width - r.width;
      break;
    case FillDirection::Up:
      r.height = rect.height * amount;
      break;
    case FillDirection::Down:
      r.height = rect.height * amount;
      r.y = rect.y + rect.height - r.height;
      break;
  }
  return r;
}

void SlicedFilledImage::PopulateMesh(UiMesh& mesh, const Rect& rect) {
  mesh.SetTexture(mainTexture());
  // NaN fails this test as well, so a broken fill draws nothing rather than a stray quad.
  if (!(fillAmount > 0.0f)) return;
  AddSliced(mesh, FilledRect(rect), ToPackedColor(color));
}

bool SlicedFilledImage::MeshInputsChanged() {
  // The image's own snapshot is always brought up to date, so both halves are asked every time.
  const bool imageChanged = Image::MeshInputsChanged();
  const bool directionChanged = fillDirection != _builtDirection;
  _builtDirection = fillDirection;
  return imageChanged || directionChanged;
}

}  // namespace vowline::engine
