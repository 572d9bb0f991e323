#pragma once
// Chooses which of the six prepared camera set-ups films the game. Each set-up is a virtual camera;
// the brain on the real camera shows the one of highest priority and blends into it, so a switch is
// only a change of priorities: the set-up switched to gets 10, the one it replaces 9. The blend of a
// switch is written to the brain's default blend just before the priorities change, so the brain
// picks it up in the same frame.
//
// In the one-player modes a freshly built level first shows the greeting view at the meeting point,
// cut in at once, and moves to the playing character's view two seconds later; the level may be
// started only once that blend is over (`isReady`).

#include <boost/describe.hpp>

#include "game/flow/gameplay_controller.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/vcam/camera_brain.h"
#include "platform/vcam/virtual_camera.h"

namespace vowline::game {

class CameraController : public CameraControllerBase {
 public:
  static constexpr int kActiveCameraPriority = 10;
  static constexpr int kDeActiveCameraPriority = 9;
  static constexpr float kGreetingSeconds = 2.0f;

  engine::Ref<vcam::VirtualCamera> startCamera;
  engine::Ref<vcam::VirtualCamera> helloCamera;
  engine::Ref<vcam::VirtualCamera> manCamera;
  engine::Ref<vcam::VirtualCamera> girlCamera;
  engine::Ref<vcam::VirtualCamera> weddingCamera;
  engine::Ref<vcam::VirtualCamera> finalCamera;
  engine::Ref<vcam::CameraBrain> brain;
  // Seconds; used when a switch asks for the default (-1).
  float defaultBlendTime = 1.0f;
  // Whose events switch to the start and game views. When empty, the game manager's gameplay
  // controller is used, so a rig copied from its own template needs no outside reference.
  engine::Ref<GameplayController> gameplayController;

  CameraType activeCameraType = CameraType::StartCamera;

  BOOST_DESCRIBE_CLASS(CameraController, (CameraControllerBase),
                       (startCamera, helloCamera, manCamera, girlCamera, weddingCamera, finalCamera, brain,
                        defaultBlendTime, gameplayController),
                       (), ())

  // Any blendTime below 0 (the callers use -1) means defaultBlendTime. A missing set-up is logged
  // and the view stays as it is, though activeCameraType still moves on.
  void ActivateCamera(CameraType cameraType, float blendTime) override;
  // A level is built and waits for its start.
  void ActivateStartCamera();
  // A level has started with the girl or the man running first.
  void ActivateGameCamera(bool isGirlStarted);

  void SetManCameraTargets(engine::Object* target) override { SetTargets(manCamera, target); }
  void SetGirlCameraTargets(engine::Object* target) override { SetTargets(girlCamera, target); }
  void SetHelloCameraTargets(engine::Object* target) override { SetTargets(helloCamera, target); }
  void SetWeddingCameraTargets(engine::Object* target) override { SetTargets(weddingCamera, target); }
  void SetFinalCameraTargets(engine::Object* target) override { SetTargets(finalCamera, target); }

  void DeActivateCamera(vcam::VirtualCamera* camera);
  // The set-up of a type; any value outside ManCamera..Hello gives the start camera. May be null.
  vcam::VirtualCamera* GetCamera(CameraType type) const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static void SetTargets(const engine::Ref<vcam::VirtualCamera>& camera, engine::Object* target);
  engine::Routine Greeting(CameraType next);
  void StopGreeting();

  engine::Ref<GameplayController> _subscribed;
  engine::RoutineId _greeting = 0;
  bool _greetingRunning = false;
};

void RegisterCameraTypes();

}  // namespace vowline::game
