/*
 * Runs DataCollectionManager through whole consent starts against fake GDPR, ATT and app group
 * platforms, and checks what it stores, reports and allows to be shared. A test first fixes the
 * settings, the fake's static answer and the stored preferences, then calls Create and Initialize,
 * and uses Step to let frames pass, because parts of the check finish only on a later frame. The
 * manager's events feed the counters and lists of the fixture, which the assertions read. Panels
 * are answered by clicking their real buttons, so a click travels through the panel to the
 * manager, both stores and the events.
 */
#include "marketing/core/data_collection_manager.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "marketing/core/app_group_manager.h"
#include "marketing/core/marketing_types.h"
#include "marketing/core/privacy_policy_panel.h"
#include "platform/engine/application.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/object.h"
#include "platform/engine/preferences.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"
#include "tests/marketing/core/consent_fakes.h"
#include "tests/marketing/marketing_test.h"

namespace vowline::marketing::testing {
namespace {

using engine::Preferences;

class DataCollectionManagerTest : public MarketingTest {
 protected:
  // The fake's answer and answerAtOnce are static and outlive a test, so each test starts by
  // resetting them. The fakes are registered before a manager is built from the type names in the
  // settings, and the engine and marketing types before the panel template is loaded.
  DataCollectionManagerTest() {
    RegisterConsentFakes();
    FakeGDPRPlatform::answer = GDPRComplianceResult::Unknown;
    FakeGDPRPlatform::answerAtOnce = true;
    settings.AppGroupPlatformTypeName = "test::FakeAppGroupPlatform";
    settings.GDPRPlatformTypeName = "test::FakeGDPRPlatform";
    settings.ATTPlatformTypeName = "test::FakeATTPlatform";
    engine::RegisterEngineTypes();
    RegisterMarketingTypes();
    engine::Resources::SetContentRoot(engine::Resources::DefaultContentRoot());
    settings.PrivacyPolicyPanelTemplate.value =
        engine::Resources::LoadTemplate("Marketing/PrivacyPolicyPanel");
    // The opener is held by the application and captures this fixture, so the destructor has to
    // replace it before the fixture's memory goes away.
    engine::Application::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
  }
  ~DataCollectionManagerTest() override { engine::Application::SetUrlOpener({}); }

  // Simulates an application start: preferences survive it, while the managers and their fake
  // platforms are new. The old manager goes first because it was built on the old app group
  // manager, which the next assignment destroys. The recorded events are not cleared, so counts
  // run on across starts unless a test resets them.
  void Create() {
    manager.reset();
    appGroup = std::make_unique<AppGroupManager>(Host(), settings);
    manager = std::make_unique<DataCollectionManager>(Host(), settings, *appGroup);
    manager->OnConsentCheckFinished.Subscribe([this] { ++finished; });
    manager->OnConsentPanelClosed.Subscribe([this](bool accepted) { closed.push_back(accepted); });
    manager->OnConsentStatusChanged.Subscribe([this](ConsentStatus s) { written.push_back(s); });
  }
  // A start with these values stored (as preference integers; the group store starts empty).
  void Store(ConsentStatus status, GDPRComplianceResult result) {
    // Only the preferences are written. Call this before Create to imitate values left by an
    // earlier session; with the group store empty, the status then comes from the preference.
    Preferences::SetInt(DataCollectionManager::kConsentStatusKey, static_cast<int>(status));
    Preferences::SetInt(DataCollectionManager::kComplianceResultKey, static_cast<int>(result));
  }
  std::vector<PrivacyPolicyPanel*> Panels() {
    std::vector<PrivacyPolicyPanel*> panels;
    World().FindObjectsOfType<PrivacyPolicyPanel>(panels, true);
    return panels;
  }
  // Dereferences without a check, so it may be called only while a panel is open; PanelInstance is
  // null again as soon as the panel is answered.
  PrivacyPolicyPanel& Panel() { return *manager->PanelInstance(); }
  // The consent status where both stores agree on it; -1 where they do not.
  int StoredStatus() {
    // The default of -2 differs from the -1 used for disagreement and from the stored statuses, so
    // a missing preference cannot pass as a match. Group text "1" with preference 1 gives 1; text
    // "1" with preference 2, or no text at all, gives -1. The comparison is exact, so padded text
    // such as " 2 " counts as disagreement here although the manager accepts it.
    const auto text = Group().GetValue(DataCollectionManager::kConsentStatusKey);
    const int preference = Preferences::GetInt(DataCollectionManager::kConsentStatusKey, -2);
    return text && *text == std::to_string(preference) ? preference : -1;
  }
  // The unchecked casts here and in Gdpr hold only while the settings name the fake platform
  // types, as the constructor arranges.
  FakeAppGroupPlatform& Group() { return static_cast<FakeAppGroupPlatform&>(*appGroup->Platform()); }
  FakeGDPRPlatform& Gdpr() { return static_cast<FakeGDPRPlatform&>(*manager->GDPRPlatform()); }

  // Declared before the manager so that it is destroyed after it: members are destroyed in reverse
  // order, and the manager was built with a reference to this object.
  std::unique_ptr<AppGroupManager> appGroup;
  std::unique_ptr<DataCollectionManager> manager;
  int finished = 0;
  std::vector<bool> closed;
  std::vector<ConsentStatus> written;
  std::vector<std::string> opened;
};

// No Step is needed because the finished event is raised inside Initialize. The status reads
// Accepted without any user answer, yet the GDPR service is still initialised and asked once.
TEST_F(DataCollectionManagerTest, WithoutAConsentRequirementTheCheckFinishesDuringInitialize) {
  settings.ConsentRequirement = ConsentRequirement::None;
  Create();
  manager->Initialize(true, true, {});
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(manager->ConsentStatus(), ConsentStatus::Accepted);
  EXPECT_EQ(manager->GDPRComplianceResult(), GDPRComplianceResult::Unknown);
  EXPECT_EQ(Gdpr().initializeCount, 1);
  EXPECT_EQ(Gdpr().fetchCount, 1);
  EXPECT_TRUE(manager->IsDataSharable());
  EXPECT_EQ(manager->ATTConsentStatus, ATTStatus::NotAvailable);
}

// The fake answers during the fetch, but the waiting flow notices only on the next frame, hence 0
// before Step and 1 after it. The status event is raised even though None is also what an
// unanswered start reads as, and the group store receives it as the text "0".
TEST_F(DataCollectionManagerTest, AnUnknownGDPRAnswerEndsTheCheckWithStatusNoneAfterAFrame) {
  Create();
  manager->Initialize(true, true, {});
  EXPECT_EQ(finished, 0);  // the flow checks for the answer once a frame
  Step();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(written, std::vector<ConsentStatus>{ConsentStatus::None});
  EXPECT_EQ(manager->ConsentStatus(), ConsentStatus::None);
  EXPECT_EQ(Group().values.at(DataCollectionManager::kConsentStatusKey), "0");
  EXPECT_TRUE(manager->IsDataSharable());
  EXPECT_TRUE(log.Contains("test::FakeGDPRPlatform, GDPR compliance result received Unknown"));
}

// The integers 3 and 2 pin the stored form of NotRequired and DoesNotApply; renumbering either
// enum would misread the values of existing installations.
TEST_F(DataCollectionManagerTest, ADoesNotApplyAnswerIsStoredAndLaterStartsAskNothing) {
  FakeGDPRPlatform::answer = GDPRComplianceResult::DoesNotApply;
  Create();
  manager->Initialize(true, true, {});
  Step();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(manager->ConsentStatus(), ConsentStatus::NotRequired);
  EXPECT_EQ(Preferences::GetInt(DataCollectionManager::kConsentStatusKey), 3);
  EXPECT_EQ(Preferences::GetInt(DataCollectionManager::kComplianceResultKey), 2);
  EXPECT_TRUE(Panels().empty());

  // The finished count continues from 1, so 2 means one more event from the second start. The
  // fetch count belongs to the new manager's platform and starts at 0, which shows that the stored
  // result replaced the request.
  Create();  // the next start
  manager->Initialize(true, false, {});
  EXPECT_EQ(finished, 2);  // during Initialize
  EXPECT_EQ(Gdpr().fetchCount, 0);
}

// One manager serves all the cases while the stores change beneath it, so the status must be read
// from the stores on each call and not kept from construction. Text " 2 " is trimmed and beats
// preference 1, and "+1" reads as 1; empty, missing or non-numeric text yields to the preference.
TEST_F(DataCollectionManagerTest, TheAppGroupTextWinsAndAnEmptyOneFallsBackToThePreference) {
  Create();
  struct Case {
    const char* name;
    std::optional<std::string> groupText;
    int preference;
    ConsentStatus expected;
  };
  const Case cases[] = {
      {"group text wins", " 2 ", 1, ConsentStatus::Accepted},
      {"signed text", "+1", 2, ConsentStatus::Rejected},
      {"empty text", "", 2, ConsentStatus::Accepted},
      {"missing text", std::nullopt, 3, ConsentStatus::NotRequired},
      {"text that is no number", "yes", 1, ConsentStatus::Rejected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Group().values.clear();
    // A missing text leaves the key out altogether, which keeps that case distinct from a key
    // holding an empty text.
    if (c.groupText) Group().values[DataCollectionManager::kConsentStatusKey] = *c.groupText;
    Preferences::SetInt(DataCollectionManager::kConsentStatusKey, c.preference);
    EXPECT_EQ(manager->ConsentStatus(), c.expected);
  }
}

// Refusal takes both conditions, so the test adds them one at a time: rejected with no result
// stays sharable, rejected with Applies does not, and accepted with Applies is sharable again.
// Fetch delivers the new answer at once because answerAtOnce is set.
TEST_F(DataCollectionManagerTest, DataIsNotSharableOnlyWhenTheGDPRAppliesAndTheUserRejected) {
  Create();
  manager->ConsentStatus(ConsentStatus::Rejected);
  EXPECT_TRUE(manager->IsDataSharable());  // no compliance result known yet
  FakeGDPRPlatform::answer = GDPRComplianceResult::Applies;
  Gdpr().Fetch();
  EXPECT_TRUE(manager->GDPRApplies());
  EXPECT_FALSE(manager->IsDataSharable());
  manager->ConsentStatus(ConsentStatus::Accepted);
  EXPECT_TRUE(manager->IsDataSharable());
}

// With a stored status the check finishes inside Initialize and opens no panel. In the "rejected,
// unknown" row one fetch still goes out because no result is stored, but the check does not wait
// for it; the fake answers Unknown, so the data stays sharable.
TEST_F(DataCollectionManagerTest, AStoredAnswerSkipsThePanelAndAsksOnlyWhenNoResultIsStored) {
  struct Case {
    const char* name;
    ConsentStatus status;
    GDPRComplianceResult result;
    int fetches;
    bool sharable;
  };
  const Case cases[] = {
      {"accepted, applies", ConsentStatus::Accepted, GDPRComplianceResult::Applies, 0, true},
      {"rejected, applies", ConsentStatus::Rejected, GDPRComplianceResult::Applies, 0, false},
      {"rejected, unknown", ConsentStatus::Rejected, GDPRComplianceResult::Unknown, 1, true},
      {"not required", ConsentStatus::NotRequired, GDPRComplianceResult::DoesNotApply, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(c.status, c.result);
    // Create keeps the old count, so it is reset to let each row expect exactly one event.
    finished = 0;
    Create();
    // A stored result counts from the start, before Initialize and before any answer this session.
    EXPECT_EQ(manager->IsDataSharable(), c.sharable);
    manager->Initialize(true, false, {});
    EXPECT_EQ(finished, 1);  // during Initialize
    EXPECT_EQ(Gdpr().fetchCount, c.fetches);
    EXPECT_EQ(manager->ConsentStatus(), c.status);
    EXPECT_EQ(manager->IsDataSharable(), c.sharable);
    EXPECT_TRUE(Panels().empty());
  }
}

// The path of a first start: the answer Applies arrives, the panel opens on the next frame, and
// the check stays open until a button is clicked. The click then settles the status, both stores,
// the events and the sharing state before it returns.
TEST_F(DataCollectionManagerTest, AFirstStartWhereTheGDPRAppliesWaitsForTheUsersAnswer) {
  FakeGDPRPlatform::answer = GDPRComplianceResult::Applies;
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accept" : "reject");
    // Without this the second round would find the first round's Accepted status and skip the
    // panel.
    Preferences::DeleteAll();
    finished = 0;
    closed.clear();
    Create();
    manager->Initialize(true, true, {});
    Step();
    ASSERT_EQ(Panels().size(), 1u);
    PrivacyPolicyPanel& panel = Panel();
    EXPECT_TRUE(panel.gdprPanel->ActiveInHierarchy());
    EXPECT_FALSE(panel.privacyPanel->ActiveSelf());
    EXPECT_EQ(panel.gdprTitleText->text, "Thanks for Playing\nVowline");
    EXPECT_TRUE(log.Contains("GDPR panel created by request to ask user for consent."));
    // Ten idle frames show that the check does not end by itself while the panel waits for an
    // answer.
    Step(10);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(manager->IsDataSharable());  // not answered yet

    (accept ? panel.gdprAcceptButton : panel.gdprRejectButton)->Click();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(closed, std::vector<bool>{accept});
    EXPECT_TRUE(log.Contains(std::string("GDPR panel closed with result ") + (accept ? "True" : "False")));
    const ConsentStatus expected = accept ? ConsentStatus::Accepted : ConsentStatus::Rejected;
    EXPECT_EQ(StoredStatus(), static_cast<int>(expected));
    EXPECT_EQ(manager->IsDataSharable(), accept);
    // The manager lets go of the panel at the click, a frame before the object itself disappears,
    // so the two are checked separately.
    EXPECT_EQ(manager->PanelInstance(), nullptr);
    Step();  // the panel's object goes at the end of the frame
    EXPECT_TRUE(Panels().empty());
  }
}

// This flow does not wait for the compliance result: the panel is open when Initialize returns.
// With answerAtOnce off, the test sends the result by hand between opening and rejecting. The
// rejection is stored in all three cases, but it blocks sharing only with Applies.
TEST_F(DataCollectionManagerTest, ThePrivacyFlowOpensAtOnceAndARejectCountsOnlyWhereTheGDPRApplies) {
  settings.ConsentRequirement = ConsentRequirement::PrivacyPolicy;
  FakeGDPRPlatform::answerAtOnce = false;
  struct Case {
    GDPRComplianceResult result;
    bool sharable;
  };
  for (const Case& c :
       {Case{GDPRComplianceResult::Applies, false}, Case{GDPRComplianceResult::DoesNotApply, true},
        Case{GDPRComplianceResult::Unknown, true}}) {
    SCOPED_TRACE(static_cast<int>(c.result));
    Preferences::DeleteAll();
    finished = 0;
    Create();
    manager->Initialize(true, true, {});
    ASSERT_NE(manager->PanelInstance(), nullptr);  // before any compliance result
    EXPECT_TRUE(Panel().privacyPanel->ActiveInHierarchy());
    EXPECT_FALSE(Panel().gdprPanel->ActiveSelf());
    EXPECT_EQ(Gdpr().fetchCount, 1);
    EXPECT_TRUE(log.Contains("Privacy Policy panel created by request to ask user for consent."));

    Gdpr().SendGdprComplianceResult(c.result, "DE");
    Panel().privacyRejectButton->Click();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(manager->ConsentStatus(), ConsentStatus::Rejected);
    EXPECT_EQ(manager->IsDataSharable(), c.sharable);
    // Lets the closed panel's object go before the next round opens its own.
    Step();
  }
}

// Repeating the stored answer closes the panel and reports the closing, but writes no status and
// raises no finished event. A different answer does both, so the finished count goes from 1 to 2
// and listeners can take up the new sharing state.
TEST_F(DataCollectionManagerTest, APanelOpenedOnRequestChangesOnlyADifferentAnswer) {
  Store(ConsentStatus::Accepted, GDPRComplianceResult::Applies);
  Create();
  manager->Initialize(true, false, {});
  ASSERT_EQ(finished, 1);
  // Drops whatever the start itself reported, so the list holds only writes caused by the panels
  // below.
  written.clear();

  manager->ShowGDPRConsentPanel();
  manager->ShowGDPRConsentPanel();  // ignored while one is open
  manager->ShowPrivacyPolicyConsentPanel();
  ASSERT_EQ(Panels().size(), 1u);
  EXPECT_TRUE(Panel().gdprPanel->ActiveInHierarchy());
  EXPECT_FALSE(Panel().privacyPanel->ActiveSelf());  // the open panel keeps its sub-panel
  Panel().gdprAcceptButton->Click();                 // the stored answer
  EXPECT_EQ(closed, std::vector<bool>{true});
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(finished, 1);
  Step();

  manager->ShowGDPRConsentPanel();
  Panel().gdprRejectButton->Click();
  EXPECT_EQ(written, std::vector<ConsentStatus>{ConsentStatus::Rejected});
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(StoredStatus(), static_cast<int>(ConsentStatus::Rejected));
  EXPECT_FALSE(manager->IsDataSharable());
}

// The request is silently ignored under the other two requirements, even though a valid template
// is configured and no other panel is open.
TEST_F(DataCollectionManagerTest, TheGDPRPanelOpensOnRequestOnlyUnderTheGDPRRequirement) {
  for (const ConsentRequirement requirement : {ConsentRequirement::None, ConsentRequirement::PrivacyPolicy}) {
    settings.ConsentRequirement = requirement;
    Create();
    manager->ShowGDPRConsentPanel();
    EXPECT_TRUE(Panels().empty()) << static_cast<int>(requirement);
  }
}

TEST_F(DataCollectionManagerTest, ThePanelsPageButtonsOpenTheConfiguredPagesAndKeepItOpen) {
  settings.SDKConfigs.TermsOfUseURL = "https://example.org/terms";
  settings.SDKConfigs.PrivacyPolicyURL = "";
  Create();
  manager->ShowGDPRConsentPanel();
  PrivacyPolicyPanel& panel = Panel();
  panel.gdprTermsOfUseButton->Click();
  panel.gdprPrivacyPolicyButton->Click();  // no address: nothing
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/terms"});
  // Comparing addresses shows that the same panel is still open, and not a new one that replaced
  // it.
  EXPECT_EQ(manager->PanelInstance(), &panel);
  EXPECT_TRUE(closed.empty());
}

// The panel's object lives until the end of the frame, so the reference stays usable here as long
// as no Step comes between. Because closing drops the subscribers, the late reject reaches nobody
// and the manager keeps the first answer.
TEST_F(DataCollectionManagerTest, ClosingForgetsEverySubscriberAndAnswersOnce) {
  Create();
  manager->ShowGDPRConsentPanel();
  PrivacyPolicyPanel& panel = Panel();
  panel.gdprAcceptButton->Click();
  EXPECT_EQ(panel.OnPanelClosed.SubscriberCount(), 0u);
  EXPECT_EQ(panel.OnTermsOfUseRequested.SubscriberCount(), 0u);
  EXPECT_EQ(panel.OnPrivacyPolicyRequested.SubscriberCount(), 0u);
  panel.RejectButtonClicked();  // a second tap in the same frame
  EXPECT_EQ(closed, std::vector<bool>{true});
}

TEST_F(DataCollectionManagerTest, AGDPRServiceThatNeverAnswersEndsTheWaitWithUnknown) {
  FakeGDPRPlatform::answerAtOnce = false;
  settings.GDPRResultTimeout = 5.0f;
  Create();
  manager->Initialize(true, true, {});
  // The cast rounds the frame count down, so this wait ends at or before 4.9 s, just short of the
  // 5 s limit. The twelve frames that follow carry it across.
  Step(static_cast<int>(4.9 / kStep));
  EXPECT_EQ(finished, 0);
  Step(12);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(manager->ConsentStatus(), ConsentStatus::None);
  EXPECT_TRUE(manager->IsDataSharable());
  EXPECT_TRUE(Panels().empty());
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 1u);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning, "no GDPR compliance result after 5 seconds"));
  // Many more frames after the timeout must not end the check a second time.
  Step(400);
  EXPECT_EQ(finished, 1);
}

// Both reads fall back to preference 2, but only the first logs a warning. The status is read
// often, so a line per read would flood the log.
TEST_F(DataCollectionManagerTest, UnreadableStoredTextFallsBackWithOneLine) {
  Create();
  Group().values[DataCollectionManager::kConsentStatusKey] = "yes";
  Preferences::SetInt(DataCollectionManager::kConsentStatusKey, 2);
  EXPECT_EQ(manager->ConsentStatus(), ConsentStatus::Accepted);
  EXPECT_EQ(manager->ConsentStatus(), ConsentStatus::Accepted);
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 1u);
}

// With nothing to show, nobody could ever answer. The check therefore ends with status None and
// one error, so that managers waiting for the consent result are not held up.
TEST_F(DataCollectionManagerTest, WithoutAPanelTemplateTheCheckEndsWithoutAnAnswer) {
  settings.PrivacyPolicyPanelTemplate = {};
  FakeGDPRPlatform::answer = GDPRComplianceResult::Applies;
  Create();
  manager->Initialize(true, true, {});
  Step();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(manager->ConsentStatus(), ConsentStatus::None);
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 1u);
}

}  // namespace
}  // namespace vowline::marketing::testing
