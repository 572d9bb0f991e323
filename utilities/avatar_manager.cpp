#include "utilities/avatar_manager.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"

namespace vowline::utilities {

bool AvatarManager::LoadAvatarDatabase() {
  // Looked up first so that a missing asset is the one warning below, not the loader's error too.
  if (!engine::Resources::Resolve(AvatarDatabaseFileName)) {
    _avatarDatabase.reset();
    engine::Log::Warning("The avatar database " + std::string(AvatarDatabaseFileName) + " is missing from " +
                         engine::Resources::ContentRoot().string() + "; players are shown without avatars");
    return false;
  }
  _avatarDatabase = engine::Resources::Load<AvatarDatabase>(AvatarDatabaseFileName);
  return _avatarDatabase != nullptr;
}

int AvatarManager::GetAvatarSpriteCount() const {
  return _avatarDatabase ? static_cast<int>(_avatarDatabase->avatarSprites.size()) : 0;
}

std::shared_ptr<const engine::Texture> AvatarManager::GetRandomAvatarSprite() const {
  const int count = GetAvatarSpriteCount();
  if (count == 0) {
    engine::Log::Error(
        "\"avatarSprites\" is empty. Please add sprite at Assets/Resources/AvatarDatabase.asset.");
    return nullptr;
  }
  return _avatarDatabase->avatarSprites[static_cast<std::size_t>(engine::Random::Range(0, count))];
}

std::shared_ptr<const engine::Texture> AvatarManager::GetAvatarSprite(int index) const {
  if (index < 0 || index >= GetAvatarSpriteCount()) {
    std::string line = "\"";  // appended, not added up: GCC 12 at -O2 misreads the sum as an overflow
    line += std::to_string(index);
    line += "\" is outside the \"avatarSprites\" length.";
    engine::Log::Error(line);
    return nullptr;
  }
  return _avatarDatabase->avatarSprites[static_cast<std::size_t>(index)];
}

}  // namespace vowline::utilities
