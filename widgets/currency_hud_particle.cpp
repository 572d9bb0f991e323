#include "widgets/currency_hud_particle.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/rect_transform.h"

namespace vowline::widgets {

namespace {

// A zero vector stays zero: a particle sitting exactly on its destination has no way to point.
glm::vec2 Normalized(glm::vec2 v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : glm::vec2(0.0f);
}

// The x and y of a uniformly drawn point on the unit sphere: a direction in the plane with a length
// between 0 and 1, so one draw gives both the direction and the speed of a burst.
glm::vec2 RandomOnUnitSphereXY() {
  const float z = engine::Random::Range(-1.0f, 1.0f);
  const float angle = engine::Random::Range(0.0f, glm::two_pi<float>());
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle)};
}

}  // namespace

CurrencyHudParticle::CurrencyHudParticle(engine::Image& image, float moveAcceleration, float maxSpeed)
    : Image(image), _moveAcceleration(moveAcceleration), _maxSpeed(maxSpeed) {
  _imageSize = image.rectTransform().sizeDelta;
  SetActive(false);
}

void CurrencyHudParticle::SetActive(bool active) {
  IsActive = active;
  if (engine::Image* image = Image.Get()) image->color = {1.0f, 1.0f, 1.0f, active ? 1.0f : 0.0f};
}

void CurrencyHudParticle::SetLocalScale(float localScale) {
  // The field, not SetSizeDelta: a particle's anchors are a point, so its size never moves it, and the
  // next layout picks the size up without a layout pass per particle here.
  if (engine::Image* image = Image.Get()) image->rectTransform().sizeDelta = _imageSize * localScale;
}

void CurrencyHudParticle::StartAnimation(int carriedCurrency, glm::vec2 startPosition, glm::vec2 destination,
                                         float burstStartSpeed, float burstBrake, float burstDuration) {
  CarriedCurrency = carriedCurrency;
  _burstBrake = burstBrake;
  _burstDuration = burstDuration;
  _velocity = RandomOnUnitSphereXY() * burstStartSpeed;
  _destination = destination;
  _activateTime = engine::Time::time();
  _preIsBurstActive = true;
  SetPosition(startPosition);
  SetActive(true);
}

bool CurrencyHudParticle::IsBurstActive() const {
  return engine::Time::time() - _activateTime < _burstDuration;
}

glm::vec2 CurrencyHudParticle::Position() const {
  const engine::Image* image = Image.Get();
  return image ? glm::vec2(image->GetTransform().LocalPosition()) : _destination;
}

void CurrencyHudParticle::SetPosition(glm::vec2 position) {
  engine::Image* image = Image.Get();
  if (!image) return;
  engine::Transform& t = image->GetTransform();
  t.SetLocalPosition({position, t.LocalPosition().z});
}

void CurrencyHudParticle::Update() {
  if (!IsActive) return;
  // A particle whose image was destroyed under it can no longer fly; it still delivers its amount,
  // so the widget's total stays right.
  if (!Image) {
    MovementFinished();
    return;
  }
  const float dt = engine::Time::deltaTime();
  glm::vec2 position = Position();
  if (IsBurstActive()) {
    _velocity += (glm::vec2(0.0f) - _velocity) * std::clamp(_burstBrake * dt, 0.0f, 1.0f);
  } else {
    if (_preIsBurstActive) BurstFinished();
    // The gain is per frame, not per second, as the widget's tuning was made that way.
    _velocity += Normalized(_destination - position) * _moveAcceleration;
    const float speed = glm::length(_velocity);
    if (speed > _maxSpeed && speed > 0.0f) _velocity *= std::max(_maxSpeed, 0.0f) / speed;
  }
  position += _velocity * dt;
  SetPosition(position);
  if (glm::dot(Normalized(_destination - position), _firstDestinationDirection) < 0.0f) MovementFinished();
}

void CurrencyHudParticle::BurstFinished() {
  _preIsBurstActive = false;
  _firstDestinationDirection = Normalized(_destination - Position());
}

void CurrencyHudParticle::MovementFinished() {
  SetActive(false);
  OnMovementFinished.Raise(CarriedCurrency);
}

}  // namespace vowline::widgets
