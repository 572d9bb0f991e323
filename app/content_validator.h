#pragma once
// The content check behind `vowline-tool validate-content`. It loads the content the way the game
// does (the game scene in a headless world, every type registered) and checks what the game relies
// on but only finds out about in the middle of a level: catalogues that name missing templates,
// levels that do not build or whose junction does not meet the roads, catalogue themes without items
// for a road item's category, characters that cannot wear an item the catalogue hands out, item
// spots and gates that no character can run into, and wedding looks missing for a theme.
//
// Every problem is one line, "<resource>: <object path>: <what is wrong>", the resource being a file
// under the content root. Every warning or error the engine logs while the content loads (an
// unknown type or field, a reference to nothing) becomes a problem line too.
//
// The check runs in the world it is given, which must hold nothing else, and leaves behind only the
// game scene's copy. It needs every type registered (RegisterAllTypes) and the engine's content root
// pointed at the content; it changes neither.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "game/flow/catalogues.h"
#include "game/flow/collectible_save_handler.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"

namespace vowline::app {

struct ContentReport {
  // Problem lines in the order found, each once.
  std::vector<std::string> problems;
  // Files read and levels built.
  std::size_t resourcesChecked = 0;
  std::size_t levelsBuilt = 0;

  bool Ok() const { return problems.empty(); }
  // One line saying how many problems were found in what was checked.
  std::string Summary() const;
};

inline constexpr std::string_view kGameScene = "Scenes/Game";

// Runs every check on the content under the engine's content root.
ContentReport ValidateContent(engine::World& world, std::string_view scene = kGameScene);

// The running check, shared by the checks of each topic: the world, what earlier checks found that
// later ones need, and the problems so far.
class ContentCheck {
 public:
  explicit ContentCheck(engine::World& world) : _world(world) {}

  engine::World& World() { return _world; }

  void Problem(std::string_view resource, std::string_view objectPath, std::string_view what);
  // Every warning and error the engine writes while `load` runs becomes a problem line. A line that
  // already starts with a file name stays as it is; any other is placed at `resource`/`objectPath`.
  void Capture(std::string_view resource, std::string_view objectPath, const std::function<void()>& load);
  // Copies the template named `name` into the world (its load lines recorded), hands the copy to
  // `inspect` and removes it again. A template that is not there gives a problem line at the
  // referring place and false.
  bool WithCopy(std::string_view name, std::string_view referrer, std::string_view referrerPath,
                const std::function<void(engine::Object&)>& inspect);
  // Whether a problem line (about `resource`, when given) already names `fragment` (a field whose
  // value did not load, say), so a check does not report the same fault again as an empty field.
  bool Mentions(std::string_view fragment, std::string_view resource = {}) const;
  void CountResource() { ++_report.resourcesChecked; }
  void CountLevel() { ++_report.levelsBuilt; }
  ContentReport TakeReport() { return std::move(_report); }

  // The file a resource name refers to, relative to the content root ("Stages/Man/Straight20.json").
  static std::string FileOf(std::string_view name);
  // An object's path from the top of its copy (inclusive) or from `top` when given.
  static std::string PathOf(const engine::Object& object, const engine::Object* top = nullptr);

  // Read by the catalogue check. A catalogue file that is missing or cannot be read leaves its list
  // empty.
  std::vector<game::StageSaveInfo> stageInfos;
  std::vector<game::StageSaveInfo> playerInfos;
  std::vector<game::CollectibleSaveInfo> collectibleInfos;
  // Found by the collectible data check: what the girl's and the man's catalogue can hand out.
  std::vector<int> girlHandedOut;
  std::vector<int> manHandedOut;
  // The copy of the game scene; null when it did not load.
  engine::Object* scene = nullptr;
  std::string sceneFile;

 private:
  engine::World& _world;
  ContentReport _report;
  std::unordered_set<std::string> _seen;
  std::unordered_set<std::string> _seenMessages;  // engine lines placed by Capture, by their text
};

// The checks by topic, in the order ValidateContent runs them.
void CheckCatalogueFiles(ContentCheck& check);      // records, repeated and required identifiers
void CheckCollectibleData(ContentCheck& check);     // the catalogue's data assets per theme
void CheckCatalogueTemplates(ContentCheck& check);  // every template a catalogue names
void CheckLevels(ContentCheck& check);              // stage IDs, builds and junctions
void CheckWedding(ContentCheck& check);             // props and decoration platforms

// Inspections of one copied template, called by CheckCatalogueTemplates.
void CheckRoadPiece(ContentCheck& check, const engine::Object& piece, const std::string& file);
void CheckCharacter(ContentCheck& check, const engine::Object& character, const std::string& file, bool girl);

}  // namespace vowline::app
