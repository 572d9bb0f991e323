#pragma once
// The render scene of one world: the enabled renderers and lights, and the frame pass. While it
// lives it is the world's RenderScene service; the composition root owns it and destroys it before
// the world.
//
// Every frame, in FramePhase::Render, it
//   1. takes the main camera (the one set with SetCamera while it is enabled, else the first enabled
//      camera) and sets its aspect from the screen,
//   2. culls the renderers by their world bounds against the camera's view (and, for shadow casters,
//      the shadow map's box); renderers marked static are drawn from merged meshes instead, culled
//      by chunk, a run of neighbouring visible chunks in one draw (static_geometry.h),
//   3. batches what is left into instanced draws (render_collector.h), then, while lines are
//      shown, asks the line source for this frame's debug lines, and
//   4. draws that frame through the backend, then the interface lists submitted with SubmitUi, in
//      the order they were submitted.
// Lists submitted during the frame before step 4 wait for it; lists submitted after it (later in the
// Render phase) are drawn at once. The backend's frame ends at the next frame's start, or earlier
// with EndFrame (the window loop calls it before presenting).
//
// The frame's storage is reused, so a warm scene renders without heap allocation.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/render/render_backend.h"
#include "platform/engine/render/render_collector.h"
#include "platform/engine/render/render_frame.h"
#include "platform/engine/render/static_geometry.h"
#include "platform/engine/render/ui_draw_list.h"
#include "platform/engine/world.h"

namespace vowline::engine {

class Camera;
class Light;
class Renderer;
class RenderSettings;

class RenderScene {
 public:
  // A null backend here means frames are prepared but not drawn.
  explicit RenderScene(World& world, RenderBackend* backend = nullptr);
  ~RenderScene();
  RenderScene(const RenderScene&) = delete;
  RenderScene& operator=(const RenderScene&) = delete;

  void SetBackend(RenderBackend* backend);
  RenderBackend* Backend() const { return _backend; }

  // The camera to render from while it is enabled; null goes back to the first enabled camera.
  void SetCamera(Camera* camera);
  Camera* MainCamera();

  // Debug lines: the source appends this frame's segments to the list it is given (which starts
  // empty and keeps its storage). It is asked only while lines are shown and there is a camera, so a
  // world that shows none pays nothing. Hidden by default.
  using LineSource = std::function<void(std::vector<LineSegment>& out)>;
  void SetLineSource(LineSource source) { _lineSource = std::move(source); }
  bool HasLineSource() const { return static_cast<bool>(_lineSource); }
  void SetLinesShown(bool shown) { _linesShown = shown; }
  bool LinesShown() const { return _linesShown; }

  // Draws an interface list over this frame's scene. The list is copied when it has to wait, so the
  // caller may reuse it at once.
  void SubmitUi(const UiDrawList& list);

  // Builds the frame for a screen of this size without drawing it (the Render phase does both).
  const RenderFrame& Prepare(int width, int height);
  const RenderFrame& Frame() const { return _frame; }
  // Ends the backend's frame if one is open.
  void EndFrame();

  std::size_t RendererCount() const { return _renderers.size(); }
  const StaticGeometry& Static() const { return _static; }
  Light* ActiveLight() const { return _lights.empty() ? nullptr : _lights.front(); }

 private:
  friend class Renderer;
  friend class Light;
  friend class RenderSettings;
  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);
  void Add(Light& light);
  void Remove(Light& light);
  void Add(RenderSettings& settings);
  void Remove(RenderSettings& settings);
  void Render();

  World& _world;
  RenderBackend* _backend;
  World::HookToken _renderHook = 0;
  World::HookToken _inputHook = 0;
  Ref<Camera> _camera;
  Ref<Camera> _foundCamera;
  std::vector<Camera*> _cameraScratch;
  std::vector<Renderer*> _renderers;
  std::vector<Light*> _lights;
  std::vector<RenderSettings*> _settings;
  StaticGeometry _static;
  RenderCollector _collector;
  RenderFrame _frame;
  LineSource _lineSource;
  bool _linesShown = false;
  std::vector<UiDrawList> _pendingUi;  // first _pendingUiCount are waiting; the rest keep storage
  std::size_t _pendingUiCount = 0;
  bool _frameOpen = false;
};

}  // namespace vowline::engine
