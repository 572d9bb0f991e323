#pragma once
// One page of the widget gallery: the root object of a page template (Gallery/Pages/<Name>), with the
// name its title bar shows and the graphics a photograph of the page is checked by.
//
// `probes` lists graphics of the page that must be seen when it is shown, each by a "#path"
// reference from the page's root: an image (or any graphic but text) must show its colour over most
// of the middle of its rectangle, so pick ones drawn in a flat colour (a tinted panel, a button's
// face) and not covered by anything; a text must show at least one glyph pixel of its colour inside
// its rectangle. Two or three probes are enough: the widget itself and a button that drives it.
//
//   "components": [{ "type": "GalleryPage", "fields": {
//       "title": "Currency counter", "probes": ["#Card", "#Buttons/AddButton", "#Caption"] } }]

#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/graphic.h"

namespace vowline::widgets {

class GalleryPage : public engine::Component {
 public:
  std::string title;
  std::vector<engine::Ref<engine::Graphic>> probes;

  // Shows or hides the page's whole object tree.
  void SetShown(bool shown);
  bool IsShown() const;

  BOOST_DESCRIBE_CLASS(GalleryPage, (engine::Component), (title, probes), (), ())
};

}  // namespace vowline::widgets
