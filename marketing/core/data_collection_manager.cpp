/*
 * Runs the consent check and keeps its two answers, the compliance result and the consent status,
 * in both stores. Initialize starts the adapters, then the check either ends at once on a settled
 * status, opens the panel for the privacy policy, or runs GDPRFlow, which waits for the adapter
 * before it decides whether the panel is needed. These paths meet in RunATTFlow, which tells the
 * listeners that the check has ended. Both answers are read afresh from the stores at each use,
 * because the adapter may report at any moment.
 */
#include "marketing/core/data_collection_manager.h"

#include <boost/describe/enum_to_string.hpp>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

#include "marketing/core/app_group_manager.h"
#include "marketing/core/marketing_platforms.h"
#include "marketing/core/marketing_settings.h"
#include "marketing/core/offline_platform_names.h"
#include "marketing/core/sdk_log.h"
#include "marketing/core/sdk_text.h"
#include "platform/engine/application.h"
#include "platform/engine/object.h"
#include "platform/engine/preferences.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace vowline::marketing {

namespace {

template <typename E>
std::string Name(E value) {
  // The empty default is what a number outside the enumeration gives, which can happen because
  // stored integers are cast to the enumerations as they are.
  return boost::describe::enum_to_string(value, "");
}

// Decimal text with surrounding white space and a sign allowed; none for anything else.
std::optional<int> ParseStoredInt(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  // from_chars takes a minus sign but neither a plus sign nor leading white space, so both are
  // stripped first: " +2 " gives 2.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses text that is only partly a number: "2x" parses as 2 but stops at the x.
  // A number too large for int sets the error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string ResolvedName(const std::string& name, std::string_view fallback) {
  return MarketingPlatforms().Contains(name) ? name : std::string(fallback);
}

}  // namespace

DataCollectionManager::DataCollectionManager(engine::Component& hostComponent, marketing::Settings& settings,
                                             marketing::AppGroupManager& appGroupManager)
    : ManagerBase(hostComponent, settings), AppGroupManager(&appGroupManager) {
  InitializeTime = ManagerInitializeTime::SDKInitialize;
  // A negative delay counts whole frames, so the consent check starts one frame after SDK start.
  InitializeDelay = -1.0f;
  _gdprPlatform = CreatePlatform<GDPRPlatformBase>(settings.GDPRPlatformTypeName, kDummyGDPRPlatformName,
                                                   hostComponent, settings);
  _gdprPlatformTypeName = ResolvedName(settings.GDPRPlatformTypeName, kDummyGDPRPlatformName);
  _attPlatform = CreatePlatform<ATTPlatformBase>(settings.ATTPlatformTypeName, kDummyATTPlatformName,
                                                 hostComponent, settings);
  if (_gdprPlatform) {
    // Subscribed here, before Initialize or Fetch can run, because an adapter may answer inside
    // either call.
    _gdprPlatform->OnGDPRComplianceResult.Subscribe(
        this, &DataCollectionManager::GDPRPlatform_OnGDPRComplianceResult);
  }
  // An earlier session's answer holds until this session's arrives.
  complianceResultReady = GDPRComplianceResult() != GDPRComplianceResult::Unknown;
  SDKLog::Info("GDPRManager, created with saved GDPR consent status " + Name(ConsentStatus()) + ".");
}

DataCollectionManager::~DataCollectionManager() {
  if (_gdprPlatform) _gdprPlatform->OnGDPRComplianceResult.UnsubscribeOwner(this);
  if (PrivacyPolicyPanel* panel = _panelInstance.Get()) panel->OnPanelClosed.UnsubscribeOwner(this);
}

// When neither store holds a value the result is 0, which is None for the status and Unknown for
// the compliance result, so a first start reads as "not asked yet".
int DataCollectionManager::ReadStored(const char* key) const {
  if (const auto text = AppGroupManager->GetValue(key); text && !text->empty()) {
    if (const auto value = ParseStoredInt(*text)) return *value;
    // The store only ever holds what this manager wrote: the preference integer, written right
    // after the text, is the value to go on with.
    if (_reportedUnreadable.insert(key).second) {
      SDKLog::Warning("GDPRManager, the app group value of " + std::string(key) +
                      " is no number; using the stored preference value.");
    }
  }
  return engine::Preferences::GetInt(key, 0);
}

void DataCollectionManager::WriteStored(const char* key, int value) {
  // Both stores must change together: a read prefers the text, so an integer written alone would
  // stay hidden behind the older text.
  AppGroupManager->SetValue(key, std::to_string(value));
  engine::Preferences::SetInt(key, value);
}

marketing::ConsentStatus DataCollectionManager::ConsentStatus() const {
  // The stored answer is left untouched and counts again if the settings later require consent.
  if (Settings->ConsentRequirement == ConsentRequirement::None) return ConsentStatus::Accepted;
  return static_cast<marketing::ConsentStatus>(ReadStored(kConsentStatusKey));
}

void DataCollectionManager::ConsentStatus(marketing::ConsentStatus value) {
  // Stored before the event goes out, so a listener that reads the stores finds the new value.
  WriteStored(kConsentStatusKey, static_cast<int>(value));
  OnConsentStatusChanged.Raise(value);
}

marketing::GDPRComplianceResult DataCollectionManager::GDPRComplianceResult() const {
  if (Settings->ConsentRequirement == ConsentRequirement::None) return GDPRComplianceResult::Unknown;
  return static_cast<marketing::GDPRComplianceResult>(ReadStored(kComplianceResultKey));
}

void DataCollectionManager::GDPRComplianceResult(marketing::GDPRComplianceResult value) {
  WriteStored(kComplianceResultKey, static_cast<int>(value));
}

bool DataCollectionManager::GDPRApplies() const {
  return complianceResultReady && GDPRComplianceResult() == GDPRComplianceResult::Applies;
}

bool DataCollectionManager::IsDataSharable() const {
  // Rejected alone does not stop sharing: with DoesNotApply or Unknown the result is still true,
  // and so it is with Applies while the status is None.
  return !(GDPRApplies() && ConsentStatus() == ConsentStatus::Rejected);
}

void DataCollectionManager::GDPRPlatform_OnGDPRComplianceResult(marketing::GDPRComplianceResult result,
                                                                const std::string&) {
  SDKLog::Info(_gdprPlatformTypeName + ", GDPR compliance result received " + Name(result));
  complianceResultReady = true;
  // Unlike complianceResultReady, which a stored result or the end of a check also sets, this flag
  // means an answer from this session, and GDPRFlow waits on it.
  _complianceResultReceived = true;
  GDPRComplianceResult(result);
}

void DataCollectionManager::Initialize(bool, bool, utilities::DateTime) {
  // The adapters come first because the check may call Fetch straight away. The arguments go
  // unused: this manager is itself the source of the sharing permission.
  if (_gdprPlatform) _gdprPlatform->Initialize();
  if (_attPlatform) _attPlatform->Initialize();
  StartConsentCheck();
}

void DataCollectionManager::StartConsentCheck() {
  SDKLog::Info("GDPRManager, starting consent check");
  if (ConsentStatus() != ConsentStatus::None) {
    // The answer is not waited for; it is stored when it comes, and the check ends now on the
    // settled status.
    if (GDPRComplianceResult() == GDPRComplianceResult::Unknown && _gdprPlatform) _gdprPlatform->Fetch();
    RunATTFlow();
    return;
  }
  switch (Settings->ConsentRequirement) {
    case ConsentRequirement::PrivacyPolicy:
      PrivacyPolicyResultRequired();
      // The result is fetched for the stores and for GDPRApplies; the panel does not depend on it.
      if (_gdprPlatform) _gdprPlatform->Fetch();
      break;
    case ConsentRequirement::GDPR:
      HostComponent->StartRoutine(GDPRFlow());
      break;
    // ConsentRequirement::None does not get this far, since its status reads Accepted and the
    // branch above returns.
    default:
      RunATTFlow();
      break;
  }
}

engine::Routine DataCollectionManager::GDPRFlow() {
  SDKLog::Info("GDPRManager, waiting for consent", "GDPRFlow");
  if (_gdprPlatform) _gdprPlatform->Fetch();
  // An adapter that never answers must not hold the consent-gated managers back for ever.
  const double timeout = Settings->GDPRResultTimeout;
  const double deadline = engine::Time::unscaledTime() + timeout;
  // If the adapter has already answered, even inside Fetch, the condition holds from the first
  // test. Unscaled time keeps the deadline running while the game is paused.
  const engine::WaitUntil answered{
      [this, deadline] { return _complianceResultReceived || engine::Time::unscaledTime() >= deadline; }};
  co_await answered;
  if (!_complianceResultReceived) {
    SDKLog::Warning("GDPRManager, no GDPR compliance result after " + NumberText(timeout) +
                    " seconds; going on with the stored result " + Name(GDPRComplianceResult()) + ".");
  }
  const marketing::GDPRComplianceResult result = GDPRComplianceResult();
  if (result == GDPRComplianceResult::Applies) {
    // The check stays open here; it ends when the panel closes with an answer, or in OpenPanel if
    // no panel can be made.
    GDPRConsentResultRequired(GDPRConsentRequirmentReason::UserCountryObligation);
    co_return;
  }
  // NotRequired is a settled status, so later starts skip this flow. With an Unknown result None
  // is written, and the next start asks the adapter again.
  ConsentStatus(result == GDPRComplianceResult::DoesNotApply ? ConsentStatus::NotRequired
                                                             : ConsentStatus::None);
  RunATTFlow();
}

void DataCollectionManager::GDPRConsentResultRequired(GDPRConsentRequirmentReason) {
  // GDPRFlow runs only under this requirement, so the test matters for requests from inside the
  // game.
  if (Settings->ConsentRequirement != ConsentRequirement::GDPR) return;
  if (OpenPanel(ConsentRequirement::GDPR))
    SDKLog::Info("GDPR panel created by request to ask user for consent.");
}

void DataCollectionManager::PrivacyPolicyResultRequired() {
  if (OpenPanel(ConsentRequirement::PrivacyPolicy))
    SDKLog::Info("Privacy Policy panel created by request to ask user for consent.");
}

bool DataCollectionManager::OpenPanel(ConsentRequirement consentRequirement) {
  if (_panelInstance) return true;
  const engine::Template* source = Settings->PrivacyPolicyPanelTemplate.get();
  engine::Object* object = source ? HostComponent->GetWorld().Instantiate(*source) : nullptr;
  PrivacyPolicyPanel* panel = object ? object->GetComponentInChildren<PrivacyPolicyPanel>(true) : nullptr;
  if (!panel) {
    // The template was instantiated but holds no panel component, so the object is removed again
    // instead of staying in the world.
    if (object) HostComponent->GetWorld().Destroy(*object);
    // Without a panel nobody can answer: end the check as it stands, and ask at the next start.
    SDKLog::Error(
        "GDPRManager, the settings name no consent panel template; the consent check ends "
        "without the user's answer.");
    RunATTFlow();
    return false;
  }
  _panelInstance = panel;
  panel->ShowPanel(consentRequirement);
  panel->OnPanelClosed.Subscribe(this, &DataCollectionManager::PrivacyPolicyPanel_OnPanelClosed);
  panel->OnTermsOfUseRequested.Subscribe(this, &DataCollectionManager::OpenTermsOfUsePage);
  panel->OnPrivacyPolicyRequested.Subscribe(this, &DataCollectionManager::OpenPrivacyPolicyPage);
  return true;
}

void DataCollectionManager::PrivacyPolicyPanel_OnPanelClosed(bool accepted) {
  SDKLog::Info("GDPR panel closed with result " + std::string(BoolText(accepted)));
  // Cleared before the event, so a listener may open a new panel from inside it.
  _panelInstance = nullptr;
  OnConsentPanelClosed.Raise(accepted);
  const marketing::ConsentStatus status = accepted ? ConsentStatus::Accepted : ConsentStatus::Rejected;
  // With Accepted stored, accepting again stops here. A change to Rejected is written and runs
  // RunATTFlow again, so listeners can pick up the new sharing permission.
  if (status == ConsentStatus()) return;  // the stored answer: no second consent result
  ConsentStatus(status);
  RunATTFlow();
}

void DataCollectionManager::ShowGDPRConsentPanel() {
  // The stored status is not consulted, so a user who has already answered gets the panel again
  // and can change the answer.
  GDPRConsentResultRequired(GDPRConsentRequirmentReason::UserInGameRequest);
}

void DataCollectionManager::ShowPrivacyPolicyConsentPanel() { PrivacyPolicyResultRequired(); }

void DataCollectionManager::RunATTFlow() {
  // Set before the event, because GDPRApplies reads false until then and a listener asking
  // IsDataSharable would miss a stored rejection.
  complianceResultReady = true;
  ATTConsentStatus = ATTStatus::NotAvailable;
  OnConsentCheckFinished.Raise();
}

void DataCollectionManager::OpenTermsOfUsePage() {
  // An empty address makes the request do nothing; the privacy policy page follows the same rule.
  if (!Settings->SDKConfigs.TermsOfUseURL.empty())
    engine::Application::OpenURL(Settings->SDKConfigs.TermsOfUseURL);
}

void DataCollectionManager::OpenPrivacyPolicyPage() {
  if (!Settings->SDKConfigs.PrivacyPolicyURL.empty()) {
    engine::Application::OpenURL(Settings->SDKConfigs.PrivacyPolicyURL);
  }
}

}  // namespace vowline::marketing
