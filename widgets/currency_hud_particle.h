#pragma once
// One flying copy of the currency icon. It is not a component: the CurrencyHudWidget owns a pool of
// them and steps them itself, so a burst of twenty costs twenty small loops rather than twenty
// components in the world's update list. Each particle drives one Image under the widget's particle
// container; its position is the image's local position, in the container's canvas units relative to
// the container's pivot.
//
// A flight has two phases. The burst throws the particle in a random direction at a random speed
// and brakes it; the homing phase then pulls it towards the destination with a fixed gain per frame
// up to a speed limit. The particle has arrived once it has passed the destination, that is once the
// way to the destination points against the way it pointed when homing began.
//
// Inactive particles stay in the hierarchy and are only made fully transparent, so starting one costs
// no hierarchy change.

#include <glm/glm.hpp>

#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/image.h"

namespace vowline::widgets {

class CurrencyHudParticle {
 public:
  // Records the image's size (what SetLocalScale scales) and starts inactive.
  CurrencyHudParticle(engine::Image& image, float moveAcceleration, float maxSpeed);
  CurrencyHudParticle(const CurrencyHudParticle&) = delete;
  CurrencyHudParticle& operator=(const CurrencyHudParticle&) = delete;

  bool IsActive = false;
  engine::Ref<engine::Image> Image;
  int CarriedCurrency = 0;

  // Raised on arrival with the carried amount.
  engine::Event<int> OnMovementFinished;

  // Shows (white, opaque) or hides (white, transparent) the image.
  void SetActive(bool active);
  // Sizes the image to its recorded size times `localScale`.
  void SetLocalScale(float localScale);
  void StartAnimation(int carriedCurrency, glm::vec2 startPosition, glm::vec2 destination,
                      float burstStartSpeed, float burstBrake, float burstDuration);
  // One frame of motion on game time; does nothing while inactive.
  void Update();

  // Less than the burst duration of game time has passed since the start.
  bool IsBurstActive() const;
  glm::vec2 Position() const;
  glm::vec2 Velocity() const { return _velocity; }
  glm::vec2 FirstDestinationDirection() const { return _firstDestinationDirection; }

 private:
  void BurstFinished();
  void MovementFinished();
  void SetPosition(glm::vec2 position);

  bool _preIsBurstActive = false;
  double _activateTime = 0.0;
  float _burstBrake = 0.0f;
  float _burstDuration = 0.0f;
  float _moveAcceleration;
  float _maxSpeed;
  glm::vec2 _velocity{0.0f};
  glm::vec2 _destination{0.0f};
  glm::vec2 _firstDestinationDirection{0.0f};
  glm::vec2 _imageSize{0.0f};
};

}  // namespace vowline::widgets
