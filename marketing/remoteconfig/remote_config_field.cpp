/*
 * Reads, converts, checks and writes static fields through untyped addresses, so that remote
 * configuration text can land in ordinary variables. From settles a field's kind once; that kind
 * then picks the type of each cast and each std::get, so a value given to Assign or Refusal must
 * be of the field's own kind. Incoming text goes through Convert, then Refusal, then Assign, and
 * the caller keeps that order because these methods do not call each other. Current, DefaultValue
 * and TextOf serve the way out, from the field to a default or a text.
 */
#include "marketing/remoteconfig/remote_config_field.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <typeindex>
#include <utility>

#include "marketing/core/remote_value_rules.h"
#include "marketing/core/sdk_log.h"
#include "marketing/core/sdk_text.h"
#include "platform/engine/reflection.h"

namespace vowline::marketing {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Removes white space inside the text too, so a float written "1 000" reads as 1000.
std::string WithoutSpace(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (!IsSpace(c)) out.push_back(c);
  }
  return out;
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The whole of `text` as a number of type N: an optional minus sign and the number, nothing else.
template <typename N>
std::optional<N> ReadNumber(std::string_view text, std::string_view what, std::string& failure) {
  N value{};
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars accepts no leading white space or plus sign and ignores the locale, so the decimal
  // separator is a point. It stops without an error at the first character that does not fit:
  // "12a" yields 12, and only the comparison of stop with end refuses it.
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (!text.empty() && error == std::errc() && stop == end) return value;
  failure = Quoted(text) +
            (error == std::errc::result_out_of_range ? " is out of the range of " : " is not ") +
            std::string(what);
  return std::nullopt;
}

std::optional<std::int64_t> ReadLong(std::string_view text, std::string& failure) {
  return ReadNumber<std::int64_t>(text, "a 64-bit integer", failure);
}

// Empty pieces are kept, so n separators give n + 1 pieces and an empty text gives one empty
// piece.
std::vector<std::string_view> Pieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t stop = text.find(ArraySeperatorChar, start);
    pieces.push_back(
        text.substr(start, stop == std::string_view::npos ? std::string_view::npos : stop - start));
    if (stop == std::string_view::npos) return pieces;
    start = stop + 1;
  }
}

// Writes the form ParseArrayData reads: entries parted by the same separator, booleans as 1 and 0.
// Text entries are trimmed here just as they are on reading.
template <typename T>
std::string Joined(const std::vector<T>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text.push_back(ArraySeperatorChar);
    // Indexing a vector<bool> yields a proxy and not a bool, so the branch tests T instead of the
    // type of values[i].
    if constexpr (std::is_same_v<T, bool>) {
      text += values[i] ? "1" : "0";
    } else if constexpr (std::is_same_v<T, std::string>) {
      text += Trimmed(values[i]);
    } else {
      text += NumberText(values[i]);
    }
  }
  return text;
}

std::optional<RemoteValueKind> KindOf(const engine::StaticField& field) {
  const std::type_index type = field.type;
  if (type == typeid(int)) return RemoteValueKind::Integer;
  if (type == typeid(float)) return RemoteValueKind::Float;
  if (type == typeid(std::string)) return RemoteValueKind::Text;
  if (type == typeid(bool)) return RemoteValueKind::Boolean;
  if (type == typeid(std::vector<bool>)) return RemoteValueKind::BooleanArray;
  if (type == typeid(std::vector<int>)) return RemoteValueKind::IntegerArray;
  if (type == typeid(std::vector<float>)) return RemoteValueKind::FloatArray;
  if (type == typeid(std::vector<std::string>)) return RemoteValueKind::TextArray;
  // What is left and reads as a name or a number is an enumeration.
  const engine::Json form = field.write();
  // A field of any other form gets no kind; From then returns none and GetPublicStaticFields
  // leaves the field out.
  if (form.is_string() || form.is_number_integer()) return RemoteValueKind::Enumeration;
  return std::nullopt;
}

struct TextVisitor {
  std::string operator()(std::int64_t v) const { return NumberText(v); }
  std::string operator()(float v) const { return NumberText(v); }
  std::string operator()(const std::string& v) const { return v; }
  std::string operator()(bool v) const { return v ? "1" : "0"; }
  std::string operator()(const engine::Json& v) const {
    // A name is taken as it is, because dump would put quotes around it; a number is dumped as its
    // digits.
    return v.is_string() ? v.get<std::string>() : v.dump();
  }
  template <typename T>
  std::string operator()(const std::vector<T>& v) const {
    return Joined(v);
  }
};

// ReadNumber accepts "inf" and "nan" as floats; the finite test refuses them even under a rule
// with infinite bounds.
bool InRange(double value, const RemoteValueRule& rule) {
  return std::isfinite(value) && value >= rule.min && value <= rule.max;
}

}  // namespace

std::optional<RemoteConfigField> RemoteConfigField::From(const engine::StaticClassInfo& owner,
                                                         const engine::StaticField& field) {
  const std::optional<RemoteValueKind> kind = KindOf(field);
  if (!kind) return std::nullopt;
  const RemoteValueRules* rules = owner.Facet<RemoteValueRules>();
  return RemoteConfigField(field, owner.name, *kind, rules ? rules->Find(field.name) : nullptr);
}

const std::string& RemoteConfigField::Key() const { return _field->name; }

RemoteValue RemoteConfigField::Current() const {
  void* at = _field->address;
  switch (_kind) {
    case RemoteValueKind::Integer:
      // Widened because Integer values travel as std::int64_t: the std::get calls in Assign,
      // DefaultValue and Refusal ask for that alternative and would throw on any other.
      return std::int64_t{*static_cast<int*>(at)};
    case RemoteValueKind::Float:
      return *static_cast<float*>(at);
    case RemoteValueKind::Text:
      return *static_cast<std::string*>(at);
    case RemoteValueKind::Boolean:
      return *static_cast<bool*>(at);
    case RemoteValueKind::BooleanArray:
      return *static_cast<std::vector<bool>*>(at);
    case RemoteValueKind::IntegerArray:
      return *static_cast<std::vector<int>*>(at);
    case RemoteValueKind::FloatArray:
      return *static_cast<std::vector<float>*>(at);
    case RemoteValueKind::TextArray:
      return *static_cast<std::vector<std::string>*>(at);
    case RemoteValueKind::Enumeration:
      break;
  }
  return _field->write();
}

// A value of another kind makes std::get throw before the field is touched. No rule is consulted
// here, so Refusal has to be asked first.
void RemoteConfigField::Assign(const RemoteValue& value) const {
  void* at = _field->address;
  switch (_kind) {
    case RemoteValueKind::Integer:
      // Only ever reached with a value its rule kept inside 32 bits.
      *static_cast<int*>(at) = static_cast<int>(std::get<std::int64_t>(value));
      return;
    case RemoteValueKind::Float:
      *static_cast<float*>(at) = std::get<float>(value);
      return;
    case RemoteValueKind::Text:
      *static_cast<std::string*>(at) = std::get<std::string>(value);
      return;
    case RemoteValueKind::Boolean:
      *static_cast<bool*>(at) = std::get<bool>(value);
      return;
    case RemoteValueKind::BooleanArray:
      *static_cast<std::vector<bool>*>(at) = std::get<std::vector<bool>>(value);
      return;
    case RemoteValueKind::IntegerArray:
      *static_cast<std::vector<int>*>(at) = std::get<std::vector<int>>(value);
      return;
    case RemoteValueKind::FloatArray:
      *static_cast<std::vector<float>*>(at) = std::get<std::vector<float>>(value);
      return;
    case RemoteValueKind::TextArray:
      *static_cast<std::vector<std::string>*>(at) = std::get<std::vector<std::string>>(value);
      return;
    case RemoteValueKind::Enumeration: {
      // A value that came from Convert has already been read by this field once, so the message is
      // dropped.
      std::string problem;
      _field->read(std::get<engine::Json>(value), problem);
      return;
    }
  }
}

RemoteDefaultValue RemoteConfigField::DefaultValue() const {
  const RemoteValue value = Current();
  switch (_kind) {
    case RemoteValueKind::Integer:
      return std::get<std::int64_t>(value);
    case RemoteValueKind::Boolean:
      // Sent as a number because Convert reads a boolean back from 1 or 0.
      return std::int64_t{std::get<bool>(value) ? 1 : 0};
    case RemoteValueKind::Enumeration: {
      const engine::Json& form = std::get<engine::Json>(value);
      if (form.is_number_integer()) return form.get<std::int64_t>();
      return form.get<std::string>();
    }
    default:
      return TextOf(value);
  }
}

std::optional<RemoteValue> RemoteConfigField::Convert(std::string_view text, std::string& failure) const {
  switch (_kind) {
    case RemoteValueKind::Integer:
      // White space is not removed here as it is for floats, so " 5" is refused. The number is
      // read as 64 bits: 3000000000 converts, and holding it to the rule's range is left to
      // Refusal.
      if (const auto number = ReadLong(text, failure)) return *number;
      return std::nullopt;
    case RemoteValueKind::Boolean:
      // Only 1 is true; 0, 2 and -1 all give false, and a word such as "true" is refused because
      // it is no number.
      if (const auto number = ReadLong(text, failure)) return *number == 1;
      return std::nullopt;
    case RemoteValueKind::Float:
      if (const auto number = ReadNumber<float>(WithoutSpace(text), "a float", failure)) return *number;
      return std::nullopt;
    case RemoteValueKind::Text:
      return std::string(text);
    case RemoteValueKind::Enumeration: {
      // Text that is not a number is tried as a name, so this first failure is no error and its
      // message is thrown away.
      std::string ignored;
      const auto number = ReadLong(text, ignored);
      const engine::Json form = number ? engine::Json(*number) : engine::Json(std::string(text));
      // Tried on the field itself and undone: the enumeration's codec knows its names.
      const engine::Json before = _field->write();
      // From this read until the one that restores it, the live field holds the candidate value,
      // so no other thread may use the field during Convert.
      if (!_field->read(form, failure)) return std::nullopt;
      std::string problem;
      _field->read(before, problem);
      return form;
    }
    default:
      return ParseArrayData(*this, text, failure);
  }
}

// An empty result means the value is accepted; anything else is the reason for refusing it. A
// field without a rule refuses every value, so a new tunable field needs a rule before remote
// values can pass.
std::string RemoteConfigField::Refusal(const RemoteValue& value) const {
  if (!_rule) return "the key has no rule";
  const RemoteValueRule& rule = *_rule;
  const auto refused = [&] { return "must be " + rule.description; };
  switch (_kind) {
    case RemoteValueKind::Integer: {
      const std::int64_t number = std::get<std::int64_t>(value);
      if (number < rule.min || number > rule.max) return refused();
      return {};
    }
    case RemoteValueKind::Float:
      return InRange(std::get<float>(value), rule) ? std::string() : refused();
    case RemoteValueKind::Text:
      // The predicate is optional, and a rule without one accepts every text.
      return !rule.text || rule.text(std::get<std::string>(value)) ? std::string() : refused();
    case RemoteValueKind::FloatArray: {
      const auto& entries = std::get<std::vector<float>>(value);
      // Without a length in the rule any number of entries passes, including none, which is what
      // an empty text converts to.
      if (rule.length && entries.size() != *rule.length) return refused();
      for (const float entry : entries) {
        if (!InRange(entry, rule)) return refused();
      }
      return {};
    }
    case RemoteValueKind::IntegerArray: {
      const auto& entries = std::get<std::vector<int>>(value);
      if (rule.length && entries.size() != *rule.length) return refused();
      for (const int entry : entries) {
        if (entry < rule.min || entry > rule.max) return refused();
      }
      return {};
    }
    case RemoteValueKind::TextArray: {
      const auto& entries = std::get<std::vector<std::string>>(value);
      if (rule.length && entries.size() != *rule.length) return refused();
      for (const std::string& entry : entries) {
        if (rule.text && !rule.text(entry)) return refused();
      }
      return {};
    }
    case RemoteValueKind::BooleanArray:
      if (rule.length && std::get<std::vector<bool>>(value).size() != *rule.length) return refused();
      return {};
    // Neither kind is held to a range: a boolean has just two values, and Convert has already
    // tried an enumeration's value on the field. The rule must still exist to get this far.
    case RemoteValueKind::Boolean:
    case RemoteValueKind::Enumeration:
      return {};
  }
  return {};
}

std::string RemoteConfigField::TextOf(const RemoteValue& value) { return std::visit(TextVisitor{}, value); }

std::vector<const engine::StaticClassInfo*> GetStaticTypesWithAttribute(std::string_view attribute) {
  return engine::ReflectionRegistry::StaticClassesWith(attribute);
}

std::vector<RemoteConfigField> GetPublicStaticFields(
    const std::vector<const engine::StaticClassInfo*>& classes) {
  std::vector<RemoteConfigField> fields;
  for (const engine::StaticClassInfo* owner : classes) {
    for (const engine::StaticField& field : owner->fields) {
      if (auto remote = RemoteConfigField::From(*owner, field)) fields.push_back(std::move(*remote));
    }
  }
  return fields;
}

std::map<std::string, RemoteDefaultValue, std::less<>> GetDefaultValuesDictionary(
    const std::vector<RemoteConfigField>& fields) {
  std::map<std::string, RemoteDefaultValue, std::less<>> defaults;
  for (const RemoteConfigField& field : fields) {
    // Keys carry no class name, so fields of the same name in two classes collide. The first one
    // met keeps its default, which makes the order of classes and fields matter.
    if (defaults.contains(field.Key())) {
      SDKLog::Error("Remote config has duplicate field named -> " + field.Key());
      continue;
    }
    defaults.emplace(field.Key(), field.DefaultValue());
  }
  return defaults;
}

std::string GetArrayDefaultData(const RemoteConfigField& field) {
  return field.IsArray() ? RemoteConfigField::TextOf(field.Current()) : std::string();
}

std::optional<RemoteValue> ParseArrayData(const RemoteConfigField& field, std::string_view text,
                                          std::string& failure) {
  // The element type cannot be deduced from the arguments, hence the explicit read.operator()<T>
  // calls below. One bad piece rejects the whole array, so a partly read list is never returned.
  const auto read = [&]<typename T>(auto&& element) -> std::optional<RemoteValue> {
    std::vector<T> values;
    // Handled before Pieces, whose single empty piece would be refused as a number or become one
    // empty text entry.
    if (text.empty()) return values;
    for (const std::string_view piece : Pieces(text)) {
      std::optional<T> value = element(piece);
      if (!value) return std::nullopt;
      values.push_back(std::move(*value));
    }
    return values;
  };
  switch (field.Kind()) {
    case RemoteValueKind::IntegerArray:
      return read.operator()<int>([&](std::string_view piece) {
        // Entries are read as 32 bits, unlike a single Integer field: 3000000000 fails here as out
        // of range, before any rule sees it.
        return ReadNumber<int>(WithoutSpace(piece), "a 32-bit integer", failure);
      });
    case RemoteValueKind::FloatArray:
      return read.operator()<float>(
          [&](std::string_view piece) { return ReadNumber<float>(WithoutSpace(piece), "a float", failure); });
    case RemoteValueKind::BooleanArray:
      return read.operator()<bool>([&](std::string_view piece) -> std::optional<bool> {
        const auto number = ReadNumber<int>(WithoutSpace(piece), "a 32-bit integer", failure);
        if (!number) return std::nullopt;
        return *number == 1;
      });
    case RemoteValueKind::TextArray:
      // This reader never fails: two separators in a row simply give an empty entry, and it is up
      // to the rule to refuse that.
      return read.operator()<std::string>(
          [](std::string_view piece) -> std::optional<std::string> { return Trimmed(piece); });
    default:
      failure = "the field holds no array";
      return std::nullopt;
  }
}

}  // namespace vowline::marketing
