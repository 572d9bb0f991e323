#pragma once
// The offline ad adapter's banner: a strip at the bottom of the screen. It hides itself when
// created; ShowAd shows it, at the given height in pixels unless that height is zero.

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/image.h"

namespace vowline::marketing {

class DummyBannerAd : public engine::Component {
 public:
  engine::Ref<engine::Image> backgroundImage;

  void ShowAd(float height);
  void HideAd();

  BOOST_DESCRIBE_CLASS(DummyBannerAd, (engine::Component), (backgroundImage), (), ())

 protected:
  void Awake() override;
};

}  // namespace vowline::marketing
