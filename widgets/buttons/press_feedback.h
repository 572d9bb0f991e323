#pragma once
// The press-scale feedback shared by the kit's buttons and toggles: a pressed element shrinks
// towards PressScaleFactor of the scale it was made with and eases back when let go. The element
// calls Remember when it wakes, OnStateTransition from its DoStateTransition and Update every frame.
// It also keeps the element's own picture (the one it shows when nothing else says otherwise).

#include <algorithm>
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/render/texture_asset.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/selectable.h"

namespace vowline::widgets {

struct PressFeedback {
  static constexpr float PressScaleFactor = 0.92f;
  // How fast the factor follows its target: the weight of one frame is frame time times this.
  static constexpr float kFollowRate = 20.0f;

  std::shared_ptr<const engine::Texture> defaultSprite;
  glm::vec3 defaultScale{1.0f};
  float _targetScaleFactor = 1.0f;
  float _currentScaleFactor = 1.0f;

  void Remember(const engine::Transform& transform, const engine::Image* image, bool interactable) {
    defaultScale = transform.LocalScale();
    if (interactable && image) defaultSprite = image->sprite;
  }

  void OnStateTransition(engine::SelectionState state, bool instant, const engine::Image* image) {
    if (!defaultSprite && image) defaultSprite = image->sprite;
    _targetScaleFactor = state == engine::SelectionState::Pressed ? PressScaleFactor : 1.0f;
    if (instant) _currentScaleFactor = _targetScaleFactor;
  }

  void Update(engine::Transform& transform, float deltaTime) {
    const float weight = std::clamp(deltaTime * kFollowRate, 0.0f, 1.0f);
    _currentScaleFactor += (_targetScaleFactor - _currentScaleFactor) * weight;
    transform.SetLocalScale(defaultScale * _currentScaleFactor);
  }
};

}  // namespace vowline::widgets
