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
  EXPECT_FALSE(Preferences::HasKey("A"));
  EXPECT_EQ(store.GetKeys(), (Keys{"", "B"}));
  EXPECT_EQ(KeyList(), ",B");
  store.Remove("Missing");  // unlisted: nothing changes
  store.Remove("");
  EXPECT_EQ(KeyList(), ",B");

  store.RemoveAll();
  EXPECT_FALSE(Preferences::HasKey("B"));
  EXPECT_FALSE(Preferences::HasKey(DummyAppGroupPlatform::kKeyHolderKey));
  EXPECT_EQ(store.GetKeys(), Keys{""});
}

TEST_F(DummyAppGroupPlatformTest, KeysThatTheListCannotHoldAreRefused) {
  EXPECT_FALSE(store.SetValue("", "v"));
  EXPECT_FALSE(store.SetValue("A,B", "v"));
  EXPECT_FALSE(Preferences::HasKey(DummyAppGroupPlatform::kKeyHolderKey));
}

}  // namespace
}  // namespace vowline::marketing::testing
