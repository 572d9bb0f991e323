#pragma once
// The classes the settings may name as platform adapters, and their creation from those names.
// Every adapter module registers its classes here through a Register...Platforms function of its
// own, which the composition root calls with the other type registrations; a manager creates its
// adapter with its offline adapter as the fallback, so an empty or unknown name in the settings
// gives the offline adapter:
//
//   _adPlatform = CreatePlatform<AdPlatformBase>(settings.AdPlatformTypeName, kDummyAdPlatformName,
//                                                host, settings);

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "utilities/class_registry.h"

namespace vowline::marketing {

// The registry the layer creates adapters from.
utilities::ClassRegistry& MarketingPlatforms();

// `name`, else `fallback`; null when neither is registered (or the class is not a `Base`).
template <typename Base, typename... A>
std::unique_ptr<Base> CreatePlatform(std::string_view name, std::string_view fallback, A&&... args) {
  return MarketingPlatforms().CreateInstanceFromTypeName<Base>(name, fallback, std::forward<A>(args)...);
}

// `input` without any whitespace.
std::string RemoveWhitespace(std::string_view input);

}  // namespace vowline::marketing
