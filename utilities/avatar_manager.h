#pragma once
// Avatar pictures for fake opponents, handed out from the data asset "AvatarDatabase":
//
//   { "avatarSprites": ["@Textures/Avatars/Avatar01", "@Textures/Avatars/Avatar02", ...] }
//
// A plain object: whoever starts the program keeps one and calls LoadAvatarDatabase() before the
// first scene loads; tests make their own (or hand it a database with SetAvatarDatabase). Without a
// database every operation behaves as with an empty one: no pictures, and the same error lines.
// Random picks go through engine::Random, so a seeded run repeats.

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/render/texture.h"
#include "platform/engine/render/texture_asset.h"

namespace vowline::utilities {

struct AvatarDatabase {
  // A picture that failed to load keeps its slot as none, so indices still match the asset.
  std::vector<std::shared_ptr<const engine::Texture>> avatarSprites;
};
BOOST_DESCRIBE_STRUCT(AvatarDatabase, (), (avatarSprites))

class AvatarManager {
 public:
  static constexpr std::string_view AvatarDatabaseFileName = "AvatarDatabase";

  // Loads the asset; false when it is missing (a warning) or damaged (the loader's lines), and the
  // manager then has no database.
  bool LoadAvatarDatabase();
  void SetAvatarDatabase(std::shared_ptr<const AvatarDatabase> database) {
    _avatarDatabase = std::move(database);
  }
  const std::shared_ptr<const AvatarDatabase>& GetAvatarDatabase() const { return _avatarDatabase; }

  // Each picture with the same chance; none, with an error line, when there are no pictures.
  std::shared_ptr<const engine::Texture> GetRandomAvatarSprite() const;
  int GetAvatarSpriteCount() const;
  // None, with an error line, outside 0 ... count - 1.
  std::shared_ptr<const engine::Texture> GetAvatarSprite(int index) const;

 private:
  std::shared_ptr<const AvatarDatabase> _avatarDatabase;
};

}  // namespace vowline::utilities
