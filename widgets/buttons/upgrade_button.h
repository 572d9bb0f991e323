#pragma once
// An upgrade offer: a button with a title, a price and two icons (the upgrade's and the currency's).
// SetEnabled switches the button's input and the icons between their own pictures (remembered when
// the upgrade button wakes) and their disabled pictures.

#include <memory>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/render/texture_asset.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace vowline::widgets {

class UpgradeButton : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> currencyText;
  engine::Ref<engine::Image> upgradeIconImage;
  engine::Ref<engine::Image> currencyIconImage;
  std::shared_ptr<const engine::Texture> upgradeIconDisabledSprite;
  std::shared_ptr<const engine::Texture> currencyIconDisabledSprite;

  bool IsEnabled = true;

  void SetCurrency(int currencyAmount);
  void SetTitleText(std::string_view text);
  void SetEnabled(bool enabled);

  BOOST_DESCRIBE_CLASS(UpgradeButton, (engine::Component),
                       (button, titleText, currencyText, upgradeIconImage, currencyIconImage,
                        upgradeIconDisabledSprite, currencyIconDisabledSprite),
                       (), ())

 protected:
  void Awake() override;

 private:
  std::shared_ptr<const engine::Texture> _upgradeIconSprite;
  std::shared_ptr<const engine::Texture> _currencyIconSprite;
};

}  // namespace vowline::widgets
