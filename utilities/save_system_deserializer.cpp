/*
 * Parses the scalars and free-form values that the header's templates ask for while they walk a
 * node tree. ParseText comes first and turns the text into the document that is walked. A parser
 * that returns none lets the walk go on, while FailEnum and FailMapKey set the error in the shared
 * ReadContext, which the templates test after reading a value in order to stop. ReadAny recurses
 * by node kind and counts its nesting in that same context.
 */
#include "utilities/save_system_deserializer.h"

#include <cmath>
#include <map>
#include <vector>

#include "platform/engine/log.h"

namespace vowline::utilities::save_detail {
namespace {

// General values follow the text rather than a C++ type, so a hostile text could nest them deep
// enough to exhaust the stack; below this depth they read as none.
constexpr int kMaxAnyDepth = 64;

// "'<text>' at <path>", the start of every failure line. Built by appending: GCC 12 reports a false
// -Wrestrict on chains of operator+ here.
std::string Quoted(std::string_view text, const ReadContext& ctx) {
  std::string message;
  // The 8 spare bytes cover the two quotes and the 4 characters of " at ".
  message.reserve(text.size() + ctx.path.size() + 8);
  message.append("'").append(text).append("'");
  if (!ctx.path.empty()) message.append(" at ").append(ctx.path);
  return message;
}

template <typename F>
std::optional<F> ParseFinite(std::string_view text) {
  // std::from_chars reads a dot decimal point whatever the device language is.
  F value{};
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // from_chars stops at the first character it can't use, so "1.5x" is caught by stop != end. It
  // also accepts "inf" and "nan", which isfinite turns away.
  if (ec != std::errc{} || stop != end || text.empty() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

void ReadContext::Fail(std::string message) {
  engine::Log::Error(message);
  // Failed() tests for a non-empty error, so an empty message would not end the read. The move
  // comes after logging because it gives the text away.
  error = std::move(message);
}

std::optional<float> ParseFloat(std::string_view text) { return ParseFinite<float>(text); }

std::optional<double> ParseDouble(std::string_view text) { return ParseFinite<double>(text); }

std::optional<DateTime> ParseDateTime(std::string_view text) {
  const std::optional<std::int64_t> packed = ParseInteger<std::int64_t>(text);
  if (!packed) return std::nullopt;
  return DateTime::FromBinary(*packed);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds ASCII letters only, independent of locale; other bytes must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

void FailEnum(ReadContext& ctx, std::string_view text) {
  ctx.Fail(Quoted(text, ctx).append(" is neither a member name nor a number of the enumeration."));
}

void FailMapKey(ReadContext& ctx, std::string_view key) {
  // ReadMap calls this before it adds the key to the path, so the path printed is that of the map.
  ctx.Fail(std::string("The key ")
               .append(Quoted(key, ctx))
               .append(" is not a number, and the map is keyed by numbers."));
}

std::optional<std::any> ReadAny(const json::JsonNode& node, ReadContext& ctx) {
  // The outermost value is at depth 0, so 64 nested containers are built and whatever the
  // innermost one holds reads as none.
  if (ctx.depth >= kMaxAnyDepth) return std::nullopt;
  switch (node.Kind()) {
    case json::JsonKind::Array: {
      ++ctx.depth;
      std::vector<std::any> values;
      values.reserve(node.Count());
      // An element that reads as none becomes an empty any, so later ones keep their index; an
      // object drops such a member instead.
      for (const json::JsonNode element : node.Values())
        values.push_back(ReadAny(element, ctx).value_or(std::any{}));
      --ctx.depth;
      return values;
    }
    case json::JsonKind::Object: {
      ++ctx.depth;
      std::map<std::string, std::any> members;
      for (const json::JsonMember member : node.Members()) {
        if (std::optional<std::any> value = ReadAny(member.value, ctx)) {
          // When a key repeats, the last one with a value wins.
          members.insert_or_assign(std::string(member.key), std::move(*value));
        }
      }
      --ctx.depth;
      return members;
    }
    case json::JsonKind::Boolean:
      return node.AsBool();
    case json::JsonKind::Number:
      return node.AsDouble();
    case json::JsonKind::String:
      return node.Value();
    default:
      return std::nullopt;
  }
}

std::optional<json::JsonDocument> ParseText(std::string_view jsonString, DeserializeStatus& status) {
  if (jsonString.empty()) {
    status.argument = "jsonString";
    status.error = "There is no text to read. (Parameter 'jsonString')";
    return std::nullopt;
  }
  std::string reason;
  std::optional<json::JsonDocument> document = json::JsonDocument::Parse(jsonString, reason);
  if (!document) {
    status.argument = "node";
    status.error = "The text is not JSON: " + reason + " (Parameter 'node')";
  }
  return document;
}

}  // namespace vowline::utilities::save_detail
