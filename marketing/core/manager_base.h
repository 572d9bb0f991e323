#pragma once
// The base of every marketing manager. The bootstrap creates each manager with its host component
// (the bootstrap itself, on which the manager runs its routines and delayed calls) and the
// settings, then initialises it once at the moment the manager chose in its constructor:
//
//   InitializeTime  SDKInitialize (at start), InternetConnected (once the network is reachable),
//                   or ConsentResult (once the first consent flow has ended);
//   InitializeDelay 0 = at once, > 0 = that many seconds of game time, < 0 = that many whole frames.
//
// A manager keeps the last data-sharing permission it was given in DataSharable; the bootstrap
// passes every later change through DataSharableChanged.

#include <cstdint>
#include <string>

#include <boost/describe/enum.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "utilities/date_time.h"

namespace vowline::marketing {

struct Settings;

enum class ManagerInitializeTime : std::int32_t {
  SDKInitialize = 0,
  InternetConnected = 1,
  ConsentResult = 2
};
BOOST_DESCRIBE_ENUM(ManagerInitializeTime, SDKInitialize, InternetConnected, ConsentResult)

class ManagerBase {
 public:
  ManagerBase(engine::Component& hostComponent, marketing::Settings& settings)
      : HostComponent(&hostComponent), Settings(&settings) {}
  virtual ~ManagerBase() = default;
  ManagerBase(const ManagerBase&) = delete;
  ManagerBase& operator=(const ManagerBase&) = delete;

  ManagerInitializeTime InitializeTime = ManagerInitializeTime::SDKInitialize;
  float InitializeDelay = 0.0f;
  engine::Component* HostComponent;
  marketing::Settings* Settings;
  bool DataSharable = false;
  engine::Event<std::string> OnShowUserMessage;

  // Starts the manager and its adapter.
  virtual void Initialize(bool dataSharable, bool isFirstSession, utilities::DateTime firstSessionTime) = 0;
  virtual void OnDataSharableChanged(bool dataSharable) = 0;
  virtual void ApplicationPaused(bool /*pause*/) {}
  virtual void ApplicationFocusChanged(bool /*hasFocus*/) {}
  virtual void DrawDebugOverlay() {}
  virtual void Shutdown() {}
  virtual void ShowUserMessage(const std::string& message) { OnShowUserMessage.Raise(message); }

  void DataSharableChanged(bool dataSharable) {
    DataSharable = dataSharable;
    OnDataSharableChanged(dataSharable);
  }
};

}  // namespace vowline::marketing
