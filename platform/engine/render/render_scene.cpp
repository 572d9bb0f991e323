/*
 * Turns a world's enabled renderers, lights and settings into one culled, batched frame and hands
 * it to a backend. Components register through the world's RenderScene service as they are enabled
 * and disabled, and the constructor sweeps up those enabled earlier. Prepare fills the shared
 * _frame in a fixed order: camera, light and shadow box, single renderers, static geometry, then
 * the batch build. Render closes the last backend frame before it and opens the next after it, and
 * _frameOpen decides whether an interface list is queued or drawn at once.
 */
#include "platform/engine/render/render_scene.h"

#include <algorithm>

#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/input/input.h"
#include "platform/engine/log.h"
#include "platform/engine/render/frustum.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/shadow_fit.h"
#include "platform/engine/transform.h"

namespace vowline::engine {

namespace {

// Keeps registration order, which matters because the first light and the first settings in their
// lists are the ones used. Adding an item twice changes nothing, so the constructor's sweep and
// OnEnable may both offer it.
template <typename T>
void AddOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// The most indices of unseen static chunks a draw takes in to join two runs of seen ones.
constexpr std::uint32_t kBridgedStaticIndices = 3072;

}  // namespace

// ---- registration, from the components' OnEnable and OnDisable ----

void Renderer::OnEnable() {
  if (auto* scene = GetWorld().GetService<RenderScene>()) scene->Add(*this);
}
void Renderer::OnDisable() {
  if (auto* scene = GetWorld().GetService<RenderScene>()) scene->Remove(*this);
}
void Light::OnEnable() {
  if (auto* scene = GetWorld().GetService<RenderScene>()) scene->Add(*this);
}
void Light::OnDisable() {
  if (auto* scene = GetWorld().GetService<RenderScene>()) scene->Remove(*this);
}
void RenderSettings::OnEnable() {
  if (auto* scene = GetWorld().GetService<RenderScene>()) scene->Add(*this);
}
void RenderSettings::OnDisable() {
  if (auto* scene = GetWorld().GetService<RenderScene>()) scene->Remove(*this);
}

void RenderScene::Add(Renderer& renderer) { AddOnce(_renderers, renderer); }
// Drop also takes a merged renderer out of the static geometry, which would otherwise keep a
// pointer to it; for one that is not merged it returns at once.
void RenderScene::Remove(Renderer& renderer) {
  std::erase(_renderers, &renderer);
  _static.Drop(renderer);
}
void RenderScene::Add(Light& light) { AddOnce(_lights, light); }
void RenderScene::Remove(Light& light) { std::erase(_lights, &light); }
void RenderScene::Add(RenderSettings& settings) { AddOnce(_settings, settings); }
void RenderScene::Remove(RenderSettings& settings) { std::erase(_settings, &settings); }

// ---- lifetime ----

RenderScene::RenderScene(World& world, RenderBackend* backend) : _world(world), _backend(backend) {
  if (world.GetService<RenderScene>()) Log::Warning("Render: a second render scene replaces the first");
  world.SetService<RenderScene>(this);
  // Components enabled before the scene existed had no one to register with.
  std::vector<Renderer*> renderers;
  world.FindObjectsOfType(renderers);
  for (Renderer* r : renderers) {
    if (r->IsActiveAndEnabled()) Add(*r);
  }
  std::vector<Light*> lights;
  world.FindObjectsOfType(lights);
  for (Light* l : lights) {
    if (l->IsActiveAndEnabled()) Add(*l);
  }
  std::vector<RenderSettings*> settings;
  world.FindObjectsOfType(settings);
  for (RenderSettings* s : settings) {
    if (s->IsActiveAndEnabled()) Add(*s);
  }
  _renderHook = world.AddPhaseHook(FramePhase::Render, [this] { Render(); });
  _inputHook = world.AddPhaseHook(FramePhase::Input, [this] { EndFrame(); });
}

// Both hooks must go because they capture this. The service is cleared only if it still points
// here, since a later scene may have taken it over.
RenderScene::~RenderScene() {
  EndFrame();
  _world.RemovePhaseHook(_renderHook);
  _world.RemovePhaseHook(_inputHook);
  if (_world.GetService<RenderScene>() == this) _world.SetService<RenderScene>(nullptr);
}

// The open frame is ended before the switch, so the backend that began it is also the one that
// ends it.
void RenderScene::SetBackend(RenderBackend* backend) {
  if (backend == _backend) return;
  EndFrame();
  _backend = backend;
}

void RenderScene::SetCamera(Camera* camera) { _camera = camera; }

Camera* RenderScene::MainCamera() {
  if (Camera* c = _camera.Get(); c && c->IsActiveAndEnabled()) return c;
  // The last camera found is kept, so the world is searched again only once that one is gone or
  // disabled.
  if (Camera* c = _foundCamera.Get(); c && c->IsActiveAndEnabled()) return c;
  _foundCamera.Reset();
  _cameraScratch.clear();
  _world.FindObjectsOfType(_cameraScratch);
  for (Camera* c : _cameraScratch) {
    if (c->IsActiveAndEnabled()) {
      _foundCamera = c;
      return c;
    }
  }
  return nullptr;
}

// ---- the frame ----

const RenderFrame& RenderScene::Prepare(int width, int height) {
  _frame.Clear();
  _frame.width = width;
  _frame.height = height;
  const RenderSettings* settings = _settings.empty() ? nullptr : _settings.front();
  _frame.clearColor = ToVec4(settings ? settings->backgroundColor : RenderSettings::kDefaultBackground);
  _frame.ambientColor = Rgb(settings ? settings->ambientColor : RenderSettings::kDefaultAmbient);

  Camera* camera = MainCamera();
  // Without a camera the frame carries just its size and colours, and the static geometry is not
  // brought up to date.
  if (!camera) return _frame;
  if (width > 0 && height > 0) camera->aspect = float(width) / float(height);
  const Transform& eye = camera->GetTransform();
  const glm::vec3 eyePosition = eye.Position();
  const glm::quat eyeRotation = eye.Rotation();
  const glm::vec3 eyeForward = eyeRotation * glm::vec3(0.0f, 0.0f, 1.0f);
  _frame.hasCamera = true;
  _frame.view = camera->ViewMatrix();
  _frame.projection = camera->ProjectionMatrix();
  _frame.viewProjection = _frame.projection * _frame.view;
  _frame.cameraPosition = eyePosition;

  Frustum shadowVolume;
  glm::vec3 shadowReach(0.0f);  // how far a caster's shadow may fall, along the light
  float shadowDistance = 0.0f;
  if (Light* light = ActiveLight()) {
    const glm::quat lightRotation = light->GetTransform().Rotation();
    _frame.hasLight = true;
    _frame.lightDirection = glm::normalize(lightRotation * glm::vec3(0.0f, 0.0f, 1.0f));
    _frame.lightColor = Rgb(light->color) * std::max(light->intensity, 0.0f);
    const float distance = std::min(
        settings ? settings->shadowDistance : RenderSettings::kDefaultShadowDistance, camera->farClipPlane);
    const ShadowQuality quality = Application::shadowQuality();
    if (light->shadows && quality != ShadowQuality::Disable && distance > camera->nearClipPlane) {
      ShadowSetup& shadow = _frame.shadow;
      shadow.enabled = true;
      shadow.soft = quality == ShadowQuality::All;
      shadow.mapSize = std::clamp(
          settings ? settings->shadowResolution : RenderSettings::kDefaultShadowResolution, 256, 4096);
      shadow.strength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
      const ShadowView view{eyePosition,    eyeRotation,           camera->VerticalFieldOfView(),
                            camera->aspect, camera->nearClipPlane, distance};
      float texel = 0.0f;
      shadow.lightViewProjection = FitShadowBox(view, lightRotation, shadow.mapSize, texel);
      // The bias follows the texel's size in world units: a box of radius 32 on a 2048 map has
      // texels of 64 / 2048 = 0.03125, giving a bias of about 0.047.
      shadow.normalBias = texel * 1.5f;
      shadowVolume = Frustum::FromMatrix(shadow.lightViewProjection);
      shadowReach = _frame.lightDirection * distance;
      shadowDistance = distance;
    }
  }

  const Frustum view = Frustum::FromMatrix(_frame.viewProjection);
  // The shadowed part of the view: the view cut off at the shadow distance. A caster counts when the
  // box it sweeps along the light over that distance meets it, so one out of view whose shadow falls
  // into view still casts, and one whose shadow falls elsewhere costs nothing.
  Frustum shadowedView = view;
  // This plane faces back at the camera. With the eye at z = 10 looking down +Z and a distance of
  // 40 it is (0, 0, -1, 50), which reaches zero at z = 50.
  shadowedView.planes[5] = glm::vec4(-eyeForward, glm::dot(eyeForward, eyePosition) + shadowDistance);
  // Half the reach moves a box's centre and widens its extents, so the result covers both ends of
  // the sweep. A caster at y = 10 with extent 1 and a reach of -40 becomes centre -10, extent 21,
  // covering -31 to 11.
  const glm::vec3 halfReach = shadowReach * 0.5f;
  const glm::vec3 reachExtents = glm::abs(halfReach);
  const bool countsOnly = _backend && _backend->CountsOnly();
  _collector.Reset(eyePosition, eyeRotation, _frame.viewProjection, !countsOnly);
  _static.SetVerticesKept(!countsOnly);
  // Must run before the loop: a member that moved or changed loses its _merged mark here and so
  // can be collected on its own in this same frame.
  _static.HandBackChanged();
  for (Renderer* r : _renderers) {
    if (r->_merged || (r->isStatic && _static.Take(*r))) continue;
    const Bounds bounds = r->GetBounds();
    const bool inView = view.Intersects(bounds);
    const bool inShadow = _frame.shadow.enabled && r->castShadows && shadowVolume.Intersects(bounds) &&
                          shadowedView.Intersects({bounds.center + halfReach, bounds.extents + reachExtents});
    if (!inView && !inShadow) continue;
    _collector.BeginRenderer(inView, inShadow, glm::dot(bounds.center - eyePosition, eyeForward), bounds);
    r->Collect(_collector);
  }
  // Comes after the loop, once the renderers marked static have been offered, and before the
  // groups are read: those just taken were skipped above and would otherwise be absent from this
  // frame.
  _static.BakeIfJoined();
  for (const StaticGeometry::Group& g : _static.Groups()) {
    DrawRequest request;
    request.mesh = &g.drawn;
    request.material = g.material.get();
    request.receiveShadows = g.receiveShadows;
    // A run of chunks next to each other in the mesh is one index range, so one draw. A short stretch
    // of unseen chunks between two seen ones is drawn with them: its few triangles fall outside and
    // cost less than a second draw.
    const auto runs = [&](bool shadowPass, auto&& sees) {
      request.castShadows = shadowPass;
      std::uint32_t start = 0;
      std::uint32_t end = 0;  // of the open run; equal to start while none is open
      const auto flush = [&] {
        if (end == start) return;
        request.indexStart = start;
        request.indexCount = end - start;
        _collector.BeginRenderer(!shadowPass, shadowPass, 0.0f);
        // Baked vertices are already in world space with tint and texture scale and offset
        // applied, so a default instance is enough.
        _collector.Add(request, 1).front() = RenderInstance{};
        start = end = 0;
      };
      for (const StaticGeometry::Chunk& chunk : g.chunks) {
        if (chunk.indexCount == 0 || !sees(chunk.bounds)) continue;
        // Chunks lie in rising index order, so the gap cannot go below zero. With a run ending at
        // 1000, a seen chunk at 3000 leaves a gap of 2000 and joins it; one at 5000 leaves 4000
        // and starts a new draw.
        if (end != start && chunk.indexStart - end > kBridgedStaticIndices) flush();
        if (end == start) start = chunk.indexStart;
        end = chunk.indexStart + chunk.indexCount;
      }
      flush();
    };
    // A bake resets each group's material and sets it again only where a member uses the group, so
    // an unused group has none.
    if (!g.material || g.chunks.empty()) continue;
    runs(false, [&](const Bounds& b) { return view.Intersects(b); });
    if (_frame.shadow.enabled && g.castShadows) {
      runs(true, [&](const Bounds& b) {
        return shadowVolume.Intersects(b) &&
               shadowedView.Intersects({b.center + halfReach, b.extents + reachExtents});
      });
    }
  }
  _collector.Build(_frame);
  if (_linesShown && _lineSource) _lineSource(_frame.lines);
  return _frame;
}

// _frameOpen is set only after Prepare, so a list submitted while the frame is being built still
// waits its turn. It is set without a backend too, so later lists are dropped instead of piling
// up.
void RenderScene::Render() {
  EndFrame();
  const int width = Screen::width();
  const int height = Screen::height();
  Prepare(width, height);
  _frameOpen = true;
  if (_backend) {
    _backend->BeginFrame(width, height);
    _backend->DrawScene(_frame);
  }
  for (std::size_t i = 0; i < _pendingUiCount; ++i) {
    if (_backend) _backend->DrawUi(_pendingUi[i]);
  }
  _pendingUiCount = 0;
}

void RenderScene::SubmitUi(const UiDrawList& list) {
  if (_frameOpen) {
    if (_backend) _backend->DrawUi(list);
    return;
  }
  // Grows only when every kept list is in use; otherwise the assigns below overwrite an old one
  // and reuse its capacity.
  if (_pendingUiCount == _pendingUi.size()) _pendingUi.emplace_back();
  UiDrawList& copy = _pendingUi[_pendingUiCount++];
  copy.vertices.assign(list.vertices.begin(), list.vertices.end());
  copy.indices.assign(list.indices.begin(), list.indices.end());
  copy.commands.assign(list.commands.begin(), list.commands.end());
}

void RenderScene::EndFrame() {
  // The window loop, the Input hook and the next Render may each end the same frame; only the
  // first call reaches the backend.
  if (!_frameOpen) return;
  _frameOpen = false;
  if (_backend) _backend->EndFrame();
}

}  // namespace vowline::engine
