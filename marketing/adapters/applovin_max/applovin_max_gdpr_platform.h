#pragma once
// The GDPR adapter that takes its answer from the MAX client's configuration: once the client
// reports that it is initialised (the MAX ad adapter starts it), the configuration's consent dialog
// state becomes the compliance result and its country code goes with it, once per initialisation,
// whether or not Fetch was called.
//
// Fetch starts nothing of its own; it only bounds the wait. When the client has not reported within
// kAnswerBound seconds of real time after a Fetch (an ad adapter that never starts the client, a
// client that never initialises), the adapter answers Unknown with "ZZ" and one warning line. Without
// a MAX client at all it answers so at once. A later initialisation still sends the real answer.

#include <memory>
#include <string>

#include "marketing/core/gdpr_platform_base.h"
#include "platform/engine/routine.h"

namespace vowline::engine {
class World;
}
namespace vowline::services::applovin {
class MaxClient;
struct MaxSdkConfiguration;
}  // namespace vowline::services::applovin

namespace vowline::marketing {

class ApplovinMaxGDPRPlatform : public GDPRPlatformBase {
 public:
  static constexpr const char* kTypeName = "vowline::marketing::ApplovinMaxGDPRPlatform";
  static constexpr const char* kUnknownCountryCode = "ZZ";
  static constexpr double kAnswerBound = 4.0;

  ApplovinMaxGDPRPlatform(engine::Component& hostComponent, marketing::Settings& settings);
  ~ApplovinMaxGDPRPlatform() override;

  void Initialize() override {}
  void Fetch() override;

 private:
  void MaxClient_OnSdkInitialized(const services::applovin::MaxSdkConfiguration& configuration);
  engine::Routine BoundAnswer();

  engine::World* _world;
  services::applovin::MaxClient* _max = nullptr;
  bool _answered = false;
  bool _bounding = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vowline::marketing
