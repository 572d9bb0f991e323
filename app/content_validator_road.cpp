// What stands on the roads (item spots, gates, smell zones, hair colour changers) and the wedding's
// decoration looks.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>
#include <boost/mp11.hpp>

#include "app/content_validator.h"
#include "game/characters/player_collision_detector.h"
#include "game/flow/finish_controller.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/platform_accessories.h"
#include "game/flow/runtime_level_creator.h"
#include "game/flow/stage_contents.h"
#include "game/flow/wedding_manager.h"
#include "game/road/gate_group_base.h"
#include "game/road/generic_gate.h"
#include "game/road/single_collectible_item.h"
#include "platform/engine/collider.h"
#include "platform/engine/field_codec.h"

namespace vowline::app {
namespace {

using GameTheme = game::GameManager::GameTheme;
using Detector = game::PlayerCollisionDetector;

std::string Name(auto value) { return std::string(engine::EnumName(value)); }

// The body only meets what carries a trigger collider of its own.
bool HasTriggerCollider(const engine::Object& object) {
  // Looks at the object's own components and not at its children. One trigger among several
  // colliders is enough, and a collider that is not a trigger does not count.
  for (const auto& component : object.Components()) {
    if (const auto* collider = dynamic_cast<const engine::Collider*>(component.get());
        collider && collider->isTrigger) {
      return true;
    }
  }
  return false;
}

// Puts the separator before each part except the first: "A" and "B" give "A, B", and an empty list
// gives an empty text.
std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : ", ") + part;
  return out;
}

// The checks are independent and none returns early, so one spot can report several problems at
// once.
void CheckItemSpot(ContentCheck& check, const game::SingleCollectibleItem& spot, const std::string& file) {
  const engine::Object& object = spot.GetObject();
  const std::string where = ContentCheck::PathOf(object);
  // Compares with the detector's own constant rather than a number written here, so a change of
  // layer there carries over to this check.
  if (object.Layer() != Detector::kCollectibleLayer) {
    check.Problem(file, where,
                  "item spot lies on layer " + std::to_string(object.Layer()) +
                      ", not on the collectible layer " + std::to_string(Detector::kCollectibleLayer));
  }
  if (!HasTriggerCollider(object))
    check.Problem(file, where, "item spot has no trigger collider on its own object");
  if (!spot.collectibleContainer)
    check.Problem(file, where, "SingleCollectibleItem.collectibleContainer is not set");
  if (const game::CollectibleEffectZone* zone = spot.effectZone.Get(); !zone) {
    check.Problem(file, where, "SingleCollectibleItem.effectZone is not set");
  } else {
    // Counts the stars that are set, not the length of the list: three places with one left empty
    // give 2 and are reported.
    const auto stars =
        std::count_if(zone->stars.begin(), zone->stars.end(), [](const auto& s) { return bool(s); });
    if (stars < 3) {
      check.Problem(file, ContentCheck::PathOf(zone->GetObject()),
                    "the effect zone has " + std::to_string(stars) + " of its three stars");
    }
  }
  // The star count matters only for wearable items. For those 0 and 4 are reported and 1, 2 and 3
  // pass; for other items the value is not looked at.
  if (spot.isAccessory && (spot.starCount < 1 || spot.starCount > 3)) {
    check.Problem(
        file, where,
        "gives a wearable item with starCount " + std::to_string(spot.starCount) + ", outside 1 to 3");
  }
}

// A null group means that no group lists the gate. The door looks are still checked then, but not
// the icons, because the kind of icon needed comes from the group.
void CheckGate(ContentCheck& check, const game::GenericGate& gate, const game::GateGroupBase* group,
               const std::string& file) {
  const engine::Object& object = gate.GetObject();
  const std::string where = ContentCheck::PathOf(object);
  if (object.Layer() != Detector::kGateLayer) {
    check.Problem(file, where,
                  "gate lies on layer " + std::to_string(object.Layer()) + ", not on the gate layer " +
                      std::to_string(Detector::kGateLayer));
  }
  if (!HasTriggerCollider(object))
    check.Problem(file, where, "gate has no trigger collider on its own object");
  if (!group) check.Problem(file, where, "gate is in no gate group's gates, so nothing sets it up");

  // The gate shows the current theme's door, and a theme without one leaves it doorless.
  std::vector<std::string> noDoor;
  // Themes are gathered by kind of gap, so each kind gives one message naming all its themes
  // instead of one message per theme. A theme without any door look goes into noDoor only and is
  // not repeated here.
  std::vector<std::string> noMesh;
  std::vector<std::string> noIcon;
  engine::ForEachEnumValue<GameTheme>([&](GameTheme theme) {
    // Only the first entry of a theme is looked at; a later complete entry does not make up for a
    // first one that lacks a mesh.
    const auto door = std::find_if(gate.doorVisiuals.begin(), gate.doorVisiuals.end(),
                                   [&](const game::DoorVisiualType& d) { return d.doorType == theme; });
    if (door == gate.doorVisiuals.end()) {
      noDoor.push_back(Name(theme));
    } else if (!door->goodDoorMesh || !door->badDoorMesh) {
      noMesh.push_back(Name(theme));
    }
    // Leaves the lambda for this theme only; the remaining themes still get their door check.
    if (!group) return;
    // An icon has to match both the theme and the group's type. No matching entry, and an entry
    // with only one of its two icons, end up in the same list.
    const auto icon = std::find_if(gate.iconVisiuals.begin(), gate.iconVisiuals.end(), [&](const auto& i) {
      return i.doorType == theme && i.groupType == group->doorsGroupType;
    });
    if (icon == gate.iconVisiuals.end() || !icon->icon || !icon->badIcon) noIcon.push_back(Name(theme));
  });
  if (!noDoor.empty()) check.Problem(file, where, "no door look (doorVisiuals) for " + Joined(noDoor));
  if (!noMesh.empty()) {
    check.Problem(file, where,
                  "the door look of " + Joined(noMesh) + " lacks its goodDoorMesh or badDoorMesh");
  }
  // The group can be used here without a test: noIcon gets entries only after the null test in the
  // loop above.
  if (!noIcon.empty()) {
    check.Problem(file, where,
                  "no icon and bad icon (iconVisiuals) of the group's " + Name(group->doorsGroupType) +
                      " for " + Joined(noIcon));
  }
}

// Smell zones and hair colour changers are known only by their layers.
void CheckZones(ContentCheck& check, const engine::Object& object, const std::string& file) {
  // On any other layer the kind stays null, so the object itself passes without a check but its
  // children are still visited.
  const int layer = object.Layer();
  const char* kind = layer == Detector::kGoodSmellLayer     ? "good smell zone"
                     : layer == Detector::kBadSmellLayer    ? "bad smell zone"
                     : layer == Detector::kHairChangerLayer ? "hair colour changer"
                                                            : nullptr;
  // The collider must sit on the object that has the layer; one on a child does not satisfy this.
  if (kind && !HasTriggerCollider(object)) {
    check.Problem(file, ContentCheck::PathOf(object),
                  std::string("lies on the ") + kind + " layer " + std::to_string(layer) +
                      " without a trigger collider");
  }
  // Goes down the whole tree, since a zone may lie at any depth below the piece.
  for (const engine::Transform* child : object.GetTransform().Children())
    CheckZones(check, child->GetObject(), file);
}

// PlatformGroupType derives from PlatformAccessoriesType, so a search for looks can also return
// the platforms themselves. This sorts them out, as a platform must not pass for one of its own
// looks. The pointer must not be null: a null one would count as a look.
bool IsLook(const game::PlatformAccessoriesType* look) {
  return dynamic_cast<const game::PlatformGroupType*>(look) == nullptr;
}

// A gate's choice switches on the looks of its theme and quality; a missing one shows nothing.
void CheckLooks(ContentCheck& check, const engine::Object& root, const std::string& file,
                std::string_view what) {
  std::vector<game::PlatformAccessoriesType*> looks;
  root.GetComponentsInChildren(looks, true);
  std::vector<std::string> missing;
  engine::ForEachEnumValue<GameTheme>([&](GameTheme theme) {
    // Each theme needs two looks. If a theme A has only its good one, the list gets "A bad".
    for (const bool good : {true, false}) {
      const bool found =
          std::any_of(looks.begin(), looks.end(), [&](const game::PlatformAccessoriesType* look) {
            return IsLook(look) && look->gateType == theme && look->isGood == good;
          });
      if (!found) missing.push_back(Name(theme) + (good ? " good" : " bad"));
    }
  });
  if (!missing.empty()) {
    check.Problem(file, ContentCheck::PathOf(root),
                  std::string(what) + " has no look (PlatformAccessoriesType) for " + Joined(missing));
  }
}

// Adds to covered and never clears it, so CheckWedding can call this for several roots and judge
// them together. A type that is added twice does no harm, because the list is only searched.
void CheckPlatforms(ContentCheck& check, engine::Object& root, const std::string& file,
                    std::vector<game::GroupType>& covered) {
  for (const auto& platform : game::GatherPlatformGroups(root)) {
    if (!platform) continue;
    // The type counts as covered even if the platform lacks looks. That gap is reported by
    // CheckLooks, and the type is not reported as having no platform as well.
    covered.push_back(platform->groupType);
    CheckLooks(check, platform->GetObject(), file, "the " + Name(platform->groupType) + " platform");
  }
}

}  // namespace

// Groups are collected before gates because each gate is matched to the group that lists it.
// CheckWedding uses the same checks for the finish piece.
void CheckRoadPiece(ContentCheck& check, const engine::Object& piece, const std::string& file) {
  std::vector<game::SingleCollectibleItem*> spots;
  piece.GetComponentsInChildren(spots, true);
  for (const auto* spot : spots) CheckItemSpot(check, *spot, file);

  std::vector<game::GateGroupBase*> groups;
  piece.GetComponentsInChildren(groups, true);
  for (const auto* group : groups) {
    // Only references that are set count: a list of three with one filled gives 1 and is reported.
    const auto gates =
        std::count_if(group->gates.begin(), group->gates.end(), [](const auto& g) { return bool(g); });
    if (gates < 2) {
      check.Problem(file, ContentCheck::PathOf(group->GetObject()),
                    "gate group has " + std::to_string(gates) + " gates; it needs at least two");
    }
  }
  // Gates are taken from the piece's tree and not from the groups' lists, as a gate that no group
  // lists could not be found otherwise.
  std::vector<game::GenericGate*> gates;
  piece.GetComponentsInChildren(gates, true);
  for (const auto* gate : gates) {
    // Matches by object identity, and the first group that lists the gate wins. Without a match
    // CheckGate gets null and reports it.
    const auto owner = std::find_if(groups.begin(), groups.end(), [&](const game::GateGroupBase* group) {
      return std::any_of(group->gates.begin(), group->gates.end(),
                         [&](const auto& g) { return g.Get() == gate; });
    });
    CheckGate(check, *gate, owner == groups.end() ? nullptr : *owner, file);
  }
  CheckZones(check, piece, file);
}

// Platforms may stand below the wedding manager or in the finish piece, so both are searched
// before any type is called missing. A missing manager is reported but does not end the check.
void CheckWedding(ContentCheck& check) {
  std::vector<game::GroupType> covered;
  auto* wedding = check.World().FindObjectOfType<game::WeddingManager>(true);
  if (!wedding) {
    check.Problem(check.sceneFile, "-", "no WeddingManager: the gates the man passes dress nothing");
  } else {
    const std::string where = ContentCheck::PathOf(wedding->GetObject());
    // Pairs each field's name with a pointer to the asset. The name goes into the message and into
    // the Mentions search, so it must stay the same as the member's.
    const std::pair<const char*, const engine::Asset<engine::Template>*> props[] = {
        {"flowerTemplate", &wedding->flowerTemplate},
        {"chairTemplate", &wedding->chairTemplate},
        {"DecorationsTemplate", &wedding->DecorationsTemplate}};
    for (const auto& [field, prop] : props) {
      // Tests the asset behind the pointer; the pointer itself is never null.
      if (!*prop) {
        const std::string name = std::string("WeddingManager.") + field;
        if (!check.Mentions(name + ":")) check.Problem(check.sceneFile, where, name + " is not set");
        continue;
      }
      // Gaps in the prop's looks are filed under the prop's own file, not under the scene that
      // refers to it.
      const std::string file = ContentCheck::FileOf(prop->path);
      check.WithCopy(prop->path, check.sceneFile, where,
                     [&](engine::Object& copy) { CheckLooks(check, copy, file, "the prop"); });
    }
    CheckPlatforms(check, wedding->GetObject(), check.sceneFile, covered);
  }

  const auto* manager = check.World().FindObjectOfType<game::LevelManager>(true);
  // The creator that the level manager refers to comes first; any other in the world is taken only
  // if that reference is missing. Without a creator both branches below are skipped.
  const game::RuntimeLevelCreator* creator = manager ? manager->runtimeLevelCreator.Get() : nullptr;
  if (!creator) creator = check.World().FindObjectOfType<game::RuntimeLevelCreator>(true);
  if (creator && creator->finishTemplate) {
    const std::string& path = creator->finishTemplate.path;
    check.WithCopy(path, check.sceneFile, ContentCheck::PathOf(creator->GetObject()),
                   [&](engine::Object& finish) {
                     const std::string file = ContentCheck::FileOf(path);
                     // A missing FinishController is reported, yet the road and platform checks
                     // still run on the piece.
                     if (!finish.GetComponent<game::FinishController>()) {
                       check.Problem(file, ContentCheck::PathOf(finish),
                                     "no FinishController at the root: not a finish piece");
                     }
                     // The level sets the finish piece up like a wedding stage.
                     CheckRoadPiece(check, finish, file);
                     // Adds the finish piece's platforms to those found below the wedding manager.
                     CheckPlatforms(check, finish, file, covered);
                   });
  } else if (creator && !check.Mentions("RuntimeLevelCreator.finishTemplate:")) {
    check.Problem(check.sceneFile, ContentCheck::PathOf(creator->GetObject()),
                  "RuntimeLevelCreator.finishTemplate is not set");
  }

  // Has to come last, when covered is complete. If the types are A, B and C and covered holds A, A
  // and C, only B is reported.
  std::vector<std::string> uncovered;
  engine::ForEachEnumValue<game::GroupType>([&](game::GroupType type) {
    if (std::find(covered.begin(), covered.end(), type) == covered.end()) uncovered.push_back(Name(type));
  });
  if (!uncovered.empty()) {
    // The place is "-" when there is no wedding manager to point to.
    check.Problem(
        check.sceneFile, wedding ? ContentCheck::PathOf(wedding->GetObject()) : std::string("-"),
        "no decoration platform (PlatformGroupType) below the wedding manager or the finish piece for " +
            Joined(uncovered));
  }
}

}  // namespace vowline::app
