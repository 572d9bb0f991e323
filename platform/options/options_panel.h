#pragma once
// The in-game options panel: the option containers testers can edit while the game runs, and whether
// the panel is on screen. This is the panel's model; drawing it is a backend's job (the immediate-mode
// layer draws one collapsing header per category). It needs no world, so containers can be registered
// before the first scene is loaded; the composition root owns it and usually makes it a world service
// (`world.SetService<options::OptionsPanel>(&panel)`) so components can find it.
//
// OnVisibilityChanged is raised with the new state by Show, Hide and Toggle, only when the state
// actually changes. Main thread only.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/event.h"

namespace vowline::options {

class Option;
class OptionContainer;

class OptionsPanel {
 public:
  struct Category {
    std::string name;
    std::vector<Option*> options;  // in container order, then option order
  };

  OptionsPanel() = default;
  ~OptionsPanel();
  OptionsPanel(const OptionsPanel&) = delete;
  OptionsPanel& operator=(const OptionsPanel&) = delete;

  // Adding a container that is already in the panel does nothing; so does removing one that is not.
  void AddOptionContainer(OptionContainer& container);
  void RemoveOptionContainer(OptionContainer& container);
  std::span<OptionContainer* const> Containers() const { return _containers; }

  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  void Toggle() { SetVisible(!_visible); }
  bool IsVisible() const { return _visible; }
  engine::Event<bool> OnVisibilityChanged;

  // Every option of every container grouped by category, categories in order of first appearance.
  // Rebuilt only after a container or its options changed; the pointers stay valid until then.
  const std::vector<Category>& Categories();
  // Moves on whenever a container or an option comes or goes, so a view can drop what it kept about
  // the old options.
  std::uint64_t Revision() const { return _revision; }

 private:
  friend class OptionContainer;
  void SetVisible(bool visible);
  void ContainerChanged() {
    _dirty = true;
    ++_revision;
  }
  void ContainerDestroyed(OptionContainer& container);

  std::vector<OptionContainer*> _containers;
  std::vector<Category> _categories;
  bool _dirty = false;
  bool _visible = false;
  std::uint64_t _revision = 0;
};

}  // namespace vowline::options
