#pragma once
// The renderer interface. A backend draws one frame as
//
//   BeginFrame(width, height);  DrawScene(frame);  DrawUi(list) ...;  EndFrame();
//
// with UI lists drawn over the scene in the order they come. Stats count what the frame cost; every
// backend counts by the rules below, so the null backend's numbers are the ones a GPU backend would
// report for the same frame:
//   - one draw call per scene batch, plus one per shadow batch when the shadow is on;
//   - one draw call for the frame's debug lines, when it has any (lines are no triangles);
//   - one draw call per UI command that has indices;
//   - triangles are index count / 3 times instances, summed over those draws.

#include <cstdint>
#include <vector>

#include "platform/engine/render/render_frame.h"
#include "platform/engine/render/ui_draw_list.h"

namespace vowline::engine {

struct RenderStats {
  std::uint32_t drawCalls = 0;
  std::uint64_t triangles = 0;
  friend bool operator==(const RenderStats&, const RenderStats&) = default;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  // False (with a logged reason) when the backend cannot draw; the caller falls back or quits.
  virtual bool Init() = 0;
  virtual void Shutdown() = 0;

  // Starts a frame of the given size in pixels and resets the stats.
  virtual void BeginFrame(int width, int height) = 0;
  virtual void DrawScene(const RenderFrame& frame) = 0;
  virtual void DrawUi(const UiDrawList& list) = 0;
  virtual void EndFrame() = 0;

  // The frame's pixels as RGBA8, rows from the bottom up. False when the backend keeps no pixels.
  virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;

  // The current frame's counts so far; after EndFrame, the whole frame's.
  virtual const RenderStats& Stats() const = 0;

  // True for a backend that only counts (the null backend of a headless run): it reads no scene
  // instances (matrices, colours, texture rects) and no interface vertices or indices. The render
  // scene then leaves RenderFrame::instances and shadowInstances empty and the interface renderer
  // leaves its list's vertices and indices empty; batches, commands, their instance and index counts,
  // and so the stats, stay the same.
  virtual bool CountsOnly() const { return false; }
};

// The counting rules above, shared by every backend.
void AddSceneStats(const RenderFrame& frame, RenderStats& stats);
void AddUiStats(const UiDrawList& list, RenderStats& stats);

}  // namespace vowline::engine
