/*
 * Counts draw calls and triangles from batch and command counts alone, without reading instance or
 * vertex data, so the results hold when those lists are left empty.
 */
#include "platform/engine/render/render_backend.h"

#include "platform/engine/render/null_render_backend.h"

namespace vowline::engine {

namespace {

void AddBatches(const std::vector<RenderBatch>& batches, RenderStats& stats) {
  for (const RenderBatch& b : batches) {
    ++stats.drawCalls;
    // Widened to 64 bits before multiplying, so large instance counts do not wrap; 36 indices and
    // 10 instances add 120.
    stats.triangles += std::uint64_t{b.indexCount / 3} * b.instanceCount;
  }
}

}  // namespace

void AddSceneStats(const RenderFrame& frame, RenderStats& stats) {
  if (frame.shadow.enabled) AddBatches(frame.shadowBatches, stats);
  AddBatches(frame.batches, stats);
  if (!frame.lines.empty()) ++stats.drawCalls;
}

void AddUiStats(const UiDrawList& list, RenderStats& stats) {
  for (const UiDrawCommand& c : list.commands) {
    if (c.indexCount == 0) continue;
    ++stats.drawCalls;
    stats.triangles += c.indexCount / 3;
  }
}

void NullRenderBackend::BeginFrame(int width, int height) {
  _stats = {};
  _width = width;
  _height = height;
  ++_framesBegun;
}

}  // namespace vowline::engine
