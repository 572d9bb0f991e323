#pragma once
// The short message the marketing layer shows the player ("No ads available yet"): a panel with a
// transparency group and a text that fades in over 0.4 s, stays 1 s and fades out over 0.6 s, on
// real (unscaled) time so a paused game still shows it. A new message restarts the cycle.
//
// The bootstrap makes it from the settings' InfoDialogPanelTemplate and initialises it with the
// settings, which places it at InfoDialogVerticalPosition of the screen's height. Until then a
// message is refused with an error line.

#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

namespace vowline::marketing {

struct Settings;

class InfoDialogPanel : public engine::Component {
 public:
  static constexpr float kFadeInDuration = 0.4f;
  static constexpr float kStayDuration = 1.0f;
  static constexpr float kFadeOutDuration = 0.6f;

  // Editor fields: the group that fades and the text that shows the message; the panel's own
  // rectangle is the one on this object.
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Text> infoText;

  BOOST_DESCRIBE_CLASS(InfoDialogPanel, (engine::Component), (canvasGroup, infoText), (), ())

  void Initialize(const marketing::Settings& settings);
  void ShowInfoMessage(std::string_view message);
  bool IsInitialized() const { return _isInitialized; }

  // The opacity `t` seconds into a message's cycle.
  static float OpacityAt(double t);

 protected:
  void Awake() override;
  void Update() override;

 private:
  const marketing::Settings* _settings = nullptr;
  bool _isInitialized = false;
  bool _isShowing = false;
  double _showStartTime = 0.0;
};

}  // namespace vowline::marketing
