#include "widgets/currency_hud_widget.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/mathf.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/rect_transform_utility.h"
#include "platform/engine/world.h"

namespace vowline::widgets {

namespace {

// Nearest integer, halves to even, clamped to the int range so a wild value cannot overflow.
int RoundToInt(double value) {
  if (!(value == value)) return 0;
  const double r = std::nearbyint(value);
  return static_cast<int>(
      std::clamp(r, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// ceil(numerator / denominator) in integers, so the shares of an addition add up exactly.
std::int64_t CeilDiv(std::int64_t numerator, std::int64_t denominator) {
  const std::int64_t q = numerator / denominator;
  const bool inexact = q * denominator != numerator;
  return q + ((inexact && ((numerator > 0) == (denominator > 0))) ? 1 : 0);
}

std::string Describe(glm::vec2 point) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f)", double(point.x), double(point.y));
  return buffer;
}

}  // namespace

void CurrencyHudWidget::Awake() {
  _canvas = GetObject().GetComponentInParent<engine::Canvas>();
  if (!_canvas) {
    engine::Log::Warning("CurrencyHudWidget on " + GetObject().Path() +
                         " is not under a canvas; screen points are converted from the scene root");
  }
  if (!particleContainer || !currencyIconImage) {
    engine::Log::Error("CurrencyHudWidget on " + GetObject().Path() + " has no " +
                       (particleContainer ? "currencyIconImage" : "particleContainer") +
                       "; additions are credited without particles");
  } else {
    _currencyAddAnimationParticlePool.reserve(static_cast<std::size_t>(std::max(groupParticleCount, 0)));
    for (int i = 0; i < groupParticleCount; ++i) CreateCurrencyParticle();
  }
  UpdateCurrencyAmount(_currencyAmount);
}

void CurrencyHudWidget::CreateCurrencyParticle() {
  engine::Object& object = GetWorld().CreateObject("CurrencyHudParticle", &particleContainer->GetObject());
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchoredPosition({0.0f, 0.0f});
  object.GetTransform().SetLocalScale(glm::vec3(1.0f));

  auto& image = object.AddComponent<engine::Image>();
  // A particle must never catch a tap meant for the buttons under its flight.
  image.raycastTarget = false;
  image.sprite = currencyIconImage->sprite;
  image.uvRect = currencyIconImage->uvRect;
  image.SetNativeSize();
  // An icon without a picture still gives its particles a size: that of the icon's rectangle.
  if (image.NativeSize() == glm::vec2(0.0f)) rect.SetSizeDelta(currencyIconImage->rectTransform().size());
  rect.SetSizeDelta(rect.sizeDelta * particleScale);

  auto particle = std::make_unique<CurrencyHudParticle>(image, particleMoveAcceleration, maxParticleSpeed);
  particle->OnMovementFinished.Subscribe(this, &CurrencyHudWidget::CurrencyHudParticle_OnMovementFinished);
  _currencyAddAnimationParticlePool.push_back(std::move(particle));
}

int CurrencyHudWidget::ParticleCountFor(int addAmount, int exactParticleCount) const {
  if (exactParticleCount != 0) return exactParticleCount;
  if (maxParticleCurrencyAmount <= 0) return groupParticleCount;
  const float fraction = std::clamp(float(addAmount) / float(maxParticleCurrencyAmount), 0.0f, 1.0f);
  return engine::CeilToInt(fraction * float(groupParticleCount));
}

void CurrencyHudWidget::AddCurrencyWithAnimation(int addAmount, glm::vec2 popScreenPosition, float extraScale,
                                                 int exactParticleCount) {
  if (!IsActiveAndEnabled()) {
    CreditAtOnce(addAmount);
    return;
  }
  if (!particleContainer || !currencyIconImage) {
    AddCurrencyWithTextAnimation(addAmount);
    return;
  }
  glm::vec2 start(0.0f);
  auto* containerRect = particleContainer->GetObject().GetComponent<engine::RectTransform>();
  if (!containerRect || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                            *containerRect, popScreenPosition, start)) {
    engine::Log::Error("CurrencyHudWidget: ScreenPointToLocalPointInRectangle failed for screen position " +
                       Describe(popScreenPosition) + "; the particles start at their destination");
    start = glm::vec2(0.0f);
  }

  const int count = ParticleCountFor(addAmount, exactParticleCount);
  // No particle to carry it (a negative amount chooses none): the amount still counts.
  if (count <= 0) {
    if (addAmount != 0) AddCurrencyWithTextAnimation(addAmount);
    return;
  }

  int inactive = 0;
  for (const auto& p : _currencyAddAnimationParticlePool) inactive += p->IsActive ? 0 : 1;
  for (int i = inactive; i < count; ++i) CreateCurrencyParticle();

  std::int64_t previousShare = 0;
  int started = 0;
  for (const auto& p : _currencyAddAnimationParticlePool) {
    if (started >= count) break;
    if (p->IsActive) continue;
    const std::int64_t share = CeilDiv(std::int64_t(addAmount) * (started + 1), count);
    const int carried = static_cast<int>(share - previousShare);
    previousShare = share;
    p->SetLocalScale(extraScale);
    p->StartAnimation(carried, start, glm::vec2(0.0f), particleBurstStartSpeed, particleBurstBrakeLerp,
                      particleBurstDuration);
    ++_activeParticleCount;
    ++started;
  }
}

void CurrencyHudWidget::AddCurrencyWithTextAnimation(int addAmount) {
  if (!IsActiveAndEnabled()) {
    CreditAtOnce(addAmount);
    return;
  }
  Credit(addAmount);
}

void CurrencyHudWidget::CreditAtOnce(int amount) {
  _currencyAmountTextTarget += amount;
  UpdateCurrencyAmount(float(_currencyAmountTextTarget));
}

void CurrencyHudWidget::CurrencyHudParticle_OnMovementFinished(int carriedCurrency) {
  Credit(carriedCurrency);
  --_activeParticleCount;
  OnCurrencyParticleMovementFinished.Raise();
}

void CurrencyHudWidget::Credit(int amount) {
  _currencyIconAnimationFactor = 1.0f;
  _currencyAmountTextTarget += amount;
  _currencyAmountTextIncrease =
      engine::CeilToInt((float(_currencyAmountTextTarget) - _currencyAmount) / textIncreaseDuration);
}

void CurrencyHudWidget::SetCurrencyAmount(int currencyAmount) {
  for (const auto& p : _currencyAddAnimationParticlePool) p->SetActive(false);
  _activeParticleCount = 0;
  _currencyAmountTextTarget = currencyAmount;
  UpdateCurrencyAmount(float(currencyAmount));
}

void CurrencyHudWidget::UpdateCurrencyAmount(float currencyAmount) {
  _currencyAmount = currencyAmount;
  engine::Text* text = currencyAmountText.Get();
  if (!text) return;
  // Formatted on the stack and written only on a change: the text counts every frame of a credit.
  char buffer[16];
  std::size_t length = 0;
  if (isShowTextWhenZero || !engine::Approximately(currencyAmount, 0.0f)) {
    length =
        std::size_t(std::to_chars(buffer, buffer + sizeof buffer, RoundToInt(currencyAmount)).ptr - buffer);
  }
  if (text->text.size() != length || text->text.compare(0, length, buffer, length) != 0) {
    text->text.assign(buffer, length);
  }
}

void CurrencyHudWidget::CurrencyAddAnimationFinish() { OnCurrencyAddAnimationFinished.Raise(); }

int CurrencyHudWidget::CurrencyAmount() const { return RoundToInt(_currencyAmount); }

void CurrencyHudWidget::Update() {
  // By index: an arrival handler may start a new addition, which can grow the pool.
  for (std::size_t i = 0; i < _currencyAddAnimationParticlePool.size(); ++i) {
    _currencyAddAnimationParticlePool[i]->Update();
  }
  const float dt = engine::Time::deltaTime();
  UpdateIconPop(dt);
  UpdateText(dt);
}

void CurrencyHudWidget::UpdateIconPop(float deltaTime) {
  if (engine::Approximately(_currencyIconAnimationFactor, 0.0f)) return;
  if (engine::Object* popped = poppedTransform.Get()) {
    popped->GetTransform().SetLocalScale(
        glm::vec3(1.0f + (iconPopScale - 1.0f) * _currencyIconAnimationFactor));
  }
  _currencyIconAnimationFactor = std::max(_currencyIconAnimationFactor - iconPopSpeed * deltaTime, 0.0f);
}

void CurrencyHudWidget::UpdateText(float deltaTime) {
  const float target = float(_currencyAmountTextTarget);
  if (_currencyAmount == target) return;
  const bool up = _currencyAmount < target;
  const float step = deltaTime * float(_currencyAmountTextIncrease);
  float shown = up ? std::min(_currencyAmount + step, target) : std::max(_currencyAmount + step, target);
  // A rate of zero or of the wrong sign (a gap of under one unit counted down rounds to 0) would
  // never get there; such a gap is closed at once.
  if (deltaTime > 0.0f && (up ? step <= 0.0f : step >= 0.0f)) shown = target;
  // Close enough counts as there; landing on the target itself keeps the finish from being reported
  // twice (once near it, once on it).
  if (engine::Approximately(shown, target)) shown = target;
  if (shown == _currencyAmount) return;
  UpdateCurrencyAmount(shown);
  if (_activeParticleCount <= 0 && (up ? shown >= target : shown <= target)) CurrencyAddAnimationFinish();
}

void CurrencyHudWidget::OnDisable() {
  for (const auto& p : _currencyAddAnimationParticlePool) {
    if (!p->IsActive) continue;
    _currencyAmountTextTarget += p->CarriedCurrency;
    p->SetActive(false);
  }
  _activeParticleCount = 0;
  UpdateCurrencyAmount(float(_currencyAmountTextTarget));
}

void CurrencyHudWidget::OnDestroy() {
  // The particles' objects are the widget's even when the container sits elsewhere in the scene.
  for (const auto& p : _currencyAddAnimationParticlePool) {
    if (engine::Image* image = p->Image.Get()) GetWorld().Destroy(image->GetObject());
  }
  _currencyAddAnimationParticlePool.clear();
}

}  // namespace vowline::widgets
