/*
 * Collects the gallery's pages once in Awake and from then on switches between them by index.
 * Buttons, arrow keys and the start page all end in ShowPage, which hides the old page, shows the
 * new one, updates the texts and raises OnPageShown last. The order of `_pages` is fixed by the
 * container's children at Awake, and `_currentPage` is the only record of which page is up.
 */
#include "widgets/gallery/widget_gallery.h"

#include <algorithm>

#include "platform/engine/input/input.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"

namespace vowline::widgets {

void WidgetGallery::Awake() {
  if (engine::Object* container = pageContainer.Get()) {
    for (engine::Transform* child : container->GetTransform().Children()) {
      if (auto* page = child->GetObject().GetComponent<GalleryPage>()) _pages.emplace_back(page);
    }
  } else {
    engine::Log::Error("WidgetGallery on " + GetObject().Path() + " has no pageContainer");
  }
  if (engine::Button* button = previousButton.Get())
    button->onClick.Subscribe(this, &WidgetGallery::PreviousButton_OnClick);
  if (engine::Button* button = nextButton.Get())
    button->onClick.Subscribe(this, &WidgetGallery::NextButton_OnClick);
  // Pages may be active in the scene, so all are put away before one is chosen.
  for (const engine::Ref<GalleryPage>& page : _pages) page->SetShown(false);
  // Returning here also protects the clamp below, whose upper bound would be -1 with no pages.
  // With five pages a startPage of 7 becomes 4.
  if (_pages.empty()) {
    engine::Log::Warning("WidgetGallery on " + GetObject().Path() + " has no pages");
    return;
  }
  ShowPage(std::clamp(startPage, 0, PageCount() - 1));
}

void WidgetGallery::OnDestroy() {
  if (engine::Button* button = previousButton.Get()) button->onClick.UnsubscribeOwner(this);
  if (engine::Button* button = nextButton.Get()) button->onClick.UnsubscribeOwner(this);
}

void WidgetGallery::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Right)) {
    ShowNextPage();
  } else if (engine::Input::GetKeyDown(engine::Key::Left)) {
    ShowPreviousPage();
  }
}

GalleryPage* WidgetGallery::Page(int index) const {
  if (index < 0 || index >= PageCount()) return nullptr;
  return _pages[static_cast<std::size_t>(index)].Get();
}

void WidgetGallery::ShowPage(int index) {
  GalleryPage* page = Page(index);
  if (!page) {
    engine::Log::Warning("WidgetGallery has no page " + std::to_string(index) + " (it has " +
                         std::to_string(PageCount()) + ")");
    return;
  }
  // The old page goes first, so its widgets stop before the new page's wake.
  if (GalleryPage* shown = Page(_currentPage); shown && shown != page) shown->SetShown(false);
  _currentPage = index;
  page->SetShown(true);
  if (engine::Text* title = titleText.Get()) title->text = page->title;
  if (engine::Text* count = pageCountText.Get()) {
    _pageCount.clear();
    _pageCount += std::to_string(index + 1);
    _pageCount += " / ";
    _pageCount += std::to_string(PageCount());
    count->text = _pageCount;
  }
  OnPageShown(index);
}

void WidgetGallery::ShowNextPage() {
  if (_pages.empty()) return;
  ShowPage((_currentPage + 1) % PageCount());
}

void WidgetGallery::ShowPreviousPage() {
  if (_pages.empty()) return;
  // Adding PageCount() keeps the left side from going negative: from page 0 of 5 it gives 4 % 5 =
  // 4, whereas -1 % 5 is -1 in C++ and would be refused.
  ShowPage((_currentPage + PageCount() - 1) % PageCount());
}

}  // namespace vowline::widgets
