/*
 * Keeps the list of registered containers and a grouped view of their options, built on demand.
 * Registration is recorded on both sides, here and in the container's own panel list, and adding,
 * removing and destruction keep the two in step. Changes only set a flag and raise the revision;
 * the next Categories() call does the work, so ten added options cost one rebuild.
 */
#include "platform/options/options_panel.h"

#include <algorithm>

#include "platform/options/option.h"
#include "platform/options/option_container.h"

namespace vowline::options {

OptionsPanel::~OptionsPanel() {
  for (OptionContainer* container : _containers) std::erase(container->_panels, this);
}

void OptionsPanel::AddOptionContainer(OptionContainer& container) {
  if (std::find(_containers.begin(), _containers.end(), &container) != _containers.end()) return;
  _containers.push_back(&container);
  container._panels.push_back(this);
  ContainerChanged();
}

void OptionsPanel::RemoveOptionContainer(OptionContainer& container) {
  if (std::erase(_containers, &container) == 0) return;
  std::erase(container._panels, this);
  ContainerChanged();
}

void OptionsPanel::ContainerDestroyed(OptionContainer& container) {
  std::erase(_containers, &container);
  ContainerChanged();
}

void OptionsPanel::SetVisible(bool visible) {
  if (_visible == visible) return;
  _visible = visible;
  OnVisibilityChanged.Raise(visible);
}

const std::vector<OptionsPanel::Category>& OptionsPanel::Categories() {
  if (!_dirty) return _categories;
  _dirty = false;
  _categories.clear();
  for (const OptionContainer* container : _containers) {
    for (std::size_t i = 0; i < container->Count(); ++i) {
      Option& option = container->At(i);
      // Groups are matched by name across containers: if two containers both use "Audio", their
      // options share one entry, placed where the first appeared.
      auto it = std::find_if(_categories.begin(), _categories.end(),
                             [&](const Category& c) { return c.name == option.Category(); });
      if (it == _categories.end())
        it = _categories.insert(_categories.end(), Category{option.Category(), {}});
      it->options.push_back(&option);
    }
  }
  return _categories;
}

}  // namespace vowline::options
