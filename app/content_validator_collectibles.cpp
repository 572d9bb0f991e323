// The collectible catalogue's data assets, and the characters who wear what it hands out.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>
#include <boost/mp11.hpp>

#include "app/content_validator.h"
#include "game/characters/player_collision_detector.h"
#include "game/characters/player_manager.h"
#include "game/flow/collectible_save_handler.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_contents.h"
#include "game/road/accessory_base.h"
#include "game/road/accessory_manager.h"
#include "game/road/collectible_data.h"
#include "game/road/collectible_ids.h"
#include "game/road/collectible_manager.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/resources.h"

namespace vowline::app {
namespace {

using game::CollectibleTheme;
using GirlCategory = game::GirlCollectibleData::GirlCollectibleType;
using ManCategory = game::ManCollectibleData::ManCollectibleType;

// What a side of the catalogue is made of: its data assets, its categories, the categories a road
// item can ask for, its item kind on the body and its identifier names.
struct GirlSide {
  using Data = game::GirlCollectibleData;
  using Category = GirlCategory;
  using Accessory = game::GirlAccessory;
  using Id = game::GirlCollectibleType;
  static constexpr const char* kWho = "girl";
  // Spliced into paths such as CollectibleManager.GirlCollectibleData[0], which CheckSide both
  // prints and hands to Mentions, so it has to match the member that Assets returns.
  static constexpr const char* kField = "GirlCollectibleData";
  static constexpr game::CollectibleTypeBase kType = game::CollectibleTypeBase::Girl;
  static constexpr Category kHair = Category::Hair;
  // Each data asset must offer at least one item in these categories. A category left out here may
  // be empty without a report, though CheckEntry still looks at whatever its list holds.
  static constexpr Category kRoadCategories[] = {Category::Accessories, Category::Bouquet, Category::Dress,
                                                 Category::Hair,        Category::Shoes,   Category::Veil};
  static const std::vector<engine::Asset<Data>>& Assets(const game::CollectibleManager& m) {
    return m.GirlCollectibleData;
  }
};

// Has the same member names as GirlSide, because the templates below reach either one through
// Side. A member that a template starts to use must be added to both.
struct ManSide {
  using Data = game::ManCollectibleData;
  using Category = ManCategory;
  using Accessory = game::ManAccessory;
  using Id = game::ManCollectibleType;
  static constexpr const char* kWho = "man";
  static constexpr const char* kField = "ManCollectibleData";
  static constexpr game::CollectibleTypeBase kType = game::CollectibleTypeBase::Man;
  static constexpr Category kHair = Category::Hair;
  static constexpr Category kRoadCategories[] = {Category::Hair, Category::Jacket, Category::Pants,
                                                 Category::Shirt, Category::Shoes};
  static const std::vector<engine::Asset<Data>>& Assets(const game::CollectibleManager& m) {
    return m.ManCollectibleData;
  }
};

// The data asset's list is named after its category, so Hair gives "HairList".
std::string ListName(auto category) { return std::string(engine::EnumName(category)) + "List"; }

// The first record with the identifier wins. The pointer leads into check.collectibleInfos and
// holds only as long as that container is not changed; null means no record.
const game::CollectibleSaveInfo* FindRecord(const ContentCheck& check, int id) {
  for (const auto& record : check.collectibleInfos) {
    if (record.id == id) return &record;
  }
  return nullptr;
}

// Man leaves the switch by break, so the last return serves it and also a value outside the
// enumerators. Without a default label, a compiler can warn when a new enumerator is not handled.
const char* WhoseItem(game::CollectibleTypeBase type) {
  switch (type) {
    case game::CollectibleTypeBase::Game:
      return "a game item";
    case game::CollectibleTypeBase::Girl:
      return "a girl's item";
    case game::CollectibleTypeBase::Man:
      break;
  }
  return "a man's item";
}

// An identifier without an enumerator name still gets a readable text: 57 would become "item
// (57)".
template <typename Side>
std::string ItemName(int id) {
  const std::string_view name = engine::EnumName(static_cast<typename Side::Id>(id));
  return (name.empty() ? std::string("item") : std::string(name)) + " (" + std::to_string(id) + ")";
}

// One entry of a data asset: a template of this side's folder, with a CollectibleInfos record that
// names that very template, so the item a road spot asks for is the one it shows.
template <typename Side>
void CheckEntry(ContentCheck& check, const game::CollectibleDataBase& entry, const std::string& file,
                const std::string& where, std::vector<int>& handedOut) {
  // A missing template is reported only if Mentions finds no message about the same field in this
  // file, so one broken reference is not told twice. Everything below needs the template's path
  // and identifier, hence the return either way.
  if (!entry.collectible) {
    if (!check.Mentions("field '" + where + ".collectible'", file)) {
      check.Problem(file, where, "has no collectible template");
    }
    return;
  }
  const std::string& path = entry.collectible.path;
  const int id = entry.ID();
  // Side, folder and record are all looked up by the identifier, so a negative one ends the entry
  // here.
  if (id < 0) {
    check.Problem(file, where, "template " + path + " has no CollectibleBase with an _id at its root");
    return;
  }
  const game::CollectibleTypeBase type = game::CollectibleTypeOf(id);
  // An item of another side is dropped before it reaches handedOut. Otherwise CheckWornItems would
  // search this side's body for something that belongs on another.
  if (type != Side::kType) {
    check.Problem(file, where,
                  path + " is " + WhoseItem(type) + " (" + std::to_string(id) + ") in a " + Side::kWho +
                      "'s data asset");
    return;
  }
  // The folder is also the first part of the path a record stands for: with folder "A/" and record
  // name "B", the entry's template must be exactly "A/B". Record names are therefore relative to
  // the folder.
  const std::string folder = game::CollectibleSaveHandler::GetTemplateFolderName(type);
  if (!path.starts_with(folder)) check.Problem(file, where, path + " lies outside " + folder);
  // The identifier counts as handed out even if its folder or record is wrong, since the data
  // asset still lists it. Keeping it once means that an item offered in several lists or themes
  // gives one report per body, not several.
  if (std::find(handedOut.begin(), handedOut.end(), id) == handedOut.end()) handedOut.push_back(id);
  const game::CollectibleSaveInfo* record = FindRecord(check, id);
  if (!record) {
    check.Problem(file, where,
                  "identifier " + std::to_string(id) + " (" + path + ") has no CollectibleInfos record");
  } else if (folder + record->name != path) {
    check.Problem(
        file, where,
        "CollectibleInfos names " + folder + record->name + " for " + std::to_string(id) + ", not " + path);
  }
}

template <typename Side>
void CheckDataAsset(ContentCheck& check, const typename Side::Data& data, const std::string& file,
                    std::vector<int>& handedOut) {
  check.CountResource();
  // A category without a list and one with an empty list are the same gap to a road item, so both
  // give the same problem.
  for (typename Side::Category category : Side::kRoadCategories) {
    const auto* list = data.GetCollectibleList(category);
    if (!list || list->empty()) {
      check.Problem(file, ListName(category), "offers no item, but road items ask for this category");
    }
  }
  // An empty hair list is passed over because the loop above has already reported it: Hair is
  // among the road categories of both sides.
  if (const auto* hairs = data.GetCollectibleList(Side::kHair); hairs && !hairs->empty()) {
    const auto threeStar = std::count_if(hairs->begin(), hairs->end(),
                                         [](const game::CollectibleDataBase& e) { return e.starCount == 3; });
    if (threeStar < 2) {
      check.Problem(file, ListName(Side::kHair),
                    "has " + std::to_string(threeStar) +
                        " three-star hair; a hair colour changer needs at least two to give another colour");
    }
  }
  // Walks all categories of the side, not just those road items ask for, so entries in the other
  // lists are checked and handed out too. The place is given as list and index, for example
  // "HairList[2]" for the third hair.
  engine::ForEachEnumValue<typename Side::Category>([&](typename Side::Category category) {
    const auto* list = data.GetCollectibleList(category);
    // A category may have no list at all; that is a problem only for the road categories, which
    // were dealt with above.
    if (!list) return;
    for (std::size_t j = 0; j < list->size(); ++j) {
      CheckEntry<Side>(check, (*list)[j], file, ListName(category) + "[" + std::to_string(j) + "]",
                       handedOut);
    }
  });
}

// One data asset per theme and side: the catalogue takes the first of a theme and has nothing to
// offer in a theme without one.
template <typename Side>
void CheckSide(ContentCheck& check, const game::CollectibleManager& manager, std::vector<int>& handedOut) {
  const std::string where = ContentCheck::PathOf(manager.GetObject());
  const auto& assets = Side::Assets(manager);
  // Goes by theme rather than by asset, as a theme nobody covers can be found only this way. Empty
  // references are left out of the count and reported by index below. With two assets for one
  // theme and none for another, this gives two problems, one of each kind.
  engine::ForEachEnumValue<CollectibleTheme>([&](CollectibleTheme theme) {
    const auto count =
        std::count_if(assets.begin(), assets.end(), [&](const auto& a) { return a && a->theme == theme; });
    const std::string themeName(engine::EnumName(theme));
    if (count == 0) {
      check.Problem(check.sceneFile, where,
                    std::string("CollectibleManager.") + Side::kField + " has no data asset for the theme " +
                        themeName);
    } else if (count > 1) {
      check.Problem(check.sceneFile, where,
                    std::string("CollectibleManager.") + Side::kField + " has " + std::to_string(count) +
                        " data assets for the theme " + themeName + "; only the first is used");
    }
  });
  // Looks at every asset that is set, including a second one of the same theme, and its
  // identifiers join handedOut as well.
  for (std::size_t i = 0; i < assets.size(); ++i) {
    if (!assets[i]) {
      const std::string field =
          std::string("CollectibleManager.") + Side::kField + "[" + std::to_string(i) + "]";
      // The field is searched for with its colon, so only a message that has the colon right after
      // this very index keeps the problem from being added.
      if (!check.Mentions(field + ":")) check.Problem(check.sceneFile, where, field + " has no data asset");
      continue;
    }
    // Problems inside a data asset are filed under the asset's own file, while those about the
    // manager's references belong to the scene file.
    CheckDataAsset<Side>(check, *assets[i], ContentCheck::FileOf(assets[i].path), handedOut);
  }
}

// Every identifier the side hands out must find a good and a bad item on the Normal body, since a
// road spot gives either version.
template <typename Side>
void CheckWornItems(ContentCheck& check, const engine::Object& body, const std::string& file,
                    const std::vector<int>& handedOut) {
  std::vector<typename Side::Accessory*> items;
  body.GetComponentsInChildren(items, true);
  // The two flags start afresh for each identifier. An item may appear several times on the body;
  // what matters is that each version appears at least once.
  for (int id : handedOut) {
    bool good = false;
    bool bad = false;
    for (const auto* item : items) {
      // The conditional below yields one of the two flags itself, not a copy, so the assignment
      // ticks off the version this item stands for.
      if (item->GetAccessoryID() != id) continue;
      (item->isGood ? good : bad) = true;
    }
    if (good && bad) continue;
    // Names what is absent: neither flag gives "good or bad", only good gives "bad", only bad
    // gives "good".
    const std::string missing = !good && !bad ? "good or bad" : good ? "bad" : "good";
    check.Problem(file, ContentCheck::PathOf(body),
                  "carries no " + missing + " " + ItemName<Side>(id) + " item, which the " + Side::kWho +
                      "'s catalogue hands out");
  }
}

// Putting an item on clears its slot; the Default item is the slot's plain look, shown when nothing
// else is worn there.
void CheckSlots(ContentCheck& check, const engine::Object& character, const std::string& file) {
  // A slot has no type of its own here: it is whatever object is the direct parent of an
  // accessory. A slot holding no accessory is therefore never seen and never reported.
  std::vector<game::AccessoryBase*> items;
  character.GetComponentsInChildren(items, true);
  std::vector<const engine::Object*> slots;
  for (const game::AccessoryBase* item : items) {
    // An item without a parent belongs to no slot. The search keeps each slot once, in the order
    // its first item is met, so a slot with ten items gives one problem at most.
    const engine::Object* slot = item->GetObject().Parent();
    if (slot && std::find(slots.begin(), slots.end(), slot) == slots.end()) slots.push_back(slot);
  }
  for (const engine::Object* slot : slots) {
    bool hasDefault = false;
    // Only direct children count. A slot with a Default item and item 12 passes, one with just
    // items 12 and 13 is reported, even if a neighbouring slot has a Default.
    for (const game::AccessoryBase* item : items) {
      hasDefault = hasDefault || (item->GetObject().Parent() == slot && item->IsDefault());
    }
    if (!hasDefault) check.Problem(file, ContentCheck::PathOf(*slot), "slot has no Default item");
  }
}

template <typename Side>
void CheckCharacterOf(ContentCheck& check, const engine::Object& character, const std::string& file,
                      const std::vector<int>& handedOut) {
  const std::string root = ContentCheck::PathOf(character);
  const auto* manager = character.GetComponent<game::PlayerManager>();
  // All later checks but the one on the slots read their objects from the manager, so nothing more
  // is tried without it. The problems further down do not end the check, and one character can
  // collect several.
  if (!manager) {
    check.Problem(file, root,
                  std::string("no PlayerManager at the root: the ") + Side::kWho + " cannot be played");
    return;
  }
  if (!manager->playerCollisionDetector) {
    check.Problem(file, root,
                  "PlayerManager.playerCollisionDetector is not set: the character collects no items and "
                  "passes no gates");
  }
  // Each link is looked at only once the one before it is set, so this chain adds one problem at
  // most. The pointers declared in the conditions stay in scope for the branches after them.
  if (const game::AccessoryManager* accessories = manager->accessoryManager.Get(); !accessories) {
    check.Problem(file, root, "PlayerManager.accessoryManager is not set: the character wears nothing");
  } else if (const engine::Object* grades = accessories->gradesParent.Get(); !grades) {
    check.Problem(file, ContentCheck::PathOf(accessories->GetObject()),
                  "AccessoryManager.gradesParent is not set");
  } else if (grades->GetTransform().Children().empty()) {
    check.Problem(file, ContentCheck::PathOf(*grades), "gradesParent has no grade looks");
  }
  const engine::Object* normal = nullptr;
  // Takes the first Normal entry that has a renderer. A Normal entry without one is passed over,
  // so a later entry can still supply the body.
  for (const game::CharacterData& data : manager->characterTypes) {
    if (data.type == game::GameManager::CharacterTypes::Normal && data.renderer) {
      normal = data.renderer.Get();
      break;
    }
  }
  if (!normal) {
    check.Problem(file, root, "PlayerManager.characterTypes has no Normal body");
  } else {
    CheckWornItems<Side>(check, *normal, file, handedOut);
  }
  // Slots are looked for on the whole character, not just the Normal body, so this also runs when
  // there is no such body.
  CheckSlots(check, character, file);
}

}  // namespace

// Fills girlHandedOut and manHandedOut, which CheckCharacter reads, so it has to run first. With
// the lists still empty, CheckWornItems would loop over nothing and report no missing item.
void CheckCollectibleData(ContentCheck& check) {
  auto* manager = check.World().FindObjectOfType<game::CollectibleManager>(true);
  if (!manager) {
    check.Problem(check.sceneFile, "-", "no CollectibleManager: road items have nothing to show");
    return;
  }
  CheckSide<GirlSide>(check, *manager, check.girlHandedOut);
  CheckSide<ManSide>(check, *manager, check.manHandedOut);
}

// The flag picks the side and its list together, so a character is never compared with the other
// side's items.
void CheckCharacter(ContentCheck& check, const engine::Object& character, const std::string& file,
                    bool girl) {
  if (girl) {
    CheckCharacterOf<GirlSide>(check, character, file, check.girlHandedOut);
  } else {
    CheckCharacterOf<ManSide>(check, character, file, check.manHandedOut);
  }
}

}  // namespace vowline::app
