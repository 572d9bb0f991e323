#pragma once
// Decides whether the user's data may be shared with the marketing services. At every start it runs
// the consent check: it asks the GDPR adapter whether the GDPR applies, asks the user where an
// answer is needed, stores the answer, runs the app-tracking step and raises
// OnConsentCheckFinished, on which the bootstrap starts the consent-gated managers and pushes
// IsDataSharable to every manager.
//
// The two stored values ("GDPRConsentStatus", "GDPRComplianceResult") live in two places at once:
// the app group store as decimal text and the preference store as an integer; a read prefers the
// app group's text and falls back to the integer when that text is missing or empty (or, with one
// warning line, when it is no decimal number).
//
// A compliance result stored by an earlier session counts as ready from construction on, so a
// stored Rejected (where the GDPR applies) is never reported as "data sharable" before this
// session's answer arrives. The GDPR flow waits for this session's answer at most
// Settings.GDPRResultTimeout seconds of real time, then goes on with what is stored.
//
// The consent panel (PrivacyPolicyPanel, from the settings' template) exists at most once; a second
// request to open it while it is open is ignored.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include <boost/describe/enum.hpp>

#include "marketing/core/att_platform_base.h"
#include "marketing/core/gdpr_platform_base.h"
#include "marketing/core/manager_apis.h"
#include "marketing/core/manager_base.h"
#include "marketing/core/privacy_policy_panel.h"
#include "platform/engine/handle.h"

namespace vowline::marketing {

class AppGroupManager;

enum class ConsentStatus : std::int32_t { None = 0, Rejected = 1, Accepted = 2, NotRequired = 3 };
BOOST_DESCRIBE_ENUM(ConsentStatus, None, Rejected, Accepted, NotRequired)

// Spelled so.
enum class GDPRConsentRequirmentReason : std::int32_t {
  NetworkError = 0,
  GeoDataJsonError = 1,
  UserCountryObligation = 2,
  UserInGameRequest = 3
};
BOOST_DESCRIBE_ENUM(GDPRConsentRequirmentReason, NetworkError, GeoDataJsonError, UserCountryObligation,
                    UserInGameRequest)

class DataCollectionManager : public ManagerBase, public DataCollectionManagerApi {
 public:
  static constexpr const char* kConsentStatusKey = "GDPRConsentStatus";
  static constexpr const char* kComplianceResultKey = "GDPRComplianceResult";

  DataCollectionManager(engine::Component& hostComponent, marketing::Settings& settings,
                        marketing::AppGroupManager& appGroupManager);
  ~DataCollectionManager() override;

  marketing::AppGroupManager* AppGroupManager;
  ATTStatus ATTConsentStatus = ATTStatus::NotDetermined;
  // Set once a compliance result has arrived in this session, or once the app-tracking step ran.
  bool complianceResultReady = false;

  engine::Event<GDPRConsentRequirmentReason> OnGDPRConsentPanelShown;
  engine::Event<bool> OnConsentPanelClosed;
  engine::Event<marketing::ConsentStatus> OnConsentStatusChanged;
  engine::Event<ATTStatus> OnATTDialogResult;
  engine::Event<> OnConsentCheckFinished;

  void Initialize(bool dataSharable, bool isFirstSession, utilities::DateTime firstSessionTime) override;
  void OnDataSharableChanged(bool /*dataSharable*/) override {}

  // Accepted / Unknown without reading anything when the settings require no consent.
  marketing::ConsentStatus ConsentStatus() const;
  // Every write raises OnConsentStatusChanged, also when the value stays the same.
  void ConsentStatus(marketing::ConsentStatus value);
  marketing::GDPRComplianceResult GDPRComplianceResult() const;
  void GDPRComplianceResult(marketing::GDPRComplianceResult value);
  // False only when the GDPR is known to apply and the user rejected.
  bool IsDataSharable() const;
  // The Android target never asks for tracking authorisation.
  bool IsIOS145OrNewer() const { return false; }
  bool ATTConsentRequired() const { return false; }

  bool GDPRApplies() const override;
  // Open the consent panel on request (for example from the settings); the GDPR one only when the
  // settings require the GDPR consent.
  void ShowGDPRConsentPanel() override;
  void ShowPrivacyPolicyConsentPanel();
  void OpenTermsOfUsePage() override;
  void OpenPrivacyPolicyPage() override;

  GDPRPlatformBase* GDPRPlatform() const { return _gdprPlatform.get(); }
  ATTPlatformBase* ATTPlatform() const { return _attPlatform.get(); }
  // The open consent panel, or null.
  PrivacyPolicyPanel* PanelInstance() const { return _panelInstance.Get(); }

 private:
  void GDPRPlatform_OnGDPRComplianceResult(marketing::GDPRComplianceResult result,
                                           const std::string& countryCode);
  void StartConsentCheck();
  engine::Routine GDPRFlow();
  void GDPRConsentResultRequired(GDPRConsentRequirmentReason reason);
  void PrivacyPolicyResultRequired();
  // False when no panel could be made from the template.
  bool OpenPanel(ConsentRequirement consentRequirement);
  void PrivacyPolicyPanel_OnPanelClosed(bool accepted);
  // Ends a consent check: marks the result ready and finishes the app-tracking step.
  void RunATTFlow();
  int ReadStored(const char* key) const;
  void WriteStored(const char* key, int value);

  std::unique_ptr<GDPRPlatformBase> _gdprPlatform;
  std::unique_ptr<ATTPlatformBase> _attPlatform;
  std::string _gdprPlatformTypeName;  // the name the adapter was made from, for log lines
  engine::Ref<PrivacyPolicyPanel> _panelInstance;
  // A compliance result has arrived from the adapter in this session.
  bool _complianceResultReceived = false;
  // Keys whose unreadable stored text has been reported, so each is reported once.
  mutable std::set<std::string> _reportedUnreadable;
};

}  // namespace vowline::marketing
