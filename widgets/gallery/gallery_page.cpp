/*
 * Shows or hides a page through its object's active flag, skipping calls that change nothing.
 */
#include "widgets/gallery/gallery_page.h"

#include "platform/engine/object.h"

namespace vowline::widgets {

void GalleryPage::SetShown(bool shown) {
  if (GetObject().ActiveSelf() != shown) GetObject().SetActive(shown);
}

bool GalleryPage::IsShown() const { return GetObject().ActiveSelf(); }

}  // namespace vowline::widgets
