#pragma once
// The OpenGL 3.3 core renderer. Its entry points come from a loader function (the window layer's
// SDL_GL_GetProcAddress), so it works with whatever GL library the context was made with; Init needs
// that context current, and so does every later call.
//
// A scene frame is a shadow-map pass (depth from the light, when the frame's shadow is on) and then
// the batches in order, one instanced draw each, then the frame's debug lines in one draw, over the
// scene and without depth; interface lists follow, one draw per command, with
// their clip rectangles as scissor boxes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render/render_backend.h"

namespace vowline::backends {

class GlRenderBackend final : public engine::RenderBackend {
 public:
  using Loader = void* (*)(const char* name);
  explicit GlRenderBackend(Loader loader);
  ~GlRenderBackend() override;
  GlRenderBackend(const GlRenderBackend&) = delete;
  GlRenderBackend& operator=(const GlRenderBackend&) = delete;

  bool Init() override;
  void Shutdown() override;
  void BeginFrame(int width, int height) override;
  void DrawScene(const engine::RenderFrame& frame) override;
  void DrawUi(const engine::UiDrawList& list) override;
  void EndFrame() override;
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
  const engine::RenderStats& Stats() const override { return _stats; }

  // The driver's name for the GPU it draws with, once initialised.
  const std::string& RendererName() const { return _rendererName; }

 private:
  struct State;
  std::unique_ptr<State> _state;
  Loader _loader;
  engine::RenderStats _stats;
  std::string _rendererName;
};

}  // namespace vowline::backends
