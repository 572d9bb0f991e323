#pragma once
// Extra immediate-mode drawing on top of everything else: callbacks that other code adds to draw its
// own ImGui windows (a profiler, a physics view, a level cheat sheet), and a one-line frame readout
// (frames per second, frame time, draw calls and triangles so far this frame).
//
//   auto token = layer.Overlay().Add([] {
//     ImGui::Begin("Road");
//     ImGui::Text("pieces: %d", count);
//     ImGui::End();
//   });
//
// Callbacks run inside the ImGui frame of the layer that owns the overlay, in the order they were
// added; a callback may add or remove callbacks (its own included) while it runs. One that throws is
// logged and removed; windows a callback leaves open are closed (and logged once), so the frame still
// ends cleanly.
//
// The header needs no ImGui; the code that adds callbacks does, so it lives in backends, apps or
// tests. With no callback and the readout off the layer skips its pass entirely.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/render/render_backend.h"

namespace vowline::backends {

class DebugOverlay {
 public:
  using Token = std::uint64_t;

  Token Add(std::function<void()> draw);
  void Remove(Token token);
  // Callbacks that will run next frame.
  std::size_t Count() const;
  bool Empty() const { return Count() == 0; }

  void SetStatsVisible(bool visible) { _statsVisible = visible; }
  bool StatsVisible() const { return _statsVisible; }

  // ---- for the layer, inside its ImGui frame ----
  // `unscaledDelta`: this frame's real time; `stats`: the renderer's counts so far, if there is one.
  void Draw(float unscaledDelta, const engine::RenderStats* stats);

 private:
  struct Entry {
    Token token;
    std::function<void()> draw;
    bool alive;
    bool reportedUnbalanced;
  };
  void DrawStats(const engine::RenderStats* stats);

  // Heap-held so a callback that adds another (growing the list) keeps running from a stable place.
  std::vector<std::unique_ptr<Entry>> _entries;
  Token _lastToken = 0;
  bool _drawing = false;
  bool _statsVisible = false;
  float _smoothedDelta = 0.0f;
};

}  // namespace vowline::backends
