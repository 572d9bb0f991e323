// The three catalogues (road pieces, characters, collectible items), every template they name, and
// the levels built from them.

#include <cstddef>
#include <iomanip>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "app/content_validator.h"
#include "game/flow/junction_data.h"
#include "game/flow/level.h"
#include "game/flow/level_data.h"
#include "game/flow/level_manager.h"
#include "game/flow/runtime_level_creator.h"
#include "game/flow/stage_base.h"
#include "game/flow/stage_contents.h"
#include "game/road/collectible_base.h"
#include "platform/engine/resources.h"
#include "platform/spline/spline_path.h"

namespace vowline::app {
namespace {

// Resource names as the loader takes them; `FileOf` turns them into the file names shown in
// problem lines.
constexpr std::string_view kStageInfos = "StageInfos";
constexpr std::string_view kPlayerInfos = "PlayerInfos";
constexpr std::string_view kCollectibleInfos = "CollectibleInfos";
// How far a junction path may start from the end of the road it continues.
constexpr float kJunctionTolerance = 0.05f;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Two decimals for a problem line, so a gap of 0.051 is reported as 0.05 although it is over the
// tolerance.
std::string Distance(float value) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(2) << value;
  return out.str();
}

// Reads a catalogue file through the same record reader the game uses; false when it is missing or
// unreadable (the engine's lines about it are problems).
template <typename Data>
bool ReadCatalogue(ContentCheck& check, std::string_view name, Data& out) {
  // A missing file is caught by `Resolve` first and gets one plain line. A file that is there
  // counts as checked even when it fails to load, and `out` is written only on success, so the
  // caller's value otherwise stays as it was.
  const std::string file = ContentCheck::FileOf(name);
  if (!engine::Resources::Resolve(name)) {
    check.Problem(file, "-", "not found under the content root");
    return false;
  }
  std::shared_ptr<const Data> data;
  check.Capture(file, "-", [&] { data = engine::Resources::Load<Data>(name); });
  check.CountResource();
  if (!data) return false;
  out = *data;
  return true;
}

// Gives the place of a record inside its file: list "stageSaveInfos", index 3 and id "A" become
// "stageSaveInfos[3] (A)".
std::string RecordPath(std::string_view list, std::size_t index, std::string_view id) {
  return std::string(list) + "[" + std::to_string(index) + "] (" + std::string(id) + ")";
}

// The index of the first record with the same identifier before `index`, or `index` itself.
template <typename Record>
std::size_t FirstWithSameId(const std::vector<Record>& records, std::size_t index) {
  // With the ids A, B, A, index 2 gives 0 and index 1 gives 1. A result equal to `index` therefore
  // means the record is the first of its id, which is how the callers test for it.
  for (std::size_t k = 0; k < index; ++k) {
    if (records[k].id == records[index].id) return k;
  }
  return index;
}

// Reports each later copy against the first one, so three records with one id give two lines, both
// naming the first index.
template <typename Record>
void CheckRepeats(ContentCheck& check, const std::string& file, std::string_view list,
                  const std::vector<Record>& records) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::size_t first = FirstWithSameId(records, i);
    if (first == i) continue;
    std::string id;
    // Collectible ids are numbers and stage ids are strings. `decltype` of a plain member access
    // gives the member's declared type without the const of the list, so the comparison with int
    // holds.
    if constexpr (std::is_same_v<decltype(records[i].id), int>) {
      id = std::to_string(records[i].id);
    } else {
      id = records[i].id;
    }
    // Appended, not added up: GCC 12 at -O2 misreads the sum as an out-of-bounds copy.
    std::string problem = "repeats the id of ";
    problem += list;
    problem += '[';
    problem += std::to_string(first);
    problem += "]; the game keeps the first";
    check.Problem(file, RecordPath(list, i, id), problem);
  }
}

// One match is enough here; repeats are left to `CheckRepeats`. `what` ends the message by saying
// what the record is needed for.
void RequireRecord(ContentCheck& check, const std::vector<game::StageSaveInfo>& records,
                   std::string_view file, std::string_view id, std::string_view what) {
  for (const auto& record : records) {
    if (record.id == id) return;
  }
  check.Problem(file, "stageSaveInfos", "no record for " + Quoted(id) + ", " + std::string(what));
}

// Both ends belong to the range.
struct IdRange {
  int first;
  int last;
};

// The three ranges join without gaps, each ending one below the next type's first id. If the
// girl's ids began at 100 and the man's at 200, they would be 0 to 99, 100 to 199, and 200
// upwards. The man's case leaves the switch for the last return, which also gives the function a
// value on every path.
IdRange RangeOf(game::CollectibleTypeBase type) {
  switch (type) {
    case game::CollectibleTypeBase::Game:
      return {0, game::kFirstGirlCollectibleId - 1};
    case game::CollectibleTypeBase::Girl:
      return {game::kFirstGirlCollectibleId, game::kFirstManCollectibleId - 1};
    case game::CollectibleTypeBase::Man:
      break;
  }
  return {game::kFirstManCollectibleId, std::numeric_limits<int>::max()};
}

// Sets `gap` whatever the result, so the caller can print it. A gap exactly at the tolerance still
// counts as the same spot.
bool SameSpot(const glm::vec3& a, const glm::vec3& b, float& gap) {
  gap = glm::length(a - b);
  return gap <= kJunctionTolerance;
}

// Both junction paths of the level's junction piece must continue the roads they join.
void CheckJunction(ContentCheck& check, const game::Level& level, const std::string& file) {
  const game::JunctionData* junction = level.junctionData.Get();
  if (!junction) {
    check.Problem(file, Quoted(game::RuntimeLevelCreator::kJunctionStageID),
                  "the junction piece gives the level no JunctionData");
    return;
  }
  // Paths in the problem lines start at the road piece that holds the junction, or at the
  // junction's own object when no StageBase is found above it.
  const engine::Object* piece = &junction->GetObject();
  if (const auto* stage = junction->GetObject().GetComponentInParent<game::StageBase>())
    piece = &stage->GetObject();
  struct Side {
    std::size_t index;
    const std::vector<engine::Ref<game::StageBase>>* stages;
    const char* who;
  };
  // Each side pairs a junction index with the stages that character runs, so one loop body serves
  // both.
  for (const Side& side : {Side{game::JunctionData::kManJunction, &level.manStages, "man"},
                           Side{game::JunctionData::kGirlJunction, &level.girlStages, "girl"}}) {
    const spline::SplinePath* path = junction->Junction(side.index);
    if (!path) {
      check.Problem(file, ContentCheck::PathOf(junction->GetObject(), piece),
                    "JunctionData has no junctions[" + std::to_string(side.index) + "], the " + side.who +
                        "'s junction path");
      continue;
    }
    // The road to continue is that of the side's last stage. With no stages, an unset reference or
    // no spline there is no end point to compare, and the side is skipped without a line.
    const game::StageBase* last = side.stages->empty() ? nullptr : side.stages->back().Get();
    const spline::SplinePath* road = last ? last->RoadSpline() : nullptr;
    if (!road) continue;
    float gap = 0.0f;
    // Compares the start of the junction path (0.0) with the end of the road (1.0). A road ending
    // at z = 40 and a path starting at z = 40.3 leave a gap of 0.30, above 0.05, and give a
    // problem.
    if (SameSpot(path->EvaluatePosition(0.0), road->EvaluatePosition(1.0), gap)) continue;
    check.Problem(file, ContentCheck::PathOf(path->GetObject(), piece),
                  "the " + std::string(side.who) + "'s junction path starts " + Distance(gap) +
                      " from the end of the " + side.who + "'s road (" + last->ID + ")");
  }
}

// Only ever clears `allKnown`, so the caller has to start it at true. If the stage catalogue could
// not be read, its list is empty and every id in the level is reported as unknown.
void CheckStageIds(ContentCheck& check, const game::LevelData& data, const std::string& file,
                   bool& allKnown) {
  const std::pair<const char*, const std::string*> lists[] = {{"manStageIDs", &data.manStageIDs},
                                                              {"girlStageIDs", &data.girlStageIDs},
                                                              {"weddingStageIDs", &data.weddingStageIDs}};
  for (const auto& [field, list] : lists) {
    for (const std::string& id : game::ParseStageIDs(*list)) {
      bool known = false;
      for (const auto& record : check.stageInfos) known = known || record.id == id;
      if (known) continue;
      allKnown = false;
      check.Problem(file, field, "stage " + Quoted(id) + " is not in StageInfos");
    }
  }
}

}  // namespace

// Has to run before the other checks here, which read the lists it fills. The repeat and
// required-record checks run only after a successful read, so an unreadable file is not also
// reported as lacking its records.
void CheckCatalogueFiles(ContentCheck& check) {
  game::StageSaveData stages;
  if (ReadCatalogue(check, kStageInfos, stages)) {
    check.stageInfos = stages.stageSaveInfos;
    const std::string file = ContentCheck::FileOf(kStageInfos);
    CheckRepeats(check, file, "stageSaveInfos", check.stageInfos);
    RequireRecord(check, check.stageInfos, file, game::RuntimeLevelCreator::kJunctionStageID,
                  "the junction piece every level is built with");
  }
  // The characters use the same record type as the road pieces, which is why their problem lines
  // name "stageSaveInfos" too.
  game::StageSaveData players;
  if (ReadCatalogue(check, kPlayerInfos, players)) {
    check.playerInfos = players.stageSaveInfos;
    const std::string file = ContentCheck::FileOf(kPlayerInfos);
    CheckRepeats(check, file, "stageSaveInfos", check.playerInfos);
    RequireRecord(check, check.playerInfos, file, game::PlayerSaveHandler::kGirlID, "the girl");
    RequireRecord(check, check.playerInfos, file, game::PlayerSaveHandler::kManID, "the man");
  }
  game::CollectibleNameData collectibles;
  if (ReadCatalogue(check, kCollectibleInfos, collectibles)) {
    check.collectibleInfos = collectibles.collectibleSaveInfos;
    CheckRepeats(check, ContentCheck::FileOf(kCollectibleInfos), "collectibleSaveInfos",
                 check.collectibleInfos);
  }
}

void CheckCatalogueTemplates(ContentCheck& check) {
  const std::string stageFile = ContentCheck::FileOf(kStageInfos);
  for (std::size_t i = 0; i < check.stageInfos.size(); ++i) {
    if (FirstWithSameId(check.stageInfos, i) != i) continue;  // never used by the game
    const game::StageSaveInfo& record = check.stageInfos[i];
    // The copy exists only while the lambda runs, so nothing may keep a reference to `piece`
    // afterwards. `WithCopy` itself reports a path that leads to no template, at this record's
    // place.
    check.WithCopy(
        record.path, stageFile, RecordPath("stageSaveInfos", i, record.id), [&](engine::Object& piece) {
          const std::string file = ContentCheck::FileOf(record.path);
          if (!piece.GetComponent<game::StageBase>()) {
            check.Problem(file, ContentCheck::PathOf(piece), "no StageBase at the root: not a road piece");
          }
          // Runs even when the root has no StageBase, so one pass shows the other problems of the
          // piece as well.
          CheckRoadPiece(check, piece, file);
        });
  }

  const std::string playerFile = ContentCheck::FileOf(kPlayerInfos);
  for (std::size_t i = 0; i < check.playerInfos.size(); ++i) {
    if (FirstWithSameId(check.playerInfos, i) != i) continue;
    const game::StageSaveInfo& record = check.playerInfos[i];
    const bool girl = record.id == game::PlayerSaveHandler::kGirlID;
    const bool man = record.id == game::PlayerSaveHandler::kManID;
    // A record with any other id is still copied, which brings out a missing template or load
    // errors, but it gets no character inspection.
    check.WithCopy(record.path, playerFile, RecordPath("stageSaveInfos", i, record.id),
                   [&](engine::Object& character) {
                     if (girl || man)
                       CheckCharacter(check, character, ContentCheck::FileOf(record.path), girl);
                   });
  }

  const std::string collectibleFile = ContentCheck::FileOf(kCollectibleInfos);
  for (std::size_t i = 0; i < check.collectibleInfos.size(); ++i) {
    if (FirstWithSameId(check.collectibleInfos, i) != i) continue;
    const game::CollectibleSaveInfo& record = check.collectibleInfos[i];
    // The record's id decides the type, and the type decides the folder in front of the name. An
    // id in the wrong range therefore looks for its template in another folder.
    const game::CollectibleTypeBase type = game::CollectibleTypeOf(record.id);
    const std::string name = game::CollectibleSaveHandler::GetTemplateFolderName(type) + record.name;
    const std::string where = RecordPath("collectibleSaveInfos", i, std::to_string(record.id));
    // Tests the record's own name because `name` already has the folder in front and would not
    // show that it is missing.
    if (record.name.empty()) {
      check.Problem(collectibleFile, where, "names no template");
      continue;
    }
    check.WithCopy(name, collectibleFile, where, [&](engine::Object& item) {
      const std::string file = ContentCheck::FileOf(name);
      const std::string root = ContentCheck::PathOf(item);
      const auto* base = item.GetComponent<game::CollectibleBase>();
      // The return leaves only this item's lambda; the loop goes on with the next record.
      if (!base) {
        check.Problem(file, root, "no CollectibleBase at the root: not a collectible template");
        return;
      }
      if (base->_id != record.id) {
        check.Problem(file, root,
                      "CollectibleBase._id is " + std::to_string(base->_id) + ", but " + collectibleFile +
                          " gives it " + std::to_string(record.id));
      }
      // The range comes from the record's id but is tested against the template's own. If the
      // girl's ids ran from 100 to 199, a record 120 whose template says 130 would give only the
      // mismatch above, while one saying 250 would give both lines.
      const IdRange range = RangeOf(type);
      if (base->_id < range.first || base->_id > range.last) {
        check.Problem(
            file, root,
            "CollectibleBase._id " + std::to_string(base->_id) + " lies outside the identifiers of " +
                game::CollectibleSaveHandler::GetTemplateFolderName(type) + " (" +
                std::to_string(range.first) +
                (range.last == std::numeric_limits<int>::max() ? std::string(" and above")
                                                               : " to " + std::to_string(range.last)) +
                ")");
      }
    });
  }
}

void CheckLevels(ContentCheck& check) {
  auto* manager = check.World().FindObjectOfType<game::LevelManager>(true);
  if (!manager) {
    check.Problem(check.sceneFile, "-", "no LevelManager: the game has no levels to play");
    return;
  }
  const std::string managerPath = ContentCheck::PathOf(manager->GetObject());
  game::RuntimeLevelCreator* creator = manager->runtimeLevelCreator.Get();
  // No return here: without a creator the stage ids of each level are still checked, and only the
  // builds are skipped.
  if (!creator) check.Problem(check.sceneFile, managerPath, "LevelManager.runtimeLevelCreator is not set");
  if (manager->levelData.empty())
    check.Problem(check.sceneFile, managerPath, "LevelManager.levelData is empty");

  for (std::size_t i = 0; i < manager->levelData.size(); ++i) {
    const engine::Asset<game::LevelData>& entry = manager->levelData[i];
    if (!entry) {
      const std::string field = "LevelManager.levelData[" + std::to_string(i) + "]";
      // An entry that failed to load may already have a line from the engine with this field name
      // and a colon, and then it is not reported a second time as empty.
      if (!check.Mentions(field + ":")) check.Problem(check.sceneFile, managerPath, field + " has no level");
      continue;
    }
    const std::string file = ContentCheck::FileOf(entry.path);
    check.CountResource();
    bool allKnown = true;
    CheckStageIds(check, *entry, file, allKnown);
    // A missing stage stops the build at that piece; the line above already says which.
    if (!creator || !allKnown) continue;
    game::Level* level = nullptr;
    // `CreateLevel` runs inside `Capture`, so what the engine logs during the build is placed at
    // this level's file.
    check.Capture(file, "-", [&] { level = creator->CreateLevel(entry); });
    if (!level) {
      check.Problem(file, "-", "the level does not build");
      continue;
    }
    check.CountLevel();
    CheckJunction(check, *level, file);
    // Each level is removed before the next is built, so they do not pile up in the world. `level`
    // must not be used after this, which is why the junction check comes first.
    check.World().DestroyImmediate(level->GetObject());
  }
}

}  // namespace vowline::app
