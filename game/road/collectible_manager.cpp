/*
 * Turns a theme, a category and a star value into item identifiers by filtering the data assets
 * into lists of entry pointers. The girl's and the man's public methods share the same templates,
 * and Side supplies what differs. Random picks go through ChooseId, which can fall back to another
 * theme; hair variants first find the worn hair's theme, then draw from its other hairs. The
 * members _candidates and _hairs are scratch lists overwritten by the lookups that use them, so
 * two such lookups on one catalogue must not overlap.
 */
#include "game/road/collectible_manager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string>

#include <boost/mp11/algorithm.hpp>

#include "platform/engine/field_codec.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"

namespace vowline::game {

using engine::Log;
using GameTheme = GameManager::GameTheme;
using Entries = CollectibleManager::Entries;

namespace {

// The values come from the enum's Boost.Describe description, in the order given there. An
// enumerator left out of the description is therefore missing from the loops and draws over the
// array.
template <typename E>
constexpr auto ValuesInOrder() {
  using Values = boost::describe::describe_enumerators<E>;
  std::array<E, boost::mp11::mp_size<Values>::value> values{};
  std::size_t i = 0;
  boost::mp11::mp_for_each<Values>([&](auto d) { values[i++] = d.value; });
  return values;
}

constexpr auto kGameThemes = ValuesInOrder<GameTheme>();

// The man's and the girl's halves of the catalogue are twins; they differ in their data and in which
// category is the hair.
template <typename Data>
struct Side;

// Side has no general definition, so a data type without its own specialisation fails to compile.
template <>
struct Side<GirlCollectibleData> {
  using Category = GirlCollectibleData::GirlCollectibleType;
  static constexpr Category kHair = Category::Hair;
  static constexpr const char* kWho = "girl";
};

template <>
struct Side<ManCollectibleData> {
  using Category = ManCollectibleData::ManCollectibleType;
  static constexpr Category kHair = Category::Hair;
  static constexpr const char* kWho = "man";
};

template <typename Data>
using Assets = std::vector<engine::Asset<Data>>;

// Unset assets are skipped. When two assets carry the same theme, the first one hides the second.
template <typename Data>
const Data* FindData(const Assets<Data>& assets, CollectibleTheme theme) {
  for (const engine::Asset<Data>& asset : assets) {
    if (asset && asset->theme == theme) return asset.get();
  }
  return nullptr;
}

template <typename Data>
void LogMissingData(CollectibleTheme theme) {
  Log::Error(std::string("CollectibleManager has no ") + Side<Data>::kWho + " collectible data for theme " +
             std::string(engine::EnumName(theme)));
}

// The pointers put in out refer to elements of the data asset's own list, so they hold only while
// that list stays unchanged. With needMatchStartCount false, starCount is ignored.
template <typename Data>
void ThemeCollectibles(const Assets<Data>& assets, CollectibleTheme theme,
                       typename Side<Data>::Category category, int starCount, bool needMatchStartCount,
                       Entries& out) {
  out.clear();
  const Data* data = FindData(assets, theme);
  if (!data) {
    LogMissingData<Data>(theme);
    return;
  }
  const std::vector<CollectibleDataBase>* list = data->GetCollectibleList(category);
  // A category without a list gives an empty result and no log line here.
  if (!list) return;
  for (const CollectibleDataBase& entry : *list) {
    if (!needMatchStartCount || entry.starCount == starCount) out.push_back(&entry);
  }
}

// The entries must not be empty. Range leaves out its upper bound, so three entries give an index
// from 0 to 2.
int IdOfRandom(const Entries& entries) {
  const int index = engine::Random::Range(0, static_cast<int>(entries.size()));
  return entries[static_cast<std::size_t>(index)]->ID();
}

template <typename Data>
int ChooseId(const Assets<Data>& assets, typename Side<Data>::Category category, int starCount,
             Entries& candidates) {
  ThemeCollectibles(assets, CollectibleManager::CurrentTheme(), category, starCount, true, candidates);
  if (candidates.empty()) {
    const CollectibleTheme other =
        CollectibleManager::ConvertToCollectibleTheme(CollectibleManager::GetRandomTheme());
    // The star value no longer counts here, so a request for two stars can return an item worth
    // one or three. One other theme is drawn, once; if it lacks the category too, the result is -1
    // even when a third theme has items of it.
    ThemeCollectibles(assets, other, category, starCount, false, candidates);
  }
  if (candidates.empty()) {
    Log::Error(std::string("CollectibleManager has no ") + Side<Data>::kWho + " item of category " +
               std::string(engine::EnumName(category)) + " worth " + std::to_string(starCount) +
               " stars in the current theme nor any item of it in another theme");
    return -1;
  }
  return IdOfRandom(candidates);
}

// Each matching entry is taken, so a category with two three-star items contributes both.
template <typename Data>
std::vector<int> StartIds(const Assets<Data>& assets, CollectibleTheme theme) {
  std::vector<int> ids;
  const Data* data = FindData(assets, theme);
  if (!data) {
    LogMissingData<Data>(theme);
    return ids;
  }
  for (const auto category : ValuesInOrder<typename Side<Data>::Category>()) {
    const std::vector<CollectibleDataBase>* list = data->GetCollectibleList(category);
    for (const CollectibleDataBase& entry : *list) {
      // A broken entry has been reported already; putting it on would only report it again.
      if (entry.starCount == 3 && entry.ID() >= 0) ids.push_back(entry.ID());
    }
  }
  return ids;
}

bool HoldsId(const Entries& entries, int id) {
  return std::any_of(entries.begin(), entries.end(),
                     [id](const CollectibleDataBase* e) { return e->ID() == id; });
}

// The loops do not stop at a hit, which is what makes the last match win: a worn Rustic hair
// followed by a worn Beach hair gives Beach. Each asset is looked up again by its theme, so the
// list tested is that of the first asset with this theme.
template <typename Data>
CollectibleTheme HairTheme(const Assets<Data>& assets, const std::vector<int>& collectedItems,
                           Entries& scratch) {
  CollectibleTheme result = CollectibleManager::CurrentTheme();
  for (const int id : collectedItems) {
    for (const engine::Asset<Data>& asset : assets) {
      if (!asset) continue;
      ThemeCollectibles(assets, asset->theme, Side<Data>::kHair, 3, true, scratch);
      if (HoldsId(scratch, id)) result = asset->theme;
    }
  }
  return result;
}

// Every list entry read once, so the first item handed out in a level reads no template.
template <typename Data>
std::size_t WarmIds(const Assets<Data>& assets) {
  std::size_t longest = 0;
  for (const engine::Asset<Data>& asset : assets) {
    if (!asset) continue;
    for (const auto category : ValuesInOrder<typename Side<Data>::Category>()) {
      const std::vector<CollectibleDataBase>& list = *asset->GetCollectibleList(category);
      longest = std::max(longest, list.size());
      for (const CollectibleDataBase& entry : list) entry.ID();
    }
  }
  return longest;
}

}  // namespace

CollectibleManager* CollectibleManager::Instance(const engine::World& world) {
  return world.GetService<CollectibleManager>();
}

void CollectibleManager::Awake() {
  GetWorld().SetService<CollectibleManager>(this);
  // A filtered list is never longer than the list it came from, so with the longest one as
  // capacity the lookups need not grow these vectors.
  const std::size_t longest = std::max(WarmIds(GirlCollectibleData), WarmIds(ManCollectibleData));
  _candidates.reserve(longest);
  _hairs.reserve(longest);
  // Fits the longest log line: a prefix of 17 characters and up to 11 for a 32-bit int make 28.
  _line.reserve(32);
}

void CollectibleManager::OnDestroy() {
  // If another catalogue has registered since, it holds the service now and must keep it.
  if (Instance(GetWorld()) == this) GetWorld().SetService<CollectibleManager>(nullptr);
}

CollectibleTheme CollectibleManager::ConvertToCollectibleTheme(GameTheme theme) {
  switch (theme) {
    case GameTheme::Classic:
      return CollectibleTheme::Classic;
    case GameTheme::Rustic:
      return CollectibleTheme::Rustic;
    case GameTheme::Beach:
      return CollectibleTheme::Beach;
    case GameTheme::ComicBook:
      return CollectibleTheme::ComicBook;
    case GameTheme::Christmas:
      return CollectibleTheme::Christmas;
    case GameTheme::Colorful:
      // Colorful2 has no game theme of its own, so CurrentTheme and GetRandomTheme never lead to
      // it; it comes from the ManagerType overload.
      return CollectibleTheme::Colorful1;
  }
  return CollectibleTheme::Classic;
}

CollectibleTheme CollectibleManager::ConvertToCollectibleTheme(ManagerType type) {
  switch (type) {
    case ManagerType::Runner:
      return CollectibleTheme::Colorful1;
    case ManagerType::Waiter:
      return CollectibleTheme::Colorful2;
  }
  return CollectibleTheme::Beach;
}

CollectibleTheme CollectibleManager::CurrentTheme() {
  const GameManager* game = GameManager::Instance();
  return game ? ConvertToCollectibleTheme(game->gameTheme) : CollectibleTheme::Classic;
}

GameTheme CollectibleManager::GetRandomTheme() {
  const GameManager* game = GameManager::Instance();
  const GameTheme current = game ? game->gameTheme : GameTheme::Classic;
  // Drawing again keeps the odds of the other themes equal; stepping on to the next index instead
  // would double that neighbour's chance. The loop needs at least two described themes to end.
  for (;;) {
    const int index = engine::Random::Range(0, static_cast<int>(kGameThemes.size()));
    const GameTheme drawn = kGameThemes[static_cast<std::size_t>(index)];
    if (drawn != current) return drawn;
  }
}

void CollectibleManager::GetGirlThemeCollectibles(CollectibleTheme theme, GirlCategory category,
                                                  int starCount, bool needMatchStartCount,
                                                  Entries& out) const {
  ThemeCollectibles(GirlCollectibleData, theme, category, starCount, needMatchStartCount, out);
}

void CollectibleManager::GetManThemeCollectibles(CollectibleTheme theme, ManCategory category, int starCount,
                                                 bool needMatchStartCount, Entries& out) const {
  ThemeCollectibles(ManCollectibleData, theme, category, starCount, needMatchStartCount, out);
}

int CollectibleManager::GetGirlID(GirlCategory category, int starCount) {
  return ChooseId(GirlCollectibleData, category, starCount, _candidates);
}

int CollectibleManager::GetManID(ManCategory category, int starCount) {
  return ChooseId(ManCollectibleData, category, starCount, _candidates);
}

std::vector<int> CollectibleManager::GetGirlStartCollectibles() const {
  return StartIds(GirlCollectibleData, CurrentTheme());
}

std::vector<int> CollectibleManager::GetMenStartCollectibles() const {
  return StartIds(ManCollectibleData, CurrentTheme());
}

std::vector<int> CollectibleManager::GetGirlStartCollectibles(ManagerType type) const {
  return StartIds(GirlCollectibleData, ConvertToCollectibleTheme(type));
}

std::vector<int> CollectibleManager::GetMenStartCollectibles(ManagerType type) const {
  return StartIds(ManCollectibleData, ConvertToCollectibleTheme(type));
}

CollectibleTheme CollectibleManager::GetGirlHairTheme(const std::vector<int>& collectedItems) {
  return HairTheme(GirlCollectibleData, collectedItems, _candidates);
}

CollectibleTheme CollectibleManager::GetMenHairTheme(const std::vector<int>& collectedItems) {
  return HairTheme(ManCollectibleData, collectedItems, _candidates);
}

int CollectibleManager::GetGirlHairVariant(const std::vector<int>& collectedItems) {
  // The theme search works in _candidates and is finished before _hairs is filled for
  // PickHairVariant. With no hair worn the search gives the current theme, and PickHairVariant
  // then finds no match in its list.
  GetGirlThemeCollectibles(GetGirlHairTheme(collectedItems), GirlCategory::Hair, 3, true, _hairs);
  return PickHairVariant(collectedItems);
}

int CollectibleManager::GetMenHairVariant(const std::vector<int>& collectedItems) {
  GetManThemeCollectibles(GetMenHairTheme(collectedItems), ManCategory::Hair, 3, true, _hairs);
  return PickHairVariant(collectedItems);
}

void CollectibleManager::LogId(std::string_view prefix, int id) {
  // Built in a kept buffer: the lines are written in the frame a hair colour changer is crossed.
  char digits[16];
  // to_chars writes no terminating zero, so the returned pointer is what marks the end of the
  // number.
  const auto end = std::to_chars(digits, digits + sizeof digits, id).ptr;
  _line.assign(prefix);
  _line.append(digits, end);
  Log::Info(_line);
}

// The caller must have just filled _hairs, and this call uses it up: the worn hair is erased so
// that the draw cannot return it. With hairs 11, 12 and 13 and 12 worn, 11 and 13 remain and index
// 0 or 1 picks between them. The first collected item found in the list decides; later ones are
// not looked at.
int CollectibleManager::PickHairVariant(const std::vector<int>& collectedItems) {
  for (const int id : collectedItems) LogId("collectted items ", id);
  for (const CollectibleDataBase* hair : _hairs) LogId("collectibles ", hair->ID());
  for (const int id : collectedItems) {
    const auto worn = std::find_if(_hairs.begin(), _hairs.end(),
                                   [id](const CollectibleDataBase* e) { return e->ID() == id; });
    if (worn == _hairs.end()) continue;
    _hairs.erase(worn);
    if (_hairs.empty()) {
      Log::Error("CollectibleManager has no other three-star hair beside " + std::to_string(id));
      return -1;
    }
    return IdOfRandom(_hairs);
  }
  return kNoHairVariant;
}

}  // namespace vowline::game
