/*
 * Runs a list of drawing callbacks inside an ImGui frame the caller has already begun, after an
 * optional frame-time readout. Entries stay in the list while it is walked: removal only clears
 * their alive flag, and the sweep follows once the pass is over. Draw needs a current ImGui
 * context, while Add, Remove and Count touch only the list.
 */
#include "platform/backends/imgui/debug_overlay.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <string>
#include <utility>

#include <imgui.h>
#include <imgui_internal.h>

#include "platform/engine/input/input.h"
#include "platform/engine/log.h"

namespace vowline::backends {

namespace {

void LogImGuiError(void*, const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  engine::Log::Warning(std::string("Debug overlay: ") + line);
}

void IgnoreImGuiError(void*, const char*, ...) {}

}  // namespace

// Tokens count up from 1, so the 0 returned for an empty function matches no entry when passed to
// Remove.
DebugOverlay::Token DebugOverlay::Add(std::function<void()> draw) {
  if (!draw) return 0;
  const Token token = ++_lastToken;
  _entries.push_back(std::make_unique<Entry>(Entry{token, std::move(draw), true, false}));
  return token;
}

void DebugOverlay::Remove(Token token) {
  for (auto& entry : _entries) {
    if (entry->token == token) entry->alive = false;
  }
  // During a pass the entry must stay, since the callback being removed may be the one running and
  // its function object would be destroyed under it.
  if (!_drawing) std::erase_if(_entries, [](const auto& e) { return !e->alive; });
}

std::size_t DebugOverlay::Count() const {
  return static_cast<std::size_t>(
      std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return e->alive; }));
}

// The first delta is taken as it is; later ones move the average by a twentieth of the difference,
// so 16 ms followed by a 36 ms frame gives 17 ms.
void DebugOverlay::Draw(float unscaledDelta, const engine::RenderStats* stats) {
  // Smoothed always, so the readout is settled the moment it is switched on.
  _smoothedDelta =
      _smoothedDelta <= 0.0f ? unscaledDelta : _smoothedDelta + 0.05f * (unscaledDelta - _smoothedDelta);
  if (_statsVisible) DrawStats(stats);

  _drawing = true;
  // Counted before the loop, so a callback added during this pass first runs in the next one.
  const std::size_t count = _entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = *_entries[i];
    if (!entry.alive) continue;
    try {
      entry.draw();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Debug overlay: a callback failed and was removed: ") + e.what());
      entry.alive = false;
    } catch (...) {
      engine::Log::Error("Debug overlay: a callback failed and was removed");
      entry.alive = false;
    }
    // Only the implicit root window may be open between callbacks; close whatever one left behind,
    // and say so once rather than every frame.
    if (ImGui::GetCurrentContext()->CurrentWindowStack.Size != 1) {
      ImGui::ErrorCheckEndFrameRecover(entry.reportedUnbalanced ? IgnoreImGuiError : LogImGuiError);
      entry.reportedUnbalanced = true;
    }
  }
  _drawing = false;
  std::erase_if(_entries, [](const auto& e) { return !e->alive; });
}

void DebugOverlay::DrawStats(const engine::RenderStats* stats) {
  const engine::SafeArea safe = engine::Screen::safeArea();
  // Turns the safe area's upper edge into a distance from the top: with a display 1280 high, y 40
  // and height 1180 give 60.
  const float top = ImGui::GetIO().DisplaySize.y - (safe.y + safe.height);
  const float pad = ImGui::GetStyle().WindowPadding.x;
  ImGui::SetNextWindowPos(ImVec2(safe.x + safe.width - pad, top + pad), ImGuiCond_Always, ImVec2(1.0f, 0.0f));
  ImGui::SetNextWindowBgAlpha(0.5f);
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                      ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                      ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
  if (ImGui::Begin("##FrameStats", nullptr, kFlags)) {
    const float ms = _smoothedDelta * 1000.0f;
    const float fps = _smoothedDelta > 0.0f ? 1.0f / _smoothedDelta : 0.0f;
    if (stats) {
      ImGui::Text("%.0f fps  %.1f ms  %u draws  %llu tris", fps, ms, stats->drawCalls,
                  static_cast<unsigned long long>(stats->triangles));
    } else {
      ImGui::Text("%.0f fps  %.1f ms", fps, ms);
    }
  }
  ImGui::End();
}

}  // namespace vowline::backends
