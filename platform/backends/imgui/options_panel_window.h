#pragma once
// The options panel drawn as an ImGui window: one collapsing header per category, one widget per
// option (a checkbox, a number field with -/+ steps by the option's increment, a text field, a colour
// editor, three drag fields), read from the getters every frame and written through the setters the
// moment a value changes. Text is written when its field is left after an edit, so a half-typed value
// never reaches the setting. Closing the window hides the panel. Private to the ImGui backend.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace vowline::options {
class Option;
class OptionsPanel;
}  // namespace vowline::options

namespace vowline::backends {

class OptionsPanelWindow {
 public:
  explicit OptionsPanelWindow(options::OptionsPanel& panel) : _panel(panel) {}

  // Inside an ImGui frame.
  void Draw();
  // Where an option's widget was last drawn, in ImGui pixels (top-left origin): min x, min y, max x,
  // max y. Null when it was not drawn (hidden panel, closed header).
  const glm::vec4* WidgetRect(const options::Option& option) const;
  void Forget() { _placed.clear(); }

 private:
  struct Placed {
    const options::Option* option;
    glm::vec4 rect;
  };
  void DrawOption(options::Option& option);

  options::OptionsPanel& _panel;
  std::vector<Placed> _placed;
  std::uint64_t _revision = 0;
  const options::Option* _editing = nullptr;  // the text option being typed into; compared, never read
  std::string _editText;
  std::string _shownText;
};

}  // namespace vowline::backends
