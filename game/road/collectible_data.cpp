/*
 * Finds the item identifier behind a catalogue entry and hands out the entry lists by category.
 * The identifier is read from the template's JSON, without making a copy of the template, and is
 * then remembered in the entry.
 */
#include "game/road/collectible_data.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/log.h"

namespace vowline::game {

namespace {

// A root that names another template in its place may do so again; a cycle stops here.
constexpr int kMaxTemplateHops = 8;

// Matched by exact name, so a further collectible component type has to be added here or its
// templates read as having no identifier.
bool IsCollectibleComponent(std::string_view type) {
  return type == "CollectibleBase" || type == "GenericCollectible";
}

// -1 for a node without a collectible component or with one that carries no usable identifier.
int ReadRootId(const engine::Json& node, int hops) {
  // The first collectible component found settles the answer, even when its identifier is
  // unusable; the template reference below is followed only when the node has no such component.
  if (!node.is_object()) return -1;
  if (const auto components = node.find("components"); components != node.end() && components->is_array()) {
    for (const engine::Json& component : *components) {
      if (!component.is_object()) continue;
      const auto type = component.find("type");
      if (type == component.end() || !type->is_string()) continue;
      if (!IsCollectibleComponent(type->get_ref<const std::string&>())) continue;
      const auto fields = component.find("fields");
      if (fields == component.end() || !fields->is_object()) return -1;
      const auto id = fields->find("_id");
      if (id == fields->end() || !id->is_number_integer()) return -1;
      const auto value = id->get<std::int64_t>();
      // Read as 64 bits first so that a value too large for int gives -1 rather than a wrapped
      // identifier; a negative one gives -1 too.
      return std::in_range<int>(value) && value >= 0 ? static_cast<int>(value) : -1;
    }
  }
  const auto other = node.find("template");
  // The entry's own root is hop 0, so up to eight references are followed before the search gives
  // up with -1.
  if (hops >= kMaxTemplateHops || other == node.end() || !other->is_string()) return -1;
  const std::string& reference = other->get_ref<const std::string&>();
  // A reference needs the @ and at least one character after it; "@Collectibles/Girl/Hat" is
  // loaded as "Collectibles/Girl/Hat".
  if (reference.size() < 2 || reference.front() != '@') return -1;
  const auto source = engine::Resources::LoadTemplate(std::string_view(reference).substr(1));
  return source ? ReadRootId(source->Root(), hops + 1) : -1;
}

}  // namespace

int CollectibleDataBase::ID() const {
  // kIdNotRead is -2, apart from the -1 of a failed read, so a failure is remembered as well and
  // is neither retried nor logged again. Assigning another template to collectible after the first
  // call does not change the answer.
  if (_cachedId != kIdNotRead) return _cachedId;
  _cachedId = collectible ? ReadRootId(collectible->Root(), 0) : -1;
  if (_cachedId < 0) {
    // Said once per entry: the catalogue reads identifiers every time it hands out an item.
    engine::Log::Error(collectible.path.empty()
                           ? std::string("A collectible data entry names no collectible template")
                           : "Collectible template @" + collectible.path + " has no collectible identifier");
  }
  return _cachedId;
}

void CollectibleDataBase::Copy(const CollectibleDataBase& item) {
  hasColorOption = item.hasColorOption;
  color = item.color;
  collectible = item.collectible;
  starCount = item.starCount;
  // Copied along with the template it was read from, so the two stay in step; if the source has
  // not been read yet, this entry reads for itself on its first ID call.
  _cachedId = item._cachedId;
}

const std::vector<CollectibleDataBase>* GirlCollectibleData::GetCollectibleList(
    GirlCollectibleType category) const {
  // The category type is the one nested in this struct, not the item identifier enumeration of the
  // same name used by the accessories. The result points into this data asset, so it must not be
  // used after the asset is gone.
  switch (category) {
    case GirlCollectibleType::Accessories:
      return &AccessoriesList;
    case GirlCollectibleType::Bouquet:
      return &BouquetList;
    case GirlCollectibleType::Dress:
      return &DressList;
    case GirlCollectibleType::Hair:
      return &HairList;
    case GirlCollectibleType::Hat:
      return &HatList;
    case GirlCollectibleType::Pants:
      return &PantsList;
    case GirlCollectibleType::Shirt:
      return &ShirtList;
    case GirlCollectibleType::Shoes:
      return &ShoesList;
    case GirlCollectibleType::Veil:
      return &VeilList;
  }
  return nullptr;
}

const std::vector<CollectibleDataBase>* ManCollectibleData::GetCollectibleList(
    ManCollectibleType category) const {
  // The numbers differ from the girl's categories: 3 is Jacket here but Hair there, so a raw value
  // must not be passed from one to the other.
  switch (category) {
    case ManCollectibleType::Accessories:
      return &AccessoriesList;
    case ManCollectibleType::Hair:
      return &HairList;
    case ManCollectibleType::Hat:
      return &HatList;
    case ManCollectibleType::Jacket:
      return &JacketList;
    case ManCollectibleType::Pants:
      return &PantsList;
    case ManCollectibleType::Shirt:
      return &ShirtList;
    case ManCollectibleType::Shoes:
      return &ShoesList;
  }
  return nullptr;
}

}  // namespace vowline::game
