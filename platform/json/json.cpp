/*
 * Answers questions about a parsed tree through nodes that hold only a pointer into it. Parse and
 * the Make functions put a tree on the heap and hand it to a document; Root gives the first node,
 * and Member, Members and Values lead from there to further nodes or ranges that point into the
 * same tree. Each query checks for a null pointer and the stored type before reaching for the
 * content, which lets lookups be chained through absent members.
 */
#include "platform/json/json.h"

#include <charconv>
#include <system_error>
#include <utility>

namespace vowline::json {
namespace {

using Tree = nlohmann::ordered_json;

template <typename T>
std::string NumberText(T number) {
  // Shortest text that reads back as the same number; digits and a dot, never the device language.
  char buffer[32];
  // The shortest form of a double takes at most 24 characters, so 32 bytes are enough. No
  // terminator is written, hence the string is built from the two pointers.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
  if (ec != std::errc{}) return {};
  return std::string(buffer, end);
}

}  // namespace

JsonKind JsonNode::Kind() const {
  if (_value == nullptr) return JsonKind::None;
  switch (_value->type()) {
    case Tree::value_t::object:
      return JsonKind::Object;
    case Tree::value_t::array:
      return JsonKind::Array;
    case Tree::value_t::string:
      return JsonKind::String;
    case Tree::value_t::number_integer:
    case Tree::value_t::number_unsigned:
    case Tree::value_t::number_float:
      return JsonKind::Number;
    case Tree::value_t::boolean:
      return JsonKind::Boolean;
    // JSON null lands here too, so a null value and an absent member both report None.
    default:
      return JsonKind::None;
  }
}

std::string JsonNode::Value() const {
  if (_value == nullptr) return {};
  switch (_value->type()) {
    case Tree::value_t::string:
      return _value->get_ref<const Tree::string_t&>();
    case Tree::value_t::number_integer:
      return NumberText(_value->get<Tree::number_integer_t>());
    case Tree::value_t::number_unsigned:
      return NumberText(_value->get<Tree::number_unsigned_t>());
    case Tree::value_t::number_float:
      return NumberText(_value->get<Tree::number_float_t>());
    case Tree::value_t::boolean:
      return _value->get<bool>() ? "true" : "false";
    default:
      return {};
  }
}

std::size_t JsonNode::Count() const {
  if (_value == nullptr || !(_value->is_object() || _value->is_array())) return 0;
  return _value->size();
}

JsonNode JsonNode::Member(std::string_view key) const {
  if (_value == nullptr || !_value->is_object()) return {};
  // A linear search that compares names exactly, case included; its cost grows with the number of
  // members.
  for (const auto& [name, value] : _value->get_ref<const Tree::object_t&>()) {
    if (name == key) return JsonNode(&value);
  }
  return {};
}

JsonMemberRange JsonNode::Members() const {
  if (_value == nullptr || !_value->is_object()) return {nullptr, nullptr};
  const auto& members = _value->get_ref<const Tree::object_t&>();
  // An ordered object keeps its members in a vector, which is why a pair of plain pointers can
  // serve as the range.
  return {members.data(), members.data() + members.size()};
}

JsonValueRange JsonNode::Values() const {
  if (_value == nullptr || !_value->is_array()) return {nullptr, nullptr};
  const auto& values = _value->get_ref<const Tree::array_t&>();
  return {values.data(), values.data() + values.size()};
}

bool JsonNode::AsBool() const { return _value != nullptr && _value->is_boolean() && _value->get<bool>(); }

double JsonNode::AsDouble() const {
  if (_value == nullptr) return 0.0;
  // Integers are converted as well; beyond 2^53 the result may be rounded.
  if (_value->is_number()) return _value->get<double>();
  if (!_value->is_string()) return 0.0;
  const auto& text = _value->get_ref<const Tree::string_t&>();
  double number = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, number);
  // The whole text must be used up: "2.5" gives 2.5, while "2.5x" stops early and gives 0. Empty
  // text, a leading space or a number out of range also gives 0.
  return ec == std::errc{} && stop == end ? number : 0.0;
}

std::optional<JsonDocument> JsonDocument::Parse(std::string_view text, std::string& error) {
  try {
    auto root = std::make_unique<Tree>(Tree::parse(text.data(), text.data() + text.size()));
    error.clear();
    return JsonDocument(std::move(root));
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

// Always stored as floating point, even for a whole value: 3.0 is kept as a float and still reads
// back through Value() as "3".
JsonDocument JsonDocument::MakeNumber(double value) { return JsonDocument(std::make_unique<Tree>(value)); }

JsonDocument JsonDocument::MakeString(std::string_view text) {
  return JsonDocument(std::make_unique<Tree>(std::string(text)));
}

}  // namespace vowline::json
