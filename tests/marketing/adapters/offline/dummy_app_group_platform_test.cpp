/*
 * Fixes the behaviour and the stored format of the offline app group store, which keeps its values
 * in the preferences beside one comma-separated list of known keys. SetValue lists a key once,
 * GetValue answers only for listed keys, and Remove drops both value and entry. The tests read the
 * raw list as well as the results of the calls, because lists already on a device must stay
 * readable.
 */
#include "marketing/adapters/offline/dummy_app_group_platform.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/preferences.h"
#include "tests/marketing/adapters/offline/offline_fixture.h"

namespace vowline::marketing::testing {
namespace {

using engine::Preferences;
using Keys = std::vector<std::string>;

class DummyAppGroupPlatformTest : public OfflineTest {
 protected:
  std::string KeyList() { return Preferences::GetString(DummyAppGroupPlatform::kKeyHolderKey); }
  DummyAppGroupPlatform store{settings};
};

TEST_F(DummyAppGroupPlatformTest, TheKeyListIsACommaThenEachKey) {
  // Splitting an empty list yields one empty string. The leading comma of a filled list gives the
  // same first entry, so callers always see "" first.
  EXPECT_EQ(store.GetKeys(), Keys{""});
  EXPECT_TRUE(store.SetValue("GDPRConsentStatus", "2"));
  EXPECT_EQ(KeyList(), ",GDPRConsentStatus");
  EXPECT_TRUE(store.SetValue("GDPRConsentStatus", "1"));  // a known key is not listed again
  EXPECT_EQ(KeyList(), ",GDPRConsentStatus");
  EXPECT_EQ(store.GetValue("GDPRConsentStatus"), "1");
  store.SetValue("Other", "x");
  EXPECT_EQ(KeyList(), ",GDPRConsentStatus,Other");
  EXPECT_EQ(store.GetKeys(), (Keys{"", "GDPRConsentStatus", "Other"}));
}

TEST_F(DummyAppGroupPlatformTest, OnlyListedKeysAreFound) {
  Preferences::SetString("Unlisted", "value");  // in the preference store, but not the group's
  EXPECT_EQ(store.GetValue("Unlisted"), std::nullopt);
  EXPECT_EQ(store.GetValue("Missing"), std::nullopt);
}

TEST_F(DummyAppGroupPlatformTest, RemoveDropsTheValueAndTheKey) {
  store.SetValue("A", "1");
  store.SetValue("B", "2");
  store.Remove("A");
  EXPECT_EQ(store.GetValue("A"), std::nullopt);
  // The value is stored under a key derived by ValueKey, and it must go too, not just the list
  // entry.
  EXPECT_FALSE(Preferences::HasKey(DummyAppGroupPlatform::ValueKey("A")));
  EXPECT_EQ(store.GetKeys(), (Keys{"", "B"}));
  EXPECT_EQ(KeyList(), ",B");
  store.Remove("Missing");  // unlisted: nothing changes
  // "" does appear in GetKeys, but it is no stored key: removing it must not take away the leading
  // comma.
  store.Remove("");
  EXPECT_EQ(KeyList(), ",B");

  store.RemoveAll();
  EXPECT_FALSE(Preferences::HasKey(DummyAppGroupPlatform::ValueKey("B")));
  EXPECT_FALSE(Preferences::HasKey(DummyAppGroupPlatform::kKeyHolderKey));
  EXPECT_EQ(store.GetKeys(), Keys{""});
}

TEST_F(DummyAppGroupPlatformTest, AValueSurvivesAPreferenceOfTheSameKey) {
  // The consent manager writes each of its keys here as text and right after to the preference
  // store as an integer.
  store.SetValue("GDPRConsentStatus", "2");
  // The text lies under ValueKey and the integer under the plain key, so neither write touches the
  // other, and Remove leaves the integer alone.
  Preferences::SetInt("GDPRConsentStatus", 1);
  EXPECT_EQ(store.GetValue("GDPRConsentStatus"), "2");
  EXPECT_EQ(Preferences::GetInt("GDPRConsentStatus"), 1);
  store.Remove("GDPRConsentStatus");
  EXPECT_EQ(Preferences::GetInt("GDPRConsentStatus"), 1);
}

TEST_F(DummyAppGroupPlatformTest, KeysHoldingTheSeparatorAreListedEscaped) {
  const Keys keys = {"A,B", ",", "50%", "%2C"};
  for (const std::string& key : keys) EXPECT_TRUE(store.SetValue(key, "v:" + key));
  // A comma is written as %2C and a percent sign as %25. The key "%2C" therefore becomes "%252C"
  // and reads back as itself, not as a comma.
  EXPECT_EQ(KeyList(), ",A%2CB,%2C,50%25,%252C");
  EXPECT_EQ(store.GetKeys(), (Keys{"", "A,B", ",", "50%", "%2C"}));
  for (const std::string& key : keys) EXPECT_EQ(store.GetValue(key), "v:" + key) << key;
  // Without the escaping, "A,B" would be split and "A" and "B" would wrongly count as listed.
  EXPECT_EQ(store.GetValue("A"), std::nullopt);
  EXPECT_EQ(store.GetValue("B"), std::nullopt);

  store.SetValue("A,B", "again");  // known, not listed twice
  store.Remove(",");
  EXPECT_EQ(KeyList(), ",A%2CB,50%25,%252C");
  EXPECT_EQ(store.GetValue("A,B"), "again");
}

TEST_F(DummyAppGroupPlatformTest, AListStoredBeforeTheEscapingReadsTheSame) {
  // "%su" is not a valid escape, so it is read as it stands.
  Preferences::SetString(DummyAppGroupPlatform::kKeyHolderKey, ",GDPRConsentStatus,100%sure");
  EXPECT_EQ(store.GetKeys(), (Keys{"", "GDPRConsentStatus", "100%sure"}));
  // Escaped, this key would be "100%25sure". It has to be matched by its decoded form, or it would
  // be listed a second time.
  store.SetValue("100%sure", "yes");
  EXPECT_EQ(KeyList(), ",GDPRConsentStatus,100%sure");
  EXPECT_EQ(store.GetValue("100%sure"), "yes");
}

TEST_F(DummyAppGroupPlatformTest, TheEmptyKeyIsRefused) {
  // An empty key could not be told from the entry before the leading comma, so it is refused and
  // no list is created.
  EXPECT_FALSE(store.SetValue("", "v"));
  EXPECT_FALSE(Preferences::HasKey(DummyAppGroupPlatform::kKeyHolderKey));
  EXPECT_EQ(store.GetValue(""), std::nullopt);
}

}  // namespace
}  // namespace vowline::marketing::testing
