#pragma once
// The shared part of buttons and toggles: whether the element takes input, its visual state
// (Normal, Highlighted while the pointer is on it, Pressed while a touch that went down on it is on
// it, Disabled when it does not take input) and the transition that shows the state on the target
// graphic: a colour tint fading over colors.fadeDuration of real time, or a sprite swap on the target
// image. Subclasses may extend DoStateTransition (press-scale feedback and the like).
//
// An element takes input when `interactable`, active and enabled, and no canvas group above it says
// otherwise. Subclasses that override Update call Selectable::Update, which follows changes of the
// state that come from outside (interactable, canvas groups).

#include <cstdint>
#include <memory>

#include <boost/describe.hpp>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/reflection.h"
#include "platform/engine/render/texture_asset.h"
#include "platform/engine/ui/pointer_events.h"

namespace vowline::engine {

class Graphic;
class Image;

enum class SelectionState : std::uint8_t { Normal, Highlighted, Pressed, Disabled };
BOOST_DESCRIBE_ENUM(SelectionState, Normal, Highlighted, Pressed, Disabled)

enum class Transition : std::uint8_t { None, ColorTint, SpriteSwap };
BOOST_DESCRIBE_ENUM(Transition, None, ColorTint, SpriteSwap)

struct ColorBlock {
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
};
BOOST_DESCRIBE_STRUCT(ColorBlock, (),
                      (normalColor, highlightedColor, pressedColor, disabledColor, colorMultiplier,
                       fadeDuration))

// Pictures for the sprite-swap transition; an empty one shows the image's own sprite. selectedSprite
// is what toggles that swap pictures show while on.
struct SpriteState {
  std::shared_ptr<const Texture> highlightedSprite;
  std::shared_ptr<const Texture> pressedSprite;
  std::shared_ptr<const Texture> selectedSprite;
  std::shared_ptr<const Texture> disabledSprite;
};
BOOST_DESCRIBE_STRUCT(SpriteState, (), (highlightedSprite, pressedSprite, selectedSprite, disabledSprite))

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  SpriteState spriteState;
  Ref<Graphic> targetGraphic;  // empty: the graphic on the same object, found when it wakes

  bool IsInteractable() const;
  SelectionState currentSelectionState() const { return _state; }
  // The target graphic when it is an image (for sprite swaps).
  Image* image() const;

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerEnter(const PointerEventData& data) override;
  void OnPointerExit(const PointerEventData& data) override;

  BOOST_DESCRIBE_CLASS(Selectable, (Component),
                       (interactable, transition, colors, spriteState, targetGraphic), (), ())

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Shows `state` on the target graphic; `instant` skips the fade.
  virtual void DoStateTransition(SelectionState state, bool instant);
  // Works out the state now and shows it when it changed.
  void EvaluateAndTransition(bool instant);

 private:
  SelectionState ComputeState() const;

  bool _pointerDown = false;
  bool _pointerInside = false;
  SelectionState _state = SelectionState::Normal;
};

}  // namespace vowline::engine
