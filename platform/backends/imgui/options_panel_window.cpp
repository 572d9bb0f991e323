/*
 * Draws the options window and applies edits at once, except text, which waits until its field is
 * left. Each Draw empties the list of widget rectangles, walks the panel's categories, and lets
 * DrawOption add one entry per widget drawn; WidgetRect then searches that list. The panel's
 * revision number ties the walk to the registry: when it changes, the walk ends and the pointer to
 * the text option being edited is dropped. Draw must run between ImGui's NewFrame and Render.
 */
#include "platform/backends/imgui/options_panel_window.h"

#include <algorithm>
#include <cfloat>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "platform/engine/input/input.h"
#include "platform/options/option.h"
#include "platform/options/options_panel.h"

namespace vowline::backends {

void OptionsPanelWindow::Draw() {
  _placed.clear();
  const auto& categories = _panel.Categories();
  // The registry changed since the last draw, so the remembered address may belong to a removed
  // option, or to a new one that reuses its memory.
  if (_panel.Revision() != _revision) {
    _revision = _panel.Revision();
    _editing = nullptr;
  }
  // A field left without an edit, or hidden while typed into, shows the live value again.
  if (!ImGui::IsAnyItemActive()) _editing = nullptr;

  const ImGuiIO& io = ImGui::GetIO();
  const engine::SafeArea safe = engine::Screen::safeArea();
  const float em = ImGui::GetFontSize();
  // The safe area counts y from the bottom, ImGui from the top: with a display height of 1080, y
  // 30 and height 1000, top is 1080 - 1030 = 50.
  const float top = io.DisplaySize.y - (safe.y + safe.height);
  ImGui::SetNextWindowPos(ImVec2(safe.x + em, top + em), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(
      ImVec2(std::min(safe.width - 2 * em, 30 * em), std::min(safe.height - 2 * em, 36 * em)),
      ImGuiCond_FirstUseEver);
  bool open = true;
  if (ImGui::Begin("Options", &open, ImGuiWindowFlags_NoCollapse)) {
    if (categories.empty()) ImGui::TextDisabled("No options registered");
    // A setter may add or remove options; the category lists are stale from then on, so stop.
    for (std::size_t c = 0; c < categories.size() && _panel.Revision() == _revision; ++c) {
      const auto& category = categories[c];
      if (!ImGui::CollapsingHeader(category.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
      for (std::size_t i = 0; i < category.options.size() && _panel.Revision() == _revision; ++i) {
        options::Option& option = *category.options[i];
        // Value widgets share the label "##value", so the option's address is what keeps their
        // ImGui ids apart.
        ImGui::PushID(&option);
        DrawOption(option);
        ImGui::PopID();
      }
    }
  }
  // ImGui needs End after every Begin, even when Begin returned false for a collapsed window.
  ImGui::End();
  if (!open) _panel.Hide();
}

void OptionsPanelWindow::DrawOption(options::Option& option) {
  using options::OptionType;
  // Read once, so BeginDisabled and EndDisabled stay paired even if a setter changes the option.
  const bool readOnly = option.IsReadOnly();
  if (readOnly) ImGui::BeginDisabled();
  if (option.Type() != OptionType::Bool) {
    ImGui::TextUnformatted(option.Name().c_str());
    ImGui::SetNextItemWidth(-FLT_MIN);
  }
  const int step = option.Increment();
  switch (option.Type()) {
    case OptionType::Bool: {
      bool value = option.Get<bool>();
      if (ImGui::Checkbox(option.Name().c_str(), &value)) option.Set(value);
      break;
    }
    case OptionType::Int: {
      int value = option.Get<int>();
      if (ImGui::InputInt("##value", &value, step, step * 10)) option.Set(value);
      break;
    }
    case OptionType::Float: {
      float value = option.Get<float>();
      if (ImGui::InputFloat("##value", &value, float(step), float(step) * 10.0f, "%.3f")) option.Set(value);
      break;
    }
    case OptionType::String: {
      const bool editing = _editing == &option;
      if (!editing) _shownText = option.Get<std::string>();
      // The frame that activates the field still shows the live text; line by line typing
      // continues in _editText from the next frame, so refreshing _shownText cannot overwrite it.
      std::string& text = editing ? _editText : _shownText;
      ImGui::InputText("##value", &text);
      if (ImGui::IsItemActivated()) {
        _editing = &option;
        _editText = text;
      }
      if (ImGui::IsItemDeactivated()) {
        // The reference text was bound earlier, so clearing _editing does not change which buffer
        // is written.
        _editing = nullptr;
        if (ImGui::IsItemDeactivatedAfterEdit()) option.Set(text);
      }
      break;
    }
    case OptionType::Color: {
      const engine::Color c = option.Get<engine::Color>();
      float rgba[4] = {c.r, c.g, c.b, c.a};
      if (ImGui::ColorEdit4("##value", rgba, ImGuiColorEditFlags_HDR | ImGuiColorEditFlags_Float)) {
        option.Set(engine::Color{rgba[0], rgba[1], rgba[2], rgba[3]});
      }
      break;
    }
    case OptionType::Vector3: {
      glm::vec3 value = option.Get<glm::vec3>();
      if (ImGui::DragFloat3("##value", &value.x, 0.05f)) option.Set(value);
      break;
    }
  }
  const ImVec2 min = ImGui::GetItemRectMin();
  const ImVec2 max = ImGui::GetItemRectMax();
  _placed.push_back({&option, {min.x, min.y, max.x, max.y}});
  if (readOnly) ImGui::EndDisabled();
}

// Linear search by address. The returned pointer points into _placed and is valid only until the
// next Draw or Forget.
const glm::vec4* OptionsPanelWindow::WidgetRect(const options::Option& option) const {
  for (const Placed& p : _placed) {
    if (p.option == &option) return &p.rect;
  }
  return nullptr;
}

}  // namespace vowline::backends
