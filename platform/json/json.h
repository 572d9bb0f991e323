#pragma once
// The platform's JSON reader and writer, reduced to the node operations the save system walks.
//
// A JsonDocument owns one parsed (or made) value tree; a JsonNode is a cheap read-only view into
// it: a pointer, copied freely, valid while its document lives. The tree sits on the heap, so
// nodes stay valid when the document itself is moved. Members keep the order of the text.
//
//   std::string error;
//   if (auto document = JsonDocument::Parse(text, error)) {
//     for (const JsonMember& member : document->Root().Members()) Use(member.key, member.value);
//   } else {
//     Log::Error("not JSON: " + error);
//   }
//
// Nothing here throws: a text that does not parse gives no document and the reason in `error`; a
// missing member or a question asked of the wrong kind of node gives a null node, zero, false or
// empty text.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vowline::json {

enum class JsonKind { None, Object, Array, String, Number, Boolean };

struct JsonMember;
template <typename Entry>
class JsonRange;
// An object's members and an array's values: the same view over different entries.
using JsonMemberRange = JsonRange<nlohmann::ordered_json::object_t::value_type>;
using JsonValueRange = JsonRange<nlohmann::ordered_json>;

class JsonNode {
 public:
  JsonNode() = default;  // the null node

  // True for JSON null and for the node of a member that is not there.
  bool IsNull() const { return _value == nullptr || _value->is_null(); }
  JsonKind Kind() const;
  // A string's text, a number's decimal text ("3", "0.1", "1e-05"), "true" or "false"; empty for
  // null, objects and arrays.
  std::string Value() const;
  // Members of an object or values of an array; 0 for anything else.
  std::size_t Count() const;

  // The member named `key`; a null node when there is none or this is not an object.
  JsonNode Member(std::string_view key) const;
  JsonNode operator[](std::string_view key) const { return Member(key); }

  // An object's (key, value) members in text order; empty for anything else.
  JsonMemberRange Members() const;
  // An array's values in order; empty for anything else.
  JsonValueRange Values() const;

  // A boolean's value; false for every other kind.
  bool AsBool() const;
  // A number's value, or a string's text read as a number with a dot decimal point in any device
  // language; 0 when neither.
  double AsDouble() const;
  float AsFloat() const { return static_cast<float>(AsDouble()); }

 private:
  friend class JsonDocument;
  template <typename Entry>
  friend class JsonRange;
  explicit JsonNode(const nlohmann::ordered_json* value) : _value(value) {}
  const nlohmann::ordered_json* _value = nullptr;
};

struct JsonMember {
  std::string_view key;
  JsonNode value;
};

// Iteration over an object's members or an array's values without copying them. A view, like
// JsonNode.
template <typename Entry>
class JsonRange {
 public:
  class Iterator {
   public:
    auto operator*() const { return Item(_entry); }
    Iterator& operator++() {
      ++_entry;
      return *this;
    }
    friend bool operator==(const Iterator&, const Iterator&) = default;

   private:
    friend class JsonRange;
    explicit Iterator(const Entry* entry) : _entry(entry) {}
    const Entry* _entry = nullptr;
  };

  Iterator begin() const { return Iterator(_begin); }
  Iterator end() const { return Iterator(_end); }
  std::size_t size() const { return static_cast<std::size_t>(_end - _begin); }
  bool empty() const { return _begin == _end; }

 private:
  friend class JsonNode;
  JsonRange(const Entry* begin, const Entry* end) : _begin(begin), _end(end) {}
  static JsonNode Item(const nlohmann::ordered_json* value) { return JsonNode(value); }
  static JsonMember Item(const nlohmann::ordered_json::object_t::value_type* member) {
    return {member->first, JsonNode(&member->second)};
  }
  const Entry* _begin = nullptr;
  const Entry* _end = nullptr;
};

class JsonDocument {
 public:
  // The document of `text`, or none with the parser's reason in `error`. Strict JSON: no comments,
  // no trailing commas, nothing after the value, strings in UTF-8.
  static std::optional<JsonDocument> Parse(std::string_view text, std::string& error);
  // A document holding a single number or string.
  static JsonDocument MakeNumber(double value);
  static JsonDocument MakeString(std::string_view text);

  JsonNode Root() const { return JsonNode(_root.get()); }

 private:
  explicit JsonDocument(std::unique_ptr<nlohmann::ordered_json> root) : _root(std::move(root)) {}
  std::unique_ptr<nlohmann::ordered_json> _root;
};

}  // namespace vowline::json
