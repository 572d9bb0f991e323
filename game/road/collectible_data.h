#pragma once
// The collectible catalogue's data: per visual theme, one girl and one man data asset, each holding a
// list of entries per clothing category. An entry names a collectible template (whose root component
// carries the item identifier) and the stars the item is worth. Data assets are JSON read through
// the reflection codecs:
//
//   { "theme": "Classic",
//     "HairList": [ { "collectible": "@Collectibles/Girl/ClassicHairBlonde", "starCount": 3 } ] }

#include <cstdint>
#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/resources.h"
#include "platform/engine/template.h"

namespace vowline::game {

struct CollectibleDataBase {
  enum class CollectibleTheme : std::int32_t {
    ComicBook = 0,
    Christmas = 1,
    Colorful1 = 2,
    Colorful2 = 3,
    Beach = 4,
    Rustic = 5,
    Classic = 6
  };
  BOOST_DESCRIBE_NESTED_ENUM(CollectibleTheme, ComicBook, Christmas, Colorful1, Colorful2, Beach, Rustic,
                             Classic)
  enum class ColorOption : std::int32_t { Blonde = 0, Brown = 1, Orange = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(ColorOption, Blonde, Brown, Orange)

  bool hasColorOption = false;
  ColorOption color = ColorOption::Blonde;
  engine::Asset<engine::Template> collectible;
  int starCount = 3;

  // The `_id` of the collectible component at the template's root (a root that only names another
  // template is followed); -1 when there is no template, no such component or no identifier. Read
  // from the template once: the catalogue asks for it every time it hands out an item.
  int ID() const;
  void Copy(const CollectibleDataBase& item);

  BOOST_DESCRIBE_CLASS(CollectibleDataBase, (), (hasColorOption, color, collectible, starCount), (), ())

 private:
  static constexpr int kIdNotRead = -2;
  mutable int _cachedId = kIdNotRead;
};

using CollectibleTheme = CollectibleDataBase::CollectibleTheme;

struct GirlCollectibleData {
  enum class GirlCollectibleType : std::int32_t {
    Accessories = 0,
    Bouquet = 1,
    Dress = 2,
    Hair = 3,
    Hat = 4,
    Pants = 5,
    Shirt = 6,
    Shoes = 7,
    Veil = 8
  };
  BOOST_DESCRIBE_NESTED_ENUM(GirlCollectibleType, Accessories, Bouquet, Dress, Hair, Hat, Pants, Shirt, Shoes,
                             Veil)

  CollectibleTheme theme = CollectibleTheme::ComicBook;
  std::vector<CollectibleDataBase> AccessoriesList;
  std::vector<CollectibleDataBase> BouquetList;
  std::vector<CollectibleDataBase> DressList;
  std::vector<CollectibleDataBase> HairList;
  std::vector<CollectibleDataBase> HatList;
  std::vector<CollectibleDataBase> PantsList;
  std::vector<CollectibleDataBase> ShirtList;
  std::vector<CollectibleDataBase> ShoesList;
  std::vector<CollectibleDataBase> VeilList;

  // The list of a category; null for a value outside the enumeration.
  const std::vector<CollectibleDataBase>* GetCollectibleList(GirlCollectibleType category) const;

  BOOST_DESCRIBE_CLASS(GirlCollectibleData, (),
                       (theme, AccessoriesList, BouquetList, DressList, HairList, HatList, PantsList,
                        ShirtList, ShoesList, VeilList),
                       (), ())
};

struct ManCollectibleData {
  enum class ManCollectibleType : std::int32_t {
    Accessories = 0,
    Hair = 1,
    Hat = 2,
    Jacket = 3,
    Pants = 4,
    Shirt = 5,
    Shoes = 6
  };
  BOOST_DESCRIBE_NESTED_ENUM(ManCollectibleType, Accessories, Hair, Hat, Jacket, Pants, Shirt, Shoes)

  CollectibleTheme theme = CollectibleTheme::ComicBook;
  std::vector<CollectibleDataBase> AccessoriesList;
  std::vector<CollectibleDataBase> HairList;
  std::vector<CollectibleDataBase> HatList;
  std::vector<CollectibleDataBase> JacketList;
  std::vector<CollectibleDataBase> PantsList;
  std::vector<CollectibleDataBase> ShirtList;
  std::vector<CollectibleDataBase> ShoesList;

  // The list of a category; null for a value outside the enumeration.
  const std::vector<CollectibleDataBase>* GetCollectibleList(ManCollectibleType category) const;

  BOOST_DESCRIBE_CLASS(ManCollectibleData, (),
                       (theme, AccessoriesList, HairList, HatList, JacketList, PantsList, ShirtList,
                        ShoesList),
                       (), ())
};

}  // namespace vowline::game
