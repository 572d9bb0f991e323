#pragma once
// A currency counter: an icon and an amount text. An animated addition bursts small copies of the
// icon out of a screen point; they brake, home in on the particle container's origin and credit their
// share of the amount as each arrives, popping the icon and letting the text count up smoothly.
//
//   widget.AddCurrencyWithAnimation(10, tapPosition, 1.0f, 3);  // three particles carry 4, 3 and 3
//   widget.AddCurrencyWithTextAnimation(5);                     // no particles: count up and pop
//   widget.SetCurrencyAmount(120);                              // at once; particles in flight vanish
//
// The particles are a pool of plain objects (CurrencyHudParticle) built when the widget wakes, each
// with its own scene object under `particleContainer`; the pool grows when an addition needs more
// particles than are free and never shrinks. An addition with enough free particles allocates
// nothing, and neither does a frame.
//
// Disabling the widget credits every particle still in flight at once and shows the final amount, so
// a panel that closes mid-flight never loses currency; additions made while it is disabled land at
// once in the same way, as nothing would animate them. Disabling (and SetCurrencyAmount) also clears
// the count of particles in flight, which keeps OnCurrencyAddAnimationFinished working afterwards.

#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "widgets/currency_hud_particle.h"

namespace vowline::widgets {

class CurrencyHudWidget : public engine::Component {
 public:
  engine::Ref<engine::Object> poppedTransform;   // scaled by the icon pop
  engine::Ref<engine::Image> currencyIconImage;  // its picture is copied to every particle
  engine::Ref<engine::Text> currencyAmountText;
  engine::Ref<engine::CanvasGroup> particleContainer;  // parent of the particles; its origin is the goal
  int groupParticleCount = 20;                         // made up front; the count of a full-size addition
  float particleScale = 0.5f;                          // of the icon picture's own pixel size
  int maxParticleCurrencyAmount = 0;        // the amount that uses every particle; <= 0: always all
  float particleBurstStartSpeed = 2000.0f;  // canvas units per second
  float particleBurstBrakeLerp = 6.0f;      // per second
  float particleBurstDuration = 0.5f;       // seconds
  float particleMoveAcceleration = 25.0f;   // speed added per frame while homing
  float maxParticleSpeed = 2000.0f;
  float iconPopSpeed = 10.0f;         // pop factor lost per second
  float iconPopScale = 1.3f;          // icon scale when a pop starts
  float textIncreaseDuration = 0.5f;  // seconds the text takes to catch up after a credit
  bool isShowTextWhenZero = true;

  engine::Event<> OnCurrencyParticleMovementFinished;
  // The text reached its target with no particle in flight.
  engine::Event<> OnCurrencyAddAnimationFinished;

  // `popScreenPosition` in screen pixels; `exactParticleCount` 0 lets the amount choose the count.
  void AddCurrencyWithAnimation(int addAmount, glm::vec2 popScreenPosition, float extraScale = 1.0f,
                                int exactParticleCount = 0);
  void AddCurrencyWithTextAnimation(int addAmount);
  // Sets the amount at once; particles in flight vanish without crediting.
  void SetCurrencyAmount(int currencyAmount);
  // Sets the shown amount and its text, without animation.
  void UpdateCurrencyAmount(float currencyAmount);
  void CurrencyAddAnimationFinish();

  // The shown amount, rounded to the nearest integer.
  int CurrencyAmount() const;
  // The amount the text counts towards.
  int CurrencyAmountTarget() const { return _currencyAmountTextTarget; }
  int CurrencyAmountTextIncrease() const { return _currencyAmountTextIncrease; }
  int ActiveParticleCount() const { return _activeParticleCount; }
  float CurrencyIconAnimationFactor() const { return _currencyIconAnimationFactor; }
  const std::vector<std::unique_ptr<CurrencyHudParticle>>& Particles() const {
    return _currencyAddAnimationParticlePool;
  }

  BOOST_DESCRIBE_CLASS(CurrencyHudWidget, (engine::Component),
                       (poppedTransform, currencyIconImage, currencyAmountText, particleContainer,
                        groupParticleCount, particleScale, maxParticleCurrencyAmount, particleBurstStartSpeed,
                        particleBurstBrakeLerp, particleBurstDuration, particleMoveAcceleration,
                        maxParticleSpeed, iconPopSpeed, iconPopScale, textIncreaseDuration,
                        isShowTextWhenZero),
                       (), ())

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void CreateCurrencyParticle();
  int ParticleCountFor(int addAmount, int exactParticleCount) const;
  void CurrencyHudParticle_OnMovementFinished(int carriedCurrency);
  void Credit(int amount);
  void CreditAtOnce(int amount);
  void UpdateIconPop(float deltaTime);
  void UpdateText(float deltaTime);

  float _currencyAmount = 0.0f;
  engine::Ref<engine::Canvas> _canvas;
  std::vector<std::unique_ptr<CurrencyHudParticle>> _currencyAddAnimationParticlePool;
  int _activeParticleCount = 0;
  float _currencyIconAnimationFactor = 0.0f;
  int _currencyAmountTextTarget = 0;
  int _currencyAmountTextIncrease = 0;
};

}  // namespace vowline::widgets
