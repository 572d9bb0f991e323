#pragma once
// The two catalogues that map an ID to an object template among the game's resources: road pieces
// ("StageInfos") and characters ("PlayerInfos", the girl "0" and the man "1"). Each file holds
//
//   { "stageSaveInfos": [ { "id": "MS20", "path": "Stages/Man/Straight20" }, ... ] }
//
// The tables are process-wide and read-only once loaded. A template, once looked up, stays loaded
// with its catalogue until the catalogue is told which templates the coming levels need (Hold):
// those are then loaded and compiled ahead, and the rest let go, so a run keeps the pieces of about
// two levels rather than of every level it has played.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/template.h"

namespace vowline::game {

struct StageSaveInfo {
  std::string id;
  std::string path;
};
BOOST_DESCRIBE_STRUCT(StageSaveInfo, (), (id, path))

struct StageSaveData {
  std::vector<StageSaveInfo> stageSaveInfos;
};
BOOST_DESCRIBE_STRUCT(StageSaveData, (), (stageSaveInfos))

// A string-to-string table kept as two parallel lists, so it reads and writes as plain data.
class StageDictionary {
 public:
  std::vector<std::string> keys;
  std::vector<std::string> values;

  bool Contains(std::string_view key) const { return IndexOf(key).has_value(); }
  // The value for `key`, or null.
  const std::string* Find(std::string_view key) const;
  // False (and no change) when the key is already there.
  bool Add(std::string key, std::string value);
  std::size_t Count() const { return keys.size(); }
  std::optional<std::size_t> IndexOf(std::string_view key) const;
};

// One catalogue: its table, and the templates looked up through it.
class TemplateCatalogue {
 public:
  TemplateCatalogue(std::string resourceName, std::string duplicateMessage);

  // Replaces the table with the catalogue file's entries; a repeated ID keeps its first path and
  // gives one error line.
  void Initialize();
  // The template stored under `id`'s path; null when the ID is not in the table or its template
  // cannot be loaded.
  std::shared_ptr<const engine::Template> Find(std::string_view id);
  // Loads and compiles the templates of `ids` (IDs not in the table are skipped: the build that
  // uses them reports them) and lets go of every other template the catalogue holds.
  void Hold(const std::vector<std::string>& ids);
  const StageDictionary& Table() const { return _table; }

 private:
  std::string _resourceName;
  std::string _duplicateMessage;
  StageDictionary _table;
  std::vector<std::shared_ptr<const engine::Template>> _loaded;  // parallel to the table
  // Loads that failed (and were logged) in Hold; the next Find takes that failure instead of
  // logging the same problem again.
  std::vector<bool> _failed;
};

class StageSaveHandler {
 public:
  static void InitializeStages();
  static std::shared_ptr<const engine::Template> FindPart(std::string_view stageID);
  static void HoldParts(const std::vector<std::string>& stageIDs);
  static const StageDictionary& Table();
};

class PlayerSaveHandler {
 public:
  static constexpr std::string_view kGirlID = "0";
  static constexpr std::string_view kManID = "1";

  static void InitializePlayers();
  static std::shared_ptr<const engine::Template> GetPlayer(std::string_view id);
  static std::shared_ptr<const engine::Template> GetGirlPlayer() { return GetPlayer(kGirlID); }
  static std::shared_ptr<const engine::Template> GetMenPlayer() { return GetPlayer(kManID); }
  static const StageDictionary& Table();
};

}  // namespace vowline::game
