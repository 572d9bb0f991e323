/*
 * Checks a panel that shows options from several containers, without a world or frames. Containers
 * register with the panel, which groups their options by category; LayoutOf copies that grouping
 * into plain strings for comparison. Further tests cover the visibility event and the link between
 * panel and container, which must come undone correctly whichever of the two is destroyed first.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/options/option_container.h"
#include "platform/options/options_panel.h"

namespace vowline::options {
namespace {

// Category names with their option names, as the panel groups them.
using Layout = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Copies names instead of keeping option pointers, so a layout stays readable after options are
// removed.
Layout LayoutOf(OptionsPanel& panel) {
  Layout out;
  for (const auto& category : panel.Categories()) {
    // These names refer into the new last element, so they are used only until the next
    // emplace_back, which may move the elements.
    auto& [name, options] = out.emplace_back(category.name, std::vector<std::string>{});
    for (const Option* option : category.options) options.push_back(option->Name());
  }
  return out;
}

TEST(OptionsPanelTest, VisibilityEventFiresOnlyOnChanges) {
  struct Case {
    const char* name;
    // Pointers to the panel's methods, called in this order on a fresh, hidden panel.
    std::vector<void (OptionsPanel::*)()> calls;
    std::vector<bool> raised;
    bool visibleAfter;
  };
  const std::vector<Case> cases = {
      {"show", {&OptionsPanel::Show}, {true}, true},
      {"show twice", {&OptionsPanel::Show, &OptionsPanel::Show}, {true}, true},
      {"hide while hidden", {&OptionsPanel::Hide}, {}, false},
      {"show then hide",
       {&OptionsPanel::Show, &OptionsPanel::Hide, &OptionsPanel::Hide},
       {true, false},
       false},
      {"toggle twice", {&OptionsPanel::Toggle, &OptionsPanel::Toggle}, {true, false}, false},
      {"toggle after show", {&OptionsPanel::Show, &OptionsPanel::Toggle}, {true, false}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OptionsPanel panel;
    std::vector<bool> raised;
    panel.OnVisibilityChanged.Subscribe([&](bool visible) {
      EXPECT_EQ(panel.IsVisible(), visible);  // the state is already the new one
      raised.push_back(visible);
    });
    for (auto call : c.calls) (panel.*call)();
    EXPECT_EQ(raised, c.raised);
    EXPECT_EQ(panel.IsVisible(), c.visibleAfter);
  }
}

TEST(OptionsPanelTest, CategoriesGroupEveryContainerInOrderOfFirstAppearance) {
  int v = 0;
  OptionContainer notifications("Notifications");
  notifications.Bind({.name = "StartTime", .category = "Schedule"}, v);
  notifications.Bind({.name = "MaxCount", .category = "Queue"}, v);
  notifications.Bind({.name = "EndTime", .category = "Schedule"}, v);
  OptionContainer player("Player");
  player.Bind({.name = "Speed"}, v);
  player.Bind({.name = "Lanes", .category = "Queue"}, v);

  OptionsPanel panel;  // registration needs no world and no frame
  panel.AddOptionContainer(notifications);
  panel.AddOptionContainer(player);
  panel.AddOptionContainer(notifications);  // already there
  EXPECT_EQ(panel.Containers().size(), 2u);
  // Schedule and Queue come from the first container, then Speed opens the default category. Lanes
  // joins the existing Queue group instead of starting a second one, and adding a container twice
  // does not repeat its options.
  EXPECT_EQ(LayoutOf(panel), (Layout{{"Schedule", {"StartTime", "EndTime"}},
                                     {"Queue", {"MaxCount", "Lanes"}},
                                     {kDefaultCategory, {"Speed"}}}));

  // Changes to a registered container show up, and the revision tells views to drop stale pointers.
  const auto revision = panel.Revision();
  notifications.Remove("MaxCount");
  player.Bind({.name = "Jump", .category = "Moves"}, v);
  EXPECT_NE(panel.Revision(), revision);
  // Without MaxCount, Queue first appears through Lanes, which follows Speed. The category
  // therefore moves behind the default one: the order is worked out from the present options, not
  // remembered.
  EXPECT_EQ(LayoutOf(panel), (Layout{{"Schedule", {"StartTime", "EndTime"}},
                                     {kDefaultCategory, {"Speed"}},
                                     {"Queue", {"Lanes"}},
                                     {"Moves", {"Jump"}}}));

  panel.RemoveOptionContainer(notifications);
  // Removing a container that is no longer registered does nothing.
  panel.RemoveOptionContainer(notifications);
  EXPECT_EQ(LayoutOf(panel),
            (Layout{{kDefaultCategory, {"Speed"}}, {"Queue", {"Lanes"}}, {"Moves", {"Jump"}}}));
}

TEST(OptionsPanelTest, EitherSideMayBeDestroyedFirst) {
  int v = 0;
  OptionsPanel panel;
  {
    // Destroyed while still registered, so the container has to take itself off the panel's list.
    OptionContainer gone("Gone");
    gone.Bind({.name = "Value"}, v);
    panel.AddOptionContainer(gone);
    EXPECT_EQ(LayoutOf(panel).size(), 1u);
  }
  EXPECT_TRUE(panel.Containers().empty());
  EXPECT_TRUE(LayoutOf(panel).empty());

  OptionContainer survivor("Survivor");
  {
    auto shortLived = std::make_unique<OptionsPanel>();
    shortLived->AddOptionContainer(survivor);
    // Registered with two panels at once; the end of the scope destroys one panel and must leave
    // the other registration in place.
    panel.AddOptionContainer(survivor);
  }
  // The dead panel forgot the container, so changing it only reaches the live one.
  survivor.Bind({.name = "Late"}, v);
  EXPECT_EQ(LayoutOf(panel), (Layout{{kDefaultCategory, {"Late"}}}));
}

}  // namespace
}  // namespace vowline::options
