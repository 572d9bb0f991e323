#pragma once
// The backend of headless runs and tests: draws nothing, counts draw calls and triangles exactly as
// a GPU backend would for the same frames (render_backend.h).

#include <cstdint>
#include <vector>

#include "platform/engine/render/render_backend.h"

namespace vowline::engine {

class NullRenderBackend final : public RenderBackend {
 public:
  // `countsOnly`: it is handed frames and interface lists without their geometry (CountsOnly), all a
  // run that needs only the counts wants. Off, it gets everything a GPU backend would (tests read it).
  explicit NullRenderBackend(bool countsOnly = false) : _countsOnly(countsOnly) {}

  bool Init() override { return true; }
  void Shutdown() override {}
  void BeginFrame(int width, int height) override;
  void DrawScene(const RenderFrame& frame) override { AddSceneStats(frame, _stats); }
  void DrawUi(const UiDrawList& list) override { AddUiStats(list, _stats); }
  void EndFrame() override { ++_framesEnded; }
  bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
  const RenderStats& Stats() const override { return _stats; }
  bool CountsOnly() const override { return _countsOnly; }

  int Width() const { return _width; }
  int Height() const { return _height; }
  std::int64_t FramesBegun() const { return _framesBegun; }
  std::int64_t FramesEnded() const { return _framesEnded; }

 private:
  RenderStats _stats;
  bool _countsOnly;
  int _width = 0;
  int _height = 0;
  std::int64_t _framesBegun = 0;
  std::int64_t _framesEnded = 0;
};

}  // namespace vowline::engine
