/*
 * Loads content into a live world and turns what goes wrong into one list of problem lines. Engine
 * log output is captured around a load and split into lines that already name their file and lines
 * that get the place being checked put in front. Sets of lines already seen keep repeats out.
 * ValidateContent brings up the scene first, then runs the groups of checks on one shared
 * ContentCheck and returns its report.
 */
#include "app/content_validator.h"

#include <filesystem>
#include <string>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"

namespace vowline::app {
namespace {

// Anything above plain information counts, so a warning alone is enough to make the report list a
// problem.
bool IsProblemSeverity(engine::LogSeverity severity) { return severity != engine::LogSeverity::Info; }

// The engine's load lines start with the file they are about ("Stages/Man/Straight20.json: ...").
bool StartsWithFile(std::string_view line) {
  const auto colon = line.find(": ");
  if (colon == std::string_view::npos) return false;
  const std::string_view head = line.substr(0, colon);
  // A head with a space in it is prose: in "Cannot read a.json: gone" the head ends in .json, yet
  // the line does not start with a file.
  if (head.find(' ') != std::string_view::npos) return false;
  return head.ends_with(".json") || head.ends_with(".txt");
}

// The catalogue handlers report a repeated identifier when the scene's level creator loads them;
// the catalogue check reports the same record with its place in the file, so the bare line would
// only say it twice.
bool IsCatalogueDuplicateLine(std::string_view line) {
  for (std::string_view prefix :
       {"Duplicated stage id: ", "Duplicated player id: ", "Duplicated collection id: "}) {
    if (line.starts_with(prefix)) return true;
  }
  return false;
}

std::string Plural(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

std::string ContentReport::Summary() const {
  const std::string checked = " (" + Plural(resourcesChecked, "resource", "resources") + " checked, " +
                              Plural(levelsBuilt, "level", "levels") + " built)";
  if (problems.empty()) return "validate-content: no problems" + checked;
  return "validate-content: " + Plural(problems.size(), "problem", "problems") + checked;
}

void ContentCheck::Problem(std::string_view resource, std::string_view objectPath, std::string_view what) {
  std::string line = std::string(resource) + ": " + std::string(objectPath) + ": " + std::string(what);
  // insert copies the line before the move, and its second value is false for an identical line,
  // so a repeat is dropped.
  if (_seen.insert(line).second) _report.problems.push_back(std::move(line));
}

bool ContentCheck::Mentions(std::string_view fragment, std::string_view resource) const {
  // The ": " is part of the prefix, so a resource matches only as the complete first part of a
  // line. With no resource the prefix is empty and every line recorded so far is searched.
  const std::string head = resource.empty() ? std::string() : std::string(resource) + ": ";
  for (const std::string& line : _report.problems) {
    if (line.starts_with(head) && line.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void ContentCheck::Capture(std::string_view resource, std::string_view objectPath,
                           const std::function<void()>& load) {
  std::vector<engine::LogLine> lines;
  {
    // The inner block ends the capture before the lines are sorted, so they are copied out first.
    engine::LogCapture capture;
    load();
    lines = capture.Lines();
  }
  for (const engine::LogLine& line : lines) {
    if (!IsProblemSeverity(line.severity) || IsCatalogueDuplicateLine(line.message)) continue;
    if (StartsWithFile(line.message)) {
      if (_seen.insert(line.message).second) _report.problems.push_back(line.message);
    } else if (_seenMessages.insert(line.message).second) {
      // The same line from every level built (a catalogue without an item, say) has one cause; the
      // first place that met it is enough to find it.
      Problem(resource, objectPath, line.message);
    }
  }
}

bool ContentCheck::WithCopy(std::string_view name, std::string_view referrer, std::string_view referrerPath,
                            const std::function<void(engine::Object&)>& inspect) {
  if (name.empty()) {
    Problem(referrer, referrerPath, "names no template");
    return false;
  }
  // Checked before loading, so a missing template is reported against the content that names it;
  // later failures are reported against the template's own file.
  if (!engine::Resources::Resolve(name)) {
    Problem(referrer, referrerPath, "template " + std::string(name) + " not found under the content root");
    return false;
  }
  const std::string file = FileOf(name);
  // Stays null when the template does not load, which the test below reports. The path is "-"
  // because no object exists yet.
  engine::Object* copy = nullptr;
  Capture(file, "-", [&] {
    if (auto source = engine::Resources::LoadTemplate(name)) copy = _world.Instantiate(*source);
  });
  CountResource();
  if (!copy) {
    Problem(file, "-", "does not load as a template");
    return false;
  }
  // What the inspection makes the engine say (a component's own set-up lines) is about this copy.
  Capture(file, PathOf(*copy), [&] { inspect(*copy); });
  // The copy is gone on return, so inspect must not keep a pointer or reference into it.
  _world.DestroyImmediate(*copy);
  return true;
}

std::string ContentCheck::FileOf(std::string_view name) {
  if (const auto file = engine::Resources::Resolve(name)) {
    return file->lexically_relative(engine::Resources::ContentRoot()).generic_string();
  }
  // An unresolved name still gets a file to report: "Scenes/Game" becomes "Scenes/Game.json".
  return std::filesystem::path(name).has_extension() ? std::string(name) : std::string(name) + ".json";
}

std::string ContentCheck::PathOf(const engine::Object& object, const engine::Object* top) {
  std::string path = object.Name();
  // For Hand under Arm under Root, a top of Arm gives "Arm/Hand" and a null top gives
  // "Root/Arm/Hand". The test on object stops the climb at once when object is itself top.
  for (const engine::Object* o = object.Parent(); o && &object != top; o = o->Parent()) {
    path = o->Name() + "/" + path;
    if (o == top) break;
  }
  return path;
}

ContentReport ValidateContent(engine::World& world, std::string_view scene) {
  ContentCheck check(world);
  check.sceneFile = ContentCheck::FileOf(scene);
  if (!engine::Resources::Resolve(scene)) {
    check.Problem(
        check.sceneFile, "-",
        "the game scene is not under the content root " + engine::Resources::ContentRoot().generic_string());
  } else {
    check.Capture(check.sceneFile, "-", [&] {
      if (auto source = engine::Resources::LoadTemplate(scene)) check.scene = world.Instantiate(*source);
    });
    check.CountResource();
    if (!check.scene) check.Problem(check.sceneFile, "-", "does not load as a template");
  }
  // These run even when the scene did not load, so one pass also covers the rest of the content.
  CheckCatalogueFiles(check);
  CheckCollectibleData(check);
  CheckCatalogueTemplates(check);
  CheckLevels(check);
  CheckWedding(check);
  return check.TakeReport();
}

}  // namespace vowline::app
