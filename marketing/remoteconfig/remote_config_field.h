#pragma once
// One remote value: a public static field of a remote configuration definition class, found
// through the reflection registry. The field's name is its key; what it holds before anything is
// written is its default. Here live the value's text forms both ways and its rule (see
// marketing/core/remote_value_rules.h), so the adapter and the developer's tool read a service text
// exactly alike:
//
//   integer 12 · float 0.5 (shortest invariant text) · boolean 1 or 0 · text as itself ·
//   array: the elements' forms joined by '_' ("0.2_0.15_0.1"), texts trimmed
//
// A service text becomes a value in two steps: Convert reads it as the field's type (a failure is the
// whole field's, an array piece included), then Refusal holds it against the key's rule.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/field_codec.h"

namespace vowline::engine {
struct StaticClassInfo;
struct StaticField;
}  // namespace vowline::engine

namespace vowline::marketing {

struct RemoteValueRule;

inline constexpr char ArraySeperatorChar = '_';

enum class RemoteValueKind {
  Integer,
  Float,
  Text,
  Boolean,
  Enumeration,
  BooleanArray,
  IntegerArray,
  FloatArray,
  TextArray
};

// A value of one of the supported kinds. Integers are held at 64 bits until their rule has passed
// them, so a service value beyond 32 bits is refused instead of wrapped; an enumeration is held as
// its JSON form (name or number).
using RemoteValue = std::variant<std::int64_t, float, std::string, bool, std::vector<bool>, std::vector<int>,
                                 std::vector<float>, std::vector<std::string>, engine::Json>;

// A default as it is handed to the service: integers as themselves, everything else as text.
using RemoteDefaultValue = std::variant<std::int64_t, std::string>;

class RemoteConfigField {
 public:
  // None for a field of a type remote configuration cannot hold.
  static std::optional<RemoteConfigField> From(const engine::StaticClassInfo& owner,
                                               const engine::StaticField& field);

  const std::string& Key() const;
  const std::string& ClassName() const { return _className; }
  RemoteValueKind Kind() const { return _kind; }
  bool IsArray() const { return _kind >= RemoteValueKind::BooleanArray; }
  // The key's rule; null when its class gives none.
  const RemoteValueRule* Rule() const { return _rule; }

  RemoteValue Current() const;
  void Assign(const RemoteValue& value) const;
  // The current value as a default for the service.
  RemoteDefaultValue DefaultValue() const;

  // `text` read as the field's type; none, with the reason in `failure`, when it does not read.
  std::optional<RemoteValue> Convert(std::string_view text, std::string& failure) const;
  // Why `value` breaks the key's rule; empty when it keeps to it.
  std::string Refusal(const RemoteValue& value) const;

  // The text form of any value (an array's elements joined by '_').
  static std::string TextOf(const RemoteValue& value);

 private:
  RemoteConfigField(const engine::StaticField& field, std::string className, RemoteValueKind kind,
                    const RemoteValueRule* rule)
      : _field(&field), _className(std::move(className)), _kind(kind), _rule(rule) {}

  const engine::StaticField* _field;
  std::string _className;
  RemoteValueKind _kind;
  const RemoteValueRule* _rule;
};

// The registered classes that carry `attribute` (the definition classes), in registration order.
std::vector<const engine::StaticClassInfo*> GetStaticTypesWithAttribute(std::string_view attribute);
// Every field of `classes` that can hold a remote value, class by class, in declaration order.
std::vector<RemoteConfigField> GetPublicStaticFields(
    const std::vector<const engine::StaticClassInfo*>& classes);
// Key to default, first field of a key kept ("Remote config has duplicate field named -> " logged for
// every later one).
std::map<std::string, RemoteDefaultValue, std::less<>> GetDefaultValuesDictionary(
    const std::vector<RemoteConfigField>& fields);
// The text form of an array field's current value; "" for any other field.
std::string GetArrayDefaultData(const RemoteConfigField& field);
// An array of the field's type read from its text form; "" gives an empty array. None (with the
// reason in `failure`) when a piece does not read, or the field holds no array.
std::optional<RemoteValue> ParseArrayData(const RemoteConfigField& field, std::string_view text,
                                          std::string& failure);

}  // namespace vowline::marketing
