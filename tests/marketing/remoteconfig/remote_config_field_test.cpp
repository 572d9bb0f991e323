// The key contract's text forms both ways, bad pieces failing a whole field, duplicate keys and the
// rules every service text is held against, over the marketing layer's own definition class and a
// small one of the test's with the remaining field types.

#include "marketing/remoteconfig/remote_config_field.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "marketing/core/marketing_sdk_remote_configs.h"
#include "marketing/core/remote_value_rules.h"
#include "platform/engine/reflection.h"
#include "tests/marketing/marketing_test.h"

namespace vowline::marketing::testing {

// The gap makes Busy's number differ from its position, so a mix-up of the two would be noticed.
enum class Gear { Calm = 0, Busy = 3 };
BOOST_DESCRIBE_ENUM(Gear, Calm, Busy)

struct SampleConfigs {
  // The fields are mutable statics because Assign writes straight into them. Their initial values
  // serve as the defaults sent to the service.
  static inline std::vector<bool> Switches{true, false, true};
  static inline std::vector<int> Counts{4, 5};
  static inline std::vector<std::string> Names{"a", "b"};
  static inline bool Enabled = true;
  static inline float Ratio = 0.5f;
  static inline Gear Mode = Gear::Busy;
  // The same key as the marketing layer's: the first registered default wins.
  static inline int InterstitialCooldown = 99;
};
// Reflection sees only the members listed here, so a new field must be added to this list as well
// as to the struct.
BOOST_DESCRIBE_STRUCT(SampleConfigs, (),
                      (Switches, Counts, Names, Enabled, Ratio, Mode, InterstitialCooldown))

namespace {

class RemoteConfigFieldTest : public MarketingTest {
 protected:
  // The order matters. The registry is emptied so that no class from another test remains, and the
  // marketing layer's class is registered before the sample, which makes its InterstitialCooldown
  // the first one and its default the one that wins.
  RemoteConfigFieldTest() {
    engine::ReflectionRegistry::ClearForTests();
    MarketingSDKRemoteConfigs::ResetToDefaults();
    RegisterMarketingRemoteConfigs();
    // The rules are tied to the fields by name, one for each of the seven described members.
    RegisterRemoteConfigDefinitionClass<SampleConfigs>("SampleConfigs",
                                                       {{"Switches", -1e9, 1e9, 3, {}, "three switches"},
                                                        IntegerRule("Counts", 0, 9),
                                                        AnyTextRule("Names"),
                                                        {"Enabled", 0, 1, {}, {}, "a boolean"},
                                                        FloatRule("Ratio", 0, 1),
                                                        {"Mode", 0, 0, {}, {}, "a mode"},
                                                        IntegerRule("InterstitialCooldown", 0)});
    // Collected once, after both registrations; a class registered later would not be in the list.
    fields = GetPublicStaticFields(GetStaticTypesWithAttribute(kRemoteConfigDefinitionClass));
  }
  ~RemoteConfigFieldTest() override {
    engine::ReflectionRegistry::ClearForTests();
    MarketingSDKRemoteConfigs::ResetToDefaults();
  }

  // Looks a field up by class and key together, because InterstitialCooldown exists in both
  // classes. A miss is recorded as a failure without stopping the test, and the first field is
  // returned only because a reference has to refer to something. The reference stays valid as long
  // as the vector is not changed.
  const RemoteConfigField& Field(const std::string& className, const std::string& key) {
    for (const RemoteConfigField& field : fields) {
      if (field.ClassName() == className && field.Key() == key) return field;
    }
    ADD_FAILURE() << "no field " << key;
    return fields.front();
  }
  const RemoteConfigField& Marketing(const std::string& key) {
    return Field("MarketingSDKRemoteConfigs", key);
  }
  const RemoteConfigField& Sample(const std::string& key) { return Field("SampleConfigs", key); }

  // The value `text` makes, in text form; "!" and the reason when it does not read.
  std::string Read(const RemoteConfigField& field, const std::string& text) {
    std::string failure;
    const auto value = field.Convert(text, failure);
    // The "!" keeps a failure apart from a value in the same string, so one column of a table can
    // hold both.
    return value ? RemoteConfigField::TextOf(*value) : "!" + failure;
  }

  std::vector<RemoteConfigField> fields;
};

TEST_F(RemoteConfigFieldTest, DefaultsTakeTheirTextForms) {
  // Integers and booleans are held as 64-bit integers and the other types as text. std::get throws
  // when the value holds another type, so each lookup below checks the kind as well as the
  // content.
  const auto defaults = GetDefaultValuesDictionary(fields);
  const std::string banner = std::get<std::string>(defaults.at("BannerConversionValueFactors"));
  EXPECT_TRUE(banner.starts_with("0.2_0.15_0.1_0.09_")) << banner;
  // Pieces are one more than the underscores between them, so 22 factors mean 21 underscores.
  EXPECT_EQ(std::count(banner.begin(), banner.end(), '_') + 1, 22);
  EXPECT_TRUE(std::get<std::string>(defaults.at("RewardedConversionValueFactors"))
                  .starts_with("3.5_3.33_3.16_3_2.85"));
  EXPECT_EQ(std::get<std::string>(defaults.at("Switches")), "1_0_1");
  EXPECT_EQ(std::get<std::string>(defaults.at("Names")), "a_b");
  EXPECT_EQ(std::get<std::int64_t>(defaults.at("Enabled")), 1);
  EXPECT_EQ(std::get<std::string>(defaults.at("Ratio")), "0.5");
  EXPECT_EQ(std::get<std::string>(defaults.at("Mode")), "Busy");
  EXPECT_EQ(std::get<std::string>(defaults.at("ExperimentID")), "");
  EXPECT_EQ(GetArrayDefaultData(Sample("Counts")), "4_5");
  // A field that is not a list has no list text, so the result is empty even though Ratio has a
  // default.
  EXPECT_EQ(GetArrayDefaultData(Sample("Ratio")), "");
}

TEST_F(RemoteConfigFieldTest, ADuplicateKeyKeepsTheFirstDefaultWithOneError) {
  const auto defaults = GetDefaultValuesDictionary(fields);
  // 30 is the marketing layer's default; the sample's 99 came second and was discarded.
  EXPECT_EQ(std::get<std::int64_t>(defaults.at("InterstitialCooldown")), 30);
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 1u);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error,
                           "Remote config has duplicate field named -> InterstitialCooldown"));
}

TEST_F(RemoteConfigFieldTest, ServiceTextsReadAsTheFieldsTypes) {
  struct Case {
    const char* className;
    const char* key;
    const char* text;
    const char* read;  // text form of the value, or the start of the failure after "!"
  };
  // Spaces around a piece are trimmed, but a space inside a number fails. An empty text is an
  // empty list, while an empty piece between two underscores fails the whole field. List items are
  // read as 32-bit integers and refuse a larger number at once; single integers are read as
  // 64-bit. In a list of booleans a 2 reads as false. An enumeration takes a name or a number, and
  // "3" is given back as "3", not "Busy".
  const Case cases[] = {
      {"SampleConfigs", "Counts", "1_ 2_3", "1_2_3"},
      {"SampleConfigs", "Counts", "", ""},
      {"SampleConfigs", "Counts", "1_x_3", "!\"x\" is not a 32-bit integer"},
      {"SampleConfigs", "Counts", "1__3", "!\"\" is not a 32-bit integer"},
      {"SampleConfigs", "Counts", "1_99999999999",
       "!\"99999999999\" is out of the range of a 32-bit integer"},
      {"SampleConfigs", "Switches", "1_0_2", "1_0_0"},
      {"SampleConfigs", "Names", " x _y ", "x_y"},
      {"SampleConfigs", "Enabled", "1", "1"},
      {"SampleConfigs", "Enabled", "0", "0"},
      {"SampleConfigs", "Enabled", "true", "!\"true\" is not a 64-bit integer"},
      {"SampleConfigs", "Ratio", "0.25", "0.25"},
      {"SampleConfigs", "Ratio", "0,25", "!\"0,25\" is not a float"},
      {"SampleConfigs", "Mode", "Calm", "Calm"},
      {"SampleConfigs", "Mode", "3", "3"},
      {"SampleConfigs", "Mode", "Loud", "!"},
      {"MarketingSDKRemoteConfigs", "InterstitialCooldown", "45", "45"},
      {"MarketingSDKRemoteConfigs", "InterstitialCooldown", "4 5", "!\"4 5\" is not a 64-bit integer"},
      {"MarketingSDKRemoteConfigs", "InterstitialCooldown", "abc", "!\"abc\" is not a 64-bit integer"},
      {"MarketingSDKRemoteConfigs", "ExperimentID", "exp-b", "exp-b"},
      {"MarketingSDKRemoteConfigs", "BannerConversionValueFactors", "0.5_ 0.25", "0.5_0.25"},
      {"MarketingSDKRemoteConfigs", "BannerConversionValueFactors", "0.5_a", "!\"a\" is not a float"},
  };
  for (const Case& c : cases) {
    const std::string read = Read(Field(c.className, c.key), c.text);
    // Compared by its beginning, so a failure row may give only the start of the reason, or just
    // "!" where the wording does not matter.
    EXPECT_TRUE(read.starts_with(c.read)) << c.key << " from \"" << c.text << "\" gave " << read;
  }
  // A conversion only reads: the enumeration tried on its field is left as it was.
  EXPECT_EQ(SampleConfigs::Mode, Gear::Busy);
}

TEST_F(RemoteConfigFieldTest, RulesRefuseWhatWouldNarrowOrBreakTheGame) {
  // Builds "nan" followed by 21 ones. The count of 22 is right, so the rule can refuse it only for
  // the number that is not finite.
  const std::string nan22 = [] {
    std::string text = "nan";
    for (int i = 1; i < 22; ++i) text += "_1";
    return text;
  }();
  struct Case {
    const char* key;
    std::string text;
    bool refused;
  };
  // Each text here converts; refusing is a separate, later step. Single integers are read as
  // 64-bit so that a value too big for the field still reaches its rule: 4294967341 is 2^32 + 45.
  // The banner's own default must pass its rule, while two factors or none are the wrong count.
  const Case cases[] = {
      {"InterstitialCooldown", "0", false},
      {"InterstitialCooldown", "2147483647", false},
      {"InterstitialCooldown", "-1", true},
      {"InterstitialCooldown", "2147483648", true},
      {"InterstitialCooldown", "4294967341", true},  // would wrap to 45
      {"ExperimentID", "", false},
      {"BannerConversionValueFactors", GetArrayDefaultData(Marketing("BannerConversionValueFactors")), false},
      {"BannerConversionValueFactors", "0.5_0.25", true},
      {"BannerConversionValueFactors", "", true},
      {"BannerConversionValueFactors", nan22, true},
      {"InterstitialConversionValueFactors", "inf" + nan22.substr(3), true},
  };
  for (const Case& c : cases) {
    const RemoteConfigField& field = Marketing(c.key);
    std::string failure;
    const auto value = field.Convert(c.text, failure);
    // Stops the test here, since the next lines dereference the value.
    ASSERT_TRUE(value) << c.key << " " << c.text << ": " << failure;
    const std::string refusal = field.Refusal(*value);
    // An empty refusal means the value is accepted.
    EXPECT_EQ(!refusal.empty(), c.refused) << c.key << " " << c.text << ": " << refusal;
  }
  EXPECT_EQ(Marketing("InterstitialCooldown").Refusal(std::int64_t{-1}),
            "must be an integer from 0 to 2147483647");
  EXPECT_EQ(Marketing("BannerConversionValueFactors").Refusal(std::vector<float>{}),
            "must be 22 finite numbers");
}

TEST_F(RemoteConfigFieldTest, AssignWritesTheField) {
  std::string failure;
  // The two factors replace the whole default list; nothing of the longer one is left behind them.
  Marketing("RewardedConversionValueFactors")
      .Assign(*Marketing("RewardedConversionValueFactors").Convert("1_2", failure));
  EXPECT_EQ(MarketingSDKRemoteConfigs::RewardedConversionValueFactors, (std::vector<float>{1, 2}));
  Sample("Mode").Assign(*Sample("Mode").Convert("Calm", failure));
  EXPECT_EQ(SampleConfigs::Mode, Gear::Calm);
  // The value arrives as a 64-bit integer and is stored in an int, which is why the range rule has
  // to be asked before assigning.
  Marketing("InterstitialCooldown").Assign(std::int64_t{45});
  EXPECT_EQ(MarketingSDKRemoteConfigs::InterstitialCooldown, 45);
}

}  // namespace
}  // namespace vowline::marketing::testing
