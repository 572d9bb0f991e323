#pragma once
// The backend of headless runs and tests: draws nothing, counts draw calls and triangles exactly as
// a GPU backend would for the same frames (render_backend.h).

#include <cstdint>
#include <vector>

#include "platform/engine/render/render_backend.h"

namespace vowline::engine {

class NullRenderBackend final : public RenderBackend {
 public:
  // `readsInstances` false: the frames it is given carry no instance data (see ReadsInstances), which
  // is all a run that only needs the counts wants.
  explicit NullRenderBackend(bool readsInstances = true) : _readsInstances(readsInstances) {}

  bool Init() override { return true; }
  void Shutdown() override {}
  void BeginFrame(int width, int height) override;
  void DrawScene(const RenderFrame& frame) override { AddSceneStats(frame, _stats); }
  void DrawUi(const UiDrawList& list) override { AddUiStats(list, _stats); }
  void EndFrame() override { ++_framesEnded; }
  bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
  const RenderStats& Stats() const override { return _stats; }
  bool ReadsInstances() const override { return _readsInstances; }

  int Width() const { return _width; }
  int Height() const { return _height; }
  std::int64_t FramesBegun() const { return _framesBegun; }
  std::int64_t FramesEnded() const { return _framesEnded; }

 private:
  RenderStats _stats;
  bool _readsInstances;
  int _width = 0;
  int _height = 0;
  std::int64_t _framesBegun = 0;
  std::int64_t _framesEnded = 0;
};

}  // namespace vowline::engine
