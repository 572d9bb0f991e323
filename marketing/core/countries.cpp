#include "marketing/core/countries.h"

namespace vowline::marketing {

std::optional<Countries> CountryFromCode(std::string_view code) {
  if (code.empty()) return std::nullopt;
  for (std::size_t i = 1; i < kCountryCodes.size(); ++i) {
    if (kCountryCodes[i] == code) return static_cast<Countries>(i);
  }
  return std::nullopt;
}

}  // namespace vowline::marketing

namespace vowline::engine {

bool FieldCodec<marketing::Countries>::Read(const Json& j, marketing::Countries& v, FieldContext&,
                                            std::string& problem) {
  if (!j.is_string()) {
    problem = std::string("expected a country code, found ") + std::string(JsonTypeName(j));
    return false;
  }
  const auto& code = j.get_ref<const std::string&>();
  if (const auto country = marketing::CountryFromCode(code)) {
    v = *country;
    return true;
  }
  problem = "unknown country code \"" + code + "\"";
  return false;
}

}  // namespace vowline::engine
