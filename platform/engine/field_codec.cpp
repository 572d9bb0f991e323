/*
 * Turns JSON lists and strings into rotations and colours, finds the objects that "#path"
 * references name, and words the problems met on the way. Both Read methods pass lists through
 * ReadFloats and assign the caller's value only after the whole input has passed, so a failed read
 * leaves the field as it was. Failures return false or null with the reason in `problem`, which
 * ReportFieldProblem can send to a callback or the log.
 */
#include "platform/engine/field_codec.h"

#include <cctype>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace vowline::engine {

std::string_view JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

void ReportFieldProblem(const FieldContext& ctx, std::string_view problem) {
  if (ctx.report) {
    ctx.report(ctx, ctx.path, problem);
    return;
  }
  // File "a.json", path "items[2]" and problem "unknown field" give "a.json: field 'items[2]':
  // unknown field".
  std::string line(ctx.file.empty() ? std::string_view("(data)") : ctx.file);
  // An empty path is the value as a whole (a data asset that is not an object, say).
  line +=
      ctx.path.empty() ? ": " + std::string(problem) : ": field '" + ctx.path + "': " + std::string(problem);
  Log::Error(line);
}

Object* ResolveObjectPath(const FieldContext& ctx, std::string_view reference, std::string& problem) {
  if (reference.empty() || reference.front() != '#') {
    problem = "expected a \"#path\" reference, found \"" + std::string(reference) + "\"";
    return nullptr;
  }
  std::string_view path = reference.substr(1);
  // "#Arm/Hand" is searched from the object holding the field, "#/Arm/Hand" from the template
  // root. A bare "#" or "#/" leaves an empty path and means that starting object itself.
  Object* base = ctx.self;
  if (!path.empty() && path.front() == '/') {
    base = ctx.root;
    path.remove_prefix(1);
  }
  if (!base) {
    problem = "reference " + std::string(reference) + " has nothing to be relative to here";
    return nullptr;
  }
  Object* target = path.empty() ? base : base->Find(path);
  if (!target) problem = "reference " + std::string(reference) + " points at no object";
  return target;
}

// `out` must have room for maxCount floats. Slots past the end of a shorter list keep what the
// caller put there, which is how defaults work; after a failure the earlier slots may already be
// overwritten, and `count` is not set.
bool ReadFloats(const Json& j, float* out, std::size_t minCount, std::size_t maxCount, std::size_t& count,
                std::string& problem) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
    problem = minCount == maxCount ? "expected a list of " + std::to_string(minCount) + " numbers"
                                   : "expected a list of " + std::to_string(minCount) + " to " +
                                         std::to_string(maxCount) + " numbers";
    return false;
  }
  for (std::size_t i = 0; i < j.size(); ++i) {
    // Checked as a double before narrowing: 1e39 is finite here but too large for a float.
    if (!j[i].is_number() || !std::isfinite(j[i].get<double>()) ||
        std::fabs(j[i].get<double>()) > static_cast<double>(std::numeric_limits<float>::max())) {
      problem = "item " + std::to_string(i) + " is not a finite number";
      return false;
    }
    out[i] = j[i].get<float>();
  }
  count = j.size();
  return true;
}

bool FieldCodec<glm::quat>::Read(const Json& j, glm::quat& v, FieldContext&, std::string& problem) {
  float f[4] = {0, 0, 0, 1};
  std::size_t count = 0;
  if (!ReadFloats(j, f, 3, 4, count, problem)) return false;
  if (count == 3) {
    v = EulerToQuat({f[0], f[1], f[2]});
    return true;
  }
  // The constructor takes w first while the JSON list has it last, so [0, 0, 0, 1] becomes the
  // identity rotation.
  const glm::quat q(f[3], f[0], f[1], f[2]);
  // The dot product is the squared length, so anything shorter than about 1e-6 is refused, having
  // no usable direction to normalise.
  if (glm::dot(q, q) < 1e-12f) {
    problem = "a rotation of length zero";
    return false;
  }
  v = glm::normalize(q);
  return true;
}

bool FieldCodec<Color>::Read(const Json& j, Color& v, FieldContext&, std::string& problem) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      // Alpha starts at 255, so "#RRGGBB" without an alpha pair is opaque.
      unsigned channels[4] = {0, 0, 0, 255};
      // Seven characters give three channels, nine give four.
      for (std::size_t c = 0; c < (s.size() - 1) / 2; ++c) {
        unsigned value = 0;
        for (std::size_t k = 0; k < 2; ++k) {
          const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(s[1 + c * 2 + k])));
          if (!std::isxdigit(static_cast<unsigned char>(ch))) {
            problem = "bad colour \"" + s + "\"";
            return false;
          }
          // Two digits build one byte: "80" goes 8, then 8 * 16 + 0 = 128, which ends up as about
          // 0.502 after the division by 255.
          value = value * 16 + static_cast<unsigned>(ch <= '9' ? ch - '0' : ch - 'a' + 10);
        }
        channels[c] = value;
      }
      v = {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
      return true;
    }
    problem = "bad colour \"" + s + "\"";
    return false;
  }
  // A three-item list keeps this alpha of 1. List values are not clamped, so channels above 1 pass
  // through.
  float f[4] = {1, 1, 1, 1};
  std::size_t count = 0;
  if (!ReadFloats(j, f, 3, 4, count, problem)) return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}

}  // namespace vowline::engine
