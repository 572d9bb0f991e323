#pragma once
// The widget gallery: a title bar with the current page's title, "Previous" and "Next" buttons with
// the page count between them ("2 / 5"), and the pages, one shown at a time. The Left and Right keys
// do what the buttons do. Paging wraps around, so Next on the last page shows the first.
//
// The pages are the children of `pageContainer` that carry a GalleryPage, in their order there; in
// the gallery scene each is one line naming its template:
//
//   "children": [{ "template": "@Gallery/Pages/CurrencyHud" }, { "template": "@Gallery/Pages/ParticleEffect"
//   }]
//
// Every page but the current one is inactive, so a page's widgets wake, run and stop only while it
// is on screen; showing a page again enables them afresh.

#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "widgets/gallery/gallery_page.h"

namespace vowline::widgets {

class WidgetGallery : public engine::Component {
 public:
  engine::Ref<engine::Object> pageContainer;  // its GalleryPage children are the pages, in order
  engine::Ref<engine::Text> titleText;        // the current page's title
  engine::Ref<engine::Text> pageCountText;    // "2 / 5"
  engine::Ref<engine::Button> previousButton;
  engine::Ref<engine::Button> nextButton;
  int startPage = 0;

  // Raised with the page's index each time a page is shown, the first one included.
  engine::Event<int> OnPageShown;

  // Shows the page at `index` (0-based) and hides the one before; an index outside the pages is
  // refused with a warning and changes nothing.
  void ShowPage(int index);
  void ShowNextPage();
  void ShowPreviousPage();

  int PageCount() const { return static_cast<int>(_pages.size()); }
  // The index of the page shown, or -1 while there is none.
  int CurrentPage() const { return _currentPage; }
  GalleryPage* Page(int index) const;

  BOOST_DESCRIBE_CLASS(WidgetGallery, (engine::Component),
                       (pageContainer, titleText, pageCountText, previousButton, nextButton, startPage), (),
                       ())

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void PreviousButton_OnClick() { ShowPreviousPage(); }
  void NextButton_OnClick() { ShowNextPage(); }

  std::vector<engine::Ref<GalleryPage>> _pages;
  int _currentPage = -1;
  std::string _pageCount;  // kept, so a page change reuses its storage
};

}  // namespace vowline::widgets
