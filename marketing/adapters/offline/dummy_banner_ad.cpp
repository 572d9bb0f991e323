/*
 * Switches the banner's object on and off and sets the height of its background when one is
 * assigned.
 */
#include "marketing/adapters/offline/dummy_banner_ad.h"

#include <cmath>

#include "platform/engine/object.h"
#include "platform/engine/ui/rect_transform.h"

namespace vowline::marketing {

void DummyBannerAd::Awake() { GetObject().SetActive(false); }

void DummyBannerAd::ShowAd(float height) {
  GetObject().SetActive(true);
  // A height within 0.0001 of zero shows the banner at its current size.
  if (std::abs(height) < 1e-4f) return;
  if (engine::Image* image = backgroundImage.Get()) {
    if (auto* rect = image->GetObject().GetComponent<engine::RectTransform>()) {
      rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, height);
    }
  }
}

void DummyBannerAd::HideAd() { GetObject().SetActive(false); }

}  // namespace vowline::marketing
