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
#include "platform/engine/application.h"
#include "platform/engine/preferences.h"

namespace vowline::marketing {

namespace {

template <typename E>
std::string Name(E value) {
  return boost::describe::enum_to_string(value, "");
}

// Decimal text with surrounding white space and a sign allowed; none for anything else.
std::optional<int> ParseStoredInt(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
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
  InitializeDelay = -1.0f;
  _gdprPlatform = CreatePlatform<GDPRPlatformBase>(settings.GDPRPlatformTypeName, kDummyGDPRPlatformName,
                                                   hostComponent, settings);
  _gdprPlatformTypeName = ResolvedName(settings.GDPRPlatformTypeName, kDummyGDPRPlatformName);
  _attPlatform = CreatePlatform<ATTPlatformBase>(settings.ATTPlatformTypeName, kDummyATTPlatformName,
                                                 hostComponent, settings);
  if (_gdprPlatform) {
    _gdprPlatform->OnGDPRComplianceResult.Subscribe(
        this, &DataCollectionManager::GDPRPlatform_OnGDPRComplianceResult);
  }
  SDKLog::Info("GDPRManager, created with saved GDPR consent status " + Name(ConsentStatus()) + ".");
}

DataCollectionManager::~DataCollectionManager() {
  if (_gdprPlatform) _gdprPlatform->OnGDPRComplianceResult.UnsubscribeOwner(this);
}

int DataCollectionManager::ReadStored(const char* key) const {
  if (const auto text = AppGroupManager->GetValue(key); text && !text->empty()) {
    // The store only holds what this manager wrote; anything else falls back to the integer.
    if (const auto value = ParseStoredInt(*text)) return *value;
  }
  return engine::Preferences::GetInt(key, 0);
}

void DataCollectionManager::WriteStored(const char* key, int value) {
  AppGroupManager->SetValue(key, std::to_string(value));
  engine::Preferences::SetInt(key, value);
}

marketing::ConsentStatus DataCollectionManager::ConsentStatus() const {
  if (Settings->ConsentRequirement == ConsentRequirement::None) return ConsentStatus::Accepted;
  return static_cast<marketing::ConsentStatus>(ReadStored(kConsentStatusKey));
}

void DataCollectionManager::ConsentStatus(marketing::ConsentStatus value) {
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
  return !(GDPRApplies() && ConsentStatus() == ConsentStatus::Rejected);
}

void DataCollectionManager::GDPRPlatform_OnGDPRComplianceResult(marketing::GDPRComplianceResult result,
                                                                const std::string&) {
  SDKLog::Info(_gdprPlatformTypeName + ", GDPR compliance result received " + Name(result));
  complianceResultReady = true;
  GDPRComplianceResult(result);
}

void DataCollectionManager::Initialize(bool, bool, utilities::DateTime) {
  if (_gdprPlatform) _gdprPlatform->Initialize();
  if (_attPlatform) _attPlatform->Initialize();
  StartConsentCheck();
}

void DataCollectionManager::StartConsentCheck() {
  SDKLog::Info("GDPRManager, starting consent check");
  if (ConsentStatus() != ConsentStatus::None) {
    if (GDPRComplianceResult() == GDPRComplianceResult::Unknown && _gdprPlatform) _gdprPlatform->Fetch();
    RunATTFlow();
    return;
  }
  switch (Settings->ConsentRequirement) {
    case ConsentRequirement::PrivacyPolicy:
      PrivacyPolicyResultRequired();
      if (_gdprPlatform) _gdprPlatform->Fetch();
      break;
    case ConsentRequirement::GDPR:
      HostComponent->StartRoutine(GDPRFlow());
      break;
    default:
      RunATTFlow();
      break;
  }
}

engine::Routine DataCollectionManager::GDPRFlow() {
  SDKLog::Info("GDPRManager, waiting for consent", "GDPRFlow");
  if (_gdprPlatform) _gdprPlatform->Fetch();
  // The adapters bound their own waiting.
  co_await engine::WaitUntil{[this] { return complianceResultReady; }};
  const marketing::GDPRComplianceResult result = GDPRComplianceResult();
  if (result == GDPRComplianceResult::Applies) {
    GDPRConsentResultRequired(GDPRConsentRequirmentReason::UserCountryObligation);
    co_return;
  }
  ConsentStatus(result == GDPRComplianceResult::DoesNotApply ? ConsentStatus::NotRequired
                                                             : ConsentStatus::None);
  RunATTFlow();
}

// No consent panel is wired to the manager: nothing opens, and a check that needs the user's
// answer waits for it.
void DataCollectionManager::GDPRConsentResultRequired(GDPRConsentRequirmentReason) {}

void DataCollectionManager::PrivacyPolicyResultRequired() {}

void DataCollectionManager::ShowGDPRConsentPanel() {
  GDPRConsentResultRequired(GDPRConsentRequirmentReason::UserInGameRequest);
}

void DataCollectionManager::ShowPrivacyPolicyConsentPanel() { PrivacyPolicyResultRequired(); }

void DataCollectionManager::RunATTFlow() {
  complianceResultReady = true;
  ATTConsentStatus = ATTStatus::NotAvailable;
  OnConsentCheckFinished.Raise();
}

void DataCollectionManager::OpenTermsOfUsePage() {
  if (!Settings->SDKConfigs.TermsOfUseURL.empty())
    engine::Application::OpenURL(Settings->SDKConfigs.TermsOfUseURL);
}

void DataCollectionManager::OpenPrivacyPolicyPage() {
  if (!Settings->SDKConfigs.PrivacyPolicyURL.empty()) {
    engine::Application::OpenURL(Settings->SDKConfigs.PrivacyPolicyURL);
  }
}

}  // namespace vowline::marketing
