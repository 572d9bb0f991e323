#pragma once
// The identifier-to-template table of everything a character can wear or collect, read from the
// "CollectibleInfos" text resource:
//
//   { "collectibleSaveInfos": [ { "id": 107, "name": "ClassicDress" }, ... ] }
//
// A name is a template within its type's folder ("Collectibles/Girl/ClassicDress"). The table is
// process-wide; a template, once looked up, stays loaded with it, as the other catalogues do.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "game/flow/stage_contents.h"
#include "platform/engine/template.h"

namespace vowline::game {

struct CollectibleSaveInfo {
  int id = 0;
  std::string name;
};
BOOST_DESCRIBE_STRUCT(CollectibleSaveInfo, (), (id, name))

struct CollectibleNameData {
  std::vector<CollectibleSaveInfo> collectibleSaveInfos;
};
BOOST_DESCRIBE_STRUCT(CollectibleNameData, (), (collectibleSaveInfos))

class CollectibleSaveHandler {
 public:
  // Replaces the table with the resource's records; a repeated identifier keeps its first name and
  // logs "Duplicated collection id: {0}".
  static void InitializeStages();
  // The template of an identifier; null (with an error line) when the identifier is not in the
  // table or its template cannot be loaded.
  static std::shared_ptr<const engine::Template> FindCollectible(int id, CollectibleTypeBase type);
  static std::string GetTemplateFolderName(CollectibleTypeBase type);
  // The table's name for an identifier; empty when there is none.
  static std::string_view NameOf(int id);
  static const std::vector<CollectibleSaveInfo>& Table();
};

}  // namespace vowline::game
