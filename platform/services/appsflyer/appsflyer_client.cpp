/*
 * Recasts the top-level members of a callback's JSON text as variant values, testing for the
 * narrower JSON types first.
 */
#include "platform/services/appsflyer/appsflyer_client.h"

#include <nlohmann/json.hpp>

namespace vowline::services::appsflyer {

AppsflyerDictionary AppsflyerClient::CallbackStringToDictionary(std::string_view text) {
  AppsflyerDictionary dictionary;
  // With exceptions off, malformed text gives a discarded value, which is no object and so yields
  // an empty dictionary.
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_object()) return dictionary;
  for (const auto& [key, value] : parsed.items()) {
    AppsflyerValue& entry = dictionary[key];
    if (value.is_null()) {
      entry = nullptr;
    } else if (value.is_boolean()) {
      entry = value.get<bool>();
    } else if (value.is_number_integer()) {
      // Tested before is_number, which also accepts integers: 3 stays an int64, 3.0 becomes a
      // double.
      entry = value.get<std::int64_t>();
    } else if (value.is_number()) {
      entry = value.get<double>();
    } else if (value.is_string()) {
      entry = value.get<std::string>();
    } else {
      entry = value.dump();
    }
  }
  return dictionary;
}

}  // namespace vowline::services::appsflyer
