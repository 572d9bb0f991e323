/*
 * Copies ImGui's vertices, indices and commands onto the end of an engine draw list, mirroring y
 * on the way. Command order is kept, so later windows still cover earlier ones.
 */
#include "platform/backends/imgui/imgui_draw_data.h"

#include <algorithm>
#include <cstdint>

#include <imgui.h>

#include "platform/engine/render/ui_draw_list.h"

namespace vowline::backends {

void AppendDrawData(const ImDrawData& data, float screenHeight, engine::UiDrawList& out) {
  const ImVec2 origin = data.DisplayPos;
  const ImVec2 size = data.DisplaySize;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    // ImGui numbers vertices per list, while the output shares one array. With 100 vertices
    // already there and a VtxOffset of 0, index 3 becomes 103.
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (const ImDrawVert& v : list.VtxBuffer) {
      engine::UiVertex& vertex = out.vertices.emplace_back();
      vertex.position = {v.pos.x - origin.x, screenHeight - (v.pos.y - origin.y)};
      vertex.uv = {v.uv.x, 1.0f - v.uv.y};
      vertex.color = v.col;  // both pack red into the lowest byte
    }
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      // Callbacks would run backend state changes we do not have; nothing we draw uses them.
      if (cmd.UserCallback != nullptr || cmd.ElemCount == 0) continue;
      const float x0 = std::max(cmd.ClipRect.x - origin.x, 0.0f);
      const float y0 = std::max(cmd.ClipRect.y - origin.y, 0.0f);
      const float x1 = std::min(cmd.ClipRect.z - origin.x, size.x);
      const float y1 = std::min(cmd.ClipRect.w - origin.y, size.y);
      if (x1 <= x0 || y1 <= y0) continue;
      // ImGui's clip holds two corners, the engine's a lower-left corner and a size. On a screen
      // 1280 high, a clip from y 100 to 300 gets y 980 and height 200.
      const glm::vec4 clip{x0, screenHeight - y1, x1 - x0, y1 - y0};
      const auto* texture = static_cast<const engine::Texture*>(cmd.GetTexID());

      const auto first = static_cast<std::uint32_t>(out.indices.size());
      const std::uint32_t offset = base + cmd.VtxOffset;
      for (unsigned int i = 0; i < cmd.ElemCount; ++i) {
        out.indices.push_back(offset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i)]);
      }
      if (!out.commands.empty()) {
        engine::UiDrawCommand& last = out.commands.back();
        // The index ranges must also touch, because a command can describe only one contiguous
        // run.
        if (last.texture == texture && last.clip == clip && last.indexOffset + last.indexCount == first) {
          last.indexCount += cmd.ElemCount;
          continue;
        }
      }
      out.commands.push_back({texture, first, cmd.ElemCount, clip});
    }
  }
}

}  // namespace vowline::backends
