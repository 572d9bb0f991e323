#include "utilities/save_definition.h"

namespace vowline::utilities {

std::vector<SaveDefinitionClass> SaveDefinitionClasses() {
  std::vector<SaveDefinitionClass> classes;
  for (const engine::StaticClassInfo* info :
       engine::ReflectionRegistry::StaticClassesWith(kSaveDefinitionClassAttribute)) {
    // A class given the attribute by hand, without registering through here, has no accessors to
    // save it with.
    if (const SaveClassAccess* access = info->Facet<SaveClassAccess>())
      classes.push_back({info->type, access});
  }
  return classes;
}

}  // namespace vowline::utilities
