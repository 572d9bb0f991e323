/*
 * Sizes canvases against the screen, finds the outermost canvas of a nested set, and keeps the
 * per-world list of enabled canvases. Each enabled canvas shares ownership of one CanvasRegistry,
 * while the world is given only a raw pointer to it. The registry therefore lives from the first
 * enable to the last release, and its destructor withdraws that pointer. RootsInOrder turns the
 * list into a sorted sequence of root canvases.
 */
#include "platform/engine/ui/canvas.h"

#include "platform/engine/camera.h"

#include <algorithm>

#include "platform/engine/input/input.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/canvas_registry.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/canvas_walk.h"
#include "platform/engine/ui/ui_layout.h"
#include "platform/engine/ui/ui_renderer.h"

namespace vowline::engine {

float Canvas::ScaleFactor() const {
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  if (const auto* scaler = GetObject().GetComponent<CanvasScaler>(); scaler && scaler->Enabled()) {
    return scaler->ScaleFactorFor(screen);
  }
  // Zero, negative or tiny factors fall back to 1, since CanvasSize divides by this result. With
  // no enabled scaler, a 1080 x 1920 screen at factor 2 gives a 540 x 960 canvas.
  return scaleFactor > 1e-4f ? scaleFactor : 1.0f;
}

glm::vec2 Canvas::CanvasSize() const {
  return glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / ScaleFactor();
}

bool Canvas::isRootCanvas() const {
  for (const Object* o = GetObject().Parent(); o; o = o->Parent()) {
    if (o->GetComponent<Canvas>()) return false;
  }
  return true;
}

Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  for (const Object* o = GetObject().Parent(); o; o = o->Parent()) {
    // The walk goes on past the first hit, so the topmost canvas wins over the nearest one.
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  }
  return *root;
}

Camera* Canvas::RenderCamera() {
  Canvas& root = rootCanvas();
  return root.renderMode == RenderMode::ScreenSpaceCamera ? root.worldCamera.Get() : nullptr;
}

void Canvas::Awake() { UiLayout::SetCanvas(RequireRectTransform(GetObject()), this); }

void Canvas::OnEnable() {
  _registry = CanvasRegistry::Acquire(GetWorld());
  _registry->Add(*this);
}

void Canvas::OnDisable() {
  // Removal must precede the reset, which may destroy the registry if this canvas held the last
  // reference.
  if (_registry) _registry->Remove(*this);
  _registry.reset();
}

void Canvas::LateUpdate() {
  // The walk below has an empty callback, so it runs only for what WalkCanvas does itself, and
  // only when no UiRenderer is registered.
  if (GetWorld().GetService<UiRenderer>() || !isRootCanvas()) return;
  WalkCanvas(*this, [](Graphic&, const UiFrame&, const UiWalkState&) {});
}

CanvasRegistry::~CanvasRegistry() {
  if (_world.GetService<CanvasRegistry>() == this) _world.SetService<CanvasRegistry>(nullptr);
}

std::shared_ptr<CanvasRegistry> CanvasRegistry::Acquire(World& world) {
  if (auto* existing = world.GetService<CanvasRegistry>()) return existing->shared_from_this();
  auto registry = std::make_shared<CanvasRegistry>(world);
  world.SetService(registry.get());
  return registry;
}

void CanvasRegistry::Add(Canvas& canvas) {
  if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) _canvases.push_back(&canvas);
  // Enabling again takes a fresh stamp, which moves the canvas behind others of equal sortOrder.
  canvas._enableStamp = ++_lastStamp;
}

void CanvasRegistry::Remove(Canvas& canvas) { std::erase(_canvases, &canvas); }

const std::vector<Canvas*>& CanvasRegistry::RootsInOrder() {
  // The returned list is a reused member, so the next call overwrites what an earlier caller still
  // refers to.
  _ordered.clear();
  for (Canvas* c : _canvases) {
    if (!c->isRootCanvas()) continue;
    // Insertion keeps the list sorted without the scratch buffer a stable sort would allocate.
    auto at = _ordered.end();
    // Steps back past canvases that belong later: (order 0, stamp 3), (0, 1), (-1, 2) end up as
    // (-1, 2), (0, 1), (0, 3).
    while (at != _ordered.begin()) {
      const Canvas* before = *(at - 1);
      if (before->sortOrder < c->sortOrder ||
          (before->sortOrder == c->sortOrder && before->_enableStamp < c->_enableStamp)) {
        break;
      }
      --at;
    }
    _ordered.insert(at, c);
  }
  return _ordered;
}

}  // namespace vowline::engine
