/*
 * Checks parsing of JSON text into a document and reading it through nodes. Tests parse a literal,
 * take the root node and follow keys from there; a wrong key or kind yields an empty node or a
 * default value, so lookups can be chained without checks. Parsing is strict and reports a reason
 * on failure. The last test shows that nodes stay usable when their document is moved.
 */
#include "platform/json/json.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace vowline::json {
namespace {

// A parse failure is recorded with its reason but does not stop the test; the caller goes on with
// an empty string document instead of reading an empty optional.
JsonDocument ParseOrFail(std::string_view text) {
  std::string error;
  auto document = JsonDocument::Parse(text, error);
  EXPECT_TRUE(document.has_value()) << error;
  return document ? std::move(*document) : JsonDocument::MakeString("");
}

TEST(JsonNodeTest, KindValueAndCountOfEachNode) {
  const JsonDocument document =
      ParseOrFail(R"({"o":{"k":1},"a":[1,2,3],"s":"text","i":3,"f":0.1,"e":1E-05,"neg":-2,)"
                  R"("big":9223372036854775807,"ubig":18446744073709551615,"t":true,"no":false,"z":null})");
  const JsonNode root = document.Root();
  struct Case {
    const char* key;
    JsonKind kind;
    const char* value;
    std::size_t count;
    bool isNull;
  };
  // Value() is text even for numbers. 1E-05 comes back as 1e-05, so the spelling is normalised,
  // while the two largest integers keep every digit, which a double could not hold. A null member
  // and a missing one look the same.
  const Case cases[] = {
      {"o", JsonKind::Object, "", 1, false},
      {"a", JsonKind::Array, "", 3, false},
      {"s", JsonKind::String, "text", 0, false},
      {"i", JsonKind::Number, "3", 0, false},
      {"f", JsonKind::Number, "0.1", 0, false},
      {"e", JsonKind::Number, "1e-05", 0, false},
      {"neg", JsonKind::Number, "-2", 0, false},
      {"big", JsonKind::Number, "9223372036854775807", 0, false},
      {"ubig", JsonKind::Number, "18446744073709551615", 0, false},
      {"t", JsonKind::Boolean, "true", 0, false},
      {"no", JsonKind::Boolean, "false", 0, false},
      {"z", JsonKind::None, "", 0, true},
      {"missing", JsonKind::None, "", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const JsonNode node = root[c.key];
    EXPECT_EQ(node.Kind(), c.kind);
    EXPECT_EQ(node.Value(), c.value);
    EXPECT_EQ(node.Count(), c.count);
    EXPECT_EQ(node.IsNull(), c.isNull);
  }
  // The null member counts; looking up "missing" above added nothing.
  EXPECT_EQ(root.Count(), 12u);
}

TEST(JsonNodeTest, MembersAndValuesKeepTextOrder) {
  const JsonDocument document = ParseOrFail(R"({"b":1,"a":[true,"x",null],"c":{}})");
  std::vector<std::string> keys;
  for (const JsonMember member : document.Root().Members()) keys.emplace_back(member.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c"}));

  std::vector<JsonKind> kinds;
  for (const JsonNode value : document.Root()["a"].Values()) kinds.push_back(value.Kind());
  EXPECT_EQ(kinds, (std::vector<JsonKind>{JsonKind::Boolean, JsonKind::String, JsonKind::None}));

  // Asking the wrong kind of node gives empty ranges and null members.
  EXPECT_TRUE(document.Root()["a"].Members().empty());
  EXPECT_TRUE(document.Root().Values().empty());
  EXPECT_TRUE(document.Root()["a"]["b"].IsNull());
  EXPECT_TRUE(document.Root()["missing"]["deeper"].IsNull());
  EXPECT_TRUE(JsonNode().Members().empty());
}

TEST(JsonNodeTest, BoolAndNumberReadings) {
  const JsonDocument document =
      ParseOrFail(R"({"t":true,"f":false,"ts":"true","n":2.5,"i":-4,"s":"0.25","bad":"0,25","o":{}})");
  const JsonNode root = document.Root();
  EXPECT_TRUE(root["t"].AsBool());
  EXPECT_FALSE(root["f"].AsBool());
  EXPECT_FALSE(root["ts"].AsBool());  // only a boolean node is a bool
  EXPECT_FALSE(root["n"].AsBool());
  EXPECT_DOUBLE_EQ(root["n"].AsDouble(), 2.5);
  EXPECT_DOUBLE_EQ(root["i"].AsDouble(), -4.0);
  // A string holding a number can be read as one.
  EXPECT_DOUBLE_EQ(root["s"].AsDouble(), 0.25);
  EXPECT_FLOAT_EQ(root["s"].AsFloat(), 0.25f);
  // Zero stands for unreadable text, a wrong kind and a missing member alike, so callers cannot
  // tell these from a real 0.
  EXPECT_DOUBLE_EQ(root["bad"].AsDouble(), 0.0);
  EXPECT_DOUBLE_EQ(root["o"].AsDouble(), 0.0);
  EXPECT_DOUBLE_EQ(root["missing"].AsDouble(), 0.0);
}

TEST(JsonDocumentTest, TextThatIsNotJsonGivesTheReasonAndNoDocument) {
  // Trailing commas, text after the value, unquoted keys and comments are all refused, as is a
  // byte that is not valid UTF-8.
  for (std::string_view text : {"", "   ", "{", R"({"a":1,})", "[1] x", "{a:1}", "// note\n{}", "\"\xff\""}) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(JsonDocument::Parse(text, error).has_value());
    EXPECT_FALSE(error.empty());
  }
}

TEST(JsonDocumentTest, MadeNodesAndNodesThatOutliveAMove) {
  const JsonDocument number = JsonDocument::MakeNumber(0.5);
  EXPECT_EQ(number.Root().Kind(), JsonKind::Number);
  EXPECT_EQ(number.Root().Value(), "0.5");
  const JsonDocument text = JsonDocument::MakeString("a\"b");
  EXPECT_EQ(text.Root().Kind(), JsonKind::String);
  // The value is the plain text, without surrounding quotes or escapes.
  EXPECT_EQ(text.Root().Value(), "a\"b");

  JsonDocument original = ParseOrFail(R"({"k":"v"})");
  // Taken before the move and read after it, so moving a document must leave its nodes where they
  // are.
  const JsonNode root = original.Root();
  const JsonDocument moved = std::move(original);
  EXPECT_EQ(root["k"].Value(), "v");
  EXPECT_EQ(moved.Root()["k"].Value(), "v");
}

}  // namespace
}  // namespace vowline::json
