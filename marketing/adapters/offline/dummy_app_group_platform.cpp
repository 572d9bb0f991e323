/*
 * Keeps a small key-value store on top of the preference store, with a comma-separated list
 * recording which keys exist. That list decides membership: reads and removals ignore a key that
 * is not in it, even if a value is stored under its name. Keys are escaped on their way into the
 * list and unescaped after it is split, while value keys use the plain key.
 */
#include "marketing/adapters/offline/dummy_app_group_platform.h"

#include <algorithm>
#include <string_view>

#include "platform/engine/preferences.h"

namespace vowline::marketing {

using engine::Preferences;

namespace {

constexpr std::string_view kEscapedComma = "%2C";
constexpr std::string_view kEscapedPercent = "%25";

// The percent sign has to be escaped as well as the comma, or a key that really contains "%2C"
// would read back as a comma. "A,B" becomes "A%2CB", and "%2C" becomes "%252C".
std::string Escape(const std::string& key) {
  std::string text;
  text.reserve(key.size());
  for (const char c : key) {
    if (c == ',') {
      text += kEscapedComma;
    } else if (c == '%') {
      text += kEscapedPercent;
    } else {
      text += c;
    }
  }
  return text;
}

// Any other "%" stays as it is, so a key stored before the escaping keeps its name.
std::string Unescape(std::string_view text) {
  std::string key;
  key.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with(kEscapedComma)) {
      key += ',';
      // Skips the rest of the sequence, as the loop adds the last step. Each sequence is decoded
      // once only: "%252C" gives "%2C", not a comma.
      i += kEscapedComma.size() - 1;
    } else if (rest.starts_with(kEscapedPercent)) {
      key += '%';
      i += kEscapedPercent.size() - 1;
    } else {
      key += text[i];
    }
  }
  return key;
}

// Split at every ",", keeping empty entries: "" gives one empty entry, ",A" gives "" and "A".
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Splits before unescaping, so a comma inside a key is not taken for a separator.
  for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
    parts.push_back(Unescape(std::string_view(text).substr(start, comma - start)));
    start = comma + 1;
  }
  parts.push_back(Unescape(std::string_view(text).substr(start)));
  return parts;
}

// Keeps the empty first entry, so the text still starts with a comma: removing "A" from ",A,B"
// leaves ",B". With just the empty entry left the text is "".
std::string Join(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += ',';
    text += Escape(parts[i]);
  }
  return text;
}

}  // namespace

std::vector<std::string> DummyAppGroupPlatform::GetKeys() {
  return Split(Preferences::GetString(kKeyHolderKey, ""));
}

bool DummyAppGroupPlatform::IsListed(const std::string& key) {
  const std::vector<std::string> keys = GetKeys();
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool DummyAppGroupPlatform::SetValue(const std::string& key, const std::string& value) {
  if (key.empty()) return false;
  // The value is written before its key is listed, so a listed key already has its value. Setting
  // an existing key again replaces the value and leaves the list alone.
  Preferences::SetString(ValueKey(key), value);
  if (!IsListed(key))
    Preferences::SetString(kKeyHolderKey, Preferences::GetString(kKeyHolderKey, "") + "," + Escape(key));
  return true;
}

std::optional<std::string> DummyAppGroupPlatform::GetValue(const std::string& key) {
  if (key.empty() || !IsListed(key) || !Preferences::HasKey(ValueKey(key))) return std::nullopt;
  return Preferences::GetString(ValueKey(key));
}

void DummyAppGroupPlatform::Remove(const std::string& key) {
  if (key.empty()) return;  // the list's leading empty entry is no key
  std::vector<std::string> keys = GetKeys();
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) return;
  Preferences::DeleteKey(ValueKey(key));
  std::erase(keys, key);
  Preferences::SetString(kKeyHolderKey, Join(keys));
}

// The list is deleted last because it is what names the values to delete.
void DummyAppGroupPlatform::RemoveAll() {
  for (const std::string& key : GetKeys()) {
    if (!key.empty()) Preferences::DeleteKey(ValueKey(key));
  }
  Preferences::DeleteKey(kKeyHolderKey);
}

}  // namespace vowline::marketing
