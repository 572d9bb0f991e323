#include "utilities/save_system_serializer.h"

#include <cmath>

namespace vowline::utilities::save_detail {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence starting at text[i] (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0 when the bytes there are not one. The JSON reader
// refuses anything else, and one bad byte in a name must not make a whole save unreadable.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  const std::size_t left = text.size() - i;
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return left >= 2 && IsContinuation(at(1)) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (left < 3 || !IsContinuation(at(1)) || !IsContinuation(at(2))) return 0;
    if (c == 0xE0 && at(1) < 0xA0) return 0;  // overlong
    if (c == 0xED && at(1) > 0x9F) return 0;  // surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (left < 4 || !IsContinuation(at(1)) || !IsContinuation(at(2)) || !IsContinuation(at(3))) return 0;
    if (c == 0xF0 && at(1) < 0x90) return 0;  // overlong
    if (c == 0xF4 && at(1) > 0x8F) return 0;  // above U+10FFFF
    return 4;
  }
  return 0;
}

void AppendEscape(std::string& out, unsigned char c) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default: {
      constexpr char kHex[] = "0123456789abcdef";
      const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0x0F]};
      out.append(escape, sizeof escape);
    }
  }
}

// C's "%.*G": the shorter of fixed and exponent form, trailing zeros dropped, an upper-case exponent
// of at least two digits. std::to_chars never consults the locale, so a device whose language writes
// 0,1 still saves 0.1.
template <typename F>
bool AppendGeneral(std::string& out, F value, int precision) {
  if (!std::isfinite(value)) return false;
  char buffer[48];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
  for (char* c = buffer; c != result.ptr; ++c) {
    if (*c == 'e') *c = 'E';
  }
  out.append(buffer, result.ptr);
  return true;
}

}  // namespace

void AppendString(std::string& out, std::string_view text) {
  out += '"';
  std::size_t runStart = 0;
  std::size_t i = 0;
  auto flush = [&] { out.append(text.data() + runStart, i - runStart); };
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == '"' || c == '\\') {
      flush();
      AppendEscape(out, c);
      runStart = ++i;
      continue;
    }
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) {
      flush();
      out += kReplacementCharacter;
      runStart = ++i;
      continue;
    }
    i += length;
  }
  flush();
  out += '"';
}

bool AppendFloat(std::string& out, float value) { return AppendGeneral(out, value, 7); }

bool AppendDouble(std::string& out, double value) { return AppendGeneral(out, value, 15); }

void AppendDateTime(std::string& out, const DateTime& value) {
  out += '"';
  AppendInteger(out, value.ToBinary());
  out += '"';
}

bool WriteAny(std::string& out, const std::any& value) {
  // The contents the reader itself produces, plus the usual numbers a caller may put in.
  if (const auto* v = std::any_cast<bool>(&value)) return Write(out, *v);
  if (const auto* v = std::any_cast<double>(&value)) return Write(out, *v);
  if (const auto* v = std::any_cast<float>(&value)) return Write(out, *v);
  if (const auto* v = std::any_cast<int>(&value)) return Write(out, *v);
  if (const auto* v = std::any_cast<std::int64_t>(&value)) return Write(out, *v);
  if (const auto* v = std::any_cast<std::string>(&value)) return Write(out, *v);
  if (const auto* v = std::any_cast<std::vector<std::any>>(&value)) return Write(out, *v);
  if (const auto* v = std::any_cast<std::map<std::string, std::any>>(&value)) return Write(out, *v);
  return false;
}

}  // namespace vowline::utilities::save_detail
