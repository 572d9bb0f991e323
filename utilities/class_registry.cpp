/*
 * Holds the type-erased half of a name-to-constructor table, searched linearly. Registration runs
 * through Register, then AddBase and AddFactory on the entry it returns; creation runs through
 * Find, then FindFactory. The templates in the header reduce types to type_index values and bit
 * masks, so the matching here needs no knowledge of the classes themselves.
 */
#include "utilities/class_registry.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace vowline::utilities {

ClassRegistry::Entry* ClassRegistry::Register(std::string fullName, std::type_index type) {
  for (Entry& entry : _entries) {
    if (entry.name != fullName) continue;
    if (entry.type == type) return &entry;
    engine::Log::Error("Class registry: \"" + fullName + "\" is already registered for another class");
    return nullptr;
  }
  _entries.push_back(Entry{std::move(fullName), type, {}, {}});
  // Points into the vector, so it holds only until the next new entry, which may move the storage.
  return &_entries.back();
}

void ClassRegistry::AddBase(Entry& entry, std::type_index base) {
  if (std::find(entry.bases.begin(), entry.bases.end(), base) == entry.bases.end())
    entry.bases.push_back(base);
}

// The later registration wins for the same base and signature. Signatures ignore references and
// const, so constructors taking int& and const int& share one slot, and mutableArgs is replaced
// along with the creator.
void ClassRegistry::AddFactory(Entry& entry, Factory factory) {
  for (Factory& existing : entry.factories) {
    if (existing.base == factory.base && existing.signature == factory.signature) {
      existing = std::move(factory);
      return;
    }
  }
  entry.factories.push_back(std::move(factory));
}

const ClassRegistry::Entry* ClassRegistry::Find(std::string_view fullName) const {
  if (fullName.empty()) return nullptr;
  for (const Entry& entry : _entries) {
    if (entry.name == fullName) return &entry;
  }
  return nullptr;
}

const ClassRegistry::Factory* ClassRegistry::FindFactory(const Entry& entry, std::type_index base,
                                                         std::type_index signature, std::uint32_t constArgs) {
  if (std::find(entry.bases.begin(), entry.bases.end(), base) == entry.bases.end()) {
    engine::Log::Error("Class registry: \"" + entry.name + "\" is not a kind of the class expected here");
    return nullptr;
  }
  for (const Factory& factory : entry.factories) {
    if (factory.base != base || factory.signature != signature) continue;
    // A shared bit marks a const argument meeting a non-const reference: 0b10 & 0b11 is 0b10, so
    // parameter 1 is refused. No later factory can match, as AddFactory keeps one per key.
    if ((factory.mutableArgs & constArgs) != 0) {
      engine::Log::Error("Class registry: \"" + entry.name +
                         "\" takes a changeable reference where a constant argument was given");
      return nullptr;
    }
    return &factory;
  }
  engine::Log::Error("Class registry: \"" + entry.name + "\" has no constructor for the parameters given");
  return nullptr;
}

void ClassRegistry::ReportException(const Entry& entry, const char* what) {
  engine::Log::Exception("Class registry: constructing \"" + entry.name + "\" failed: " + what);
}

std::vector<std::string> ClassRegistry::InheritedClassTypes(std::span<const std::type_index> bases) const {
  std::vector<std::string> names;
  for (const Entry& entry : _entries) {
    for (const std::type_index& base : bases) {
      if (std::find(entry.bases.begin(), entry.bases.end(), base) != entry.bases.end())
        names.push_back(entry.name);
    }
  }
  return names;
}

}  // namespace vowline::utilities
