#pragma once
// The camera brain sits on the real camera's object and shows the virtual cameras through it. Each
// frame it updates every enabled virtual camera, picks the live one (enabled, active in the
// hierarchy, highest priority; among equals the most recently enabled or raised) and writes the
// live pose to its own transform and the lens to the Camera on its object.
//
// When the live camera changes it blends from the previous pose over `defaultBlend` (a time of 0 or
// the Cut style cuts at once; the first camera a brain shows always cuts). The outgoing camera keeps
// moving during the blend while it exists; a switch in the middle of a blend starts a fresh blend
// from the pose on screen at that moment. Blends and damping run on game time, or on real time with
// `ignoreTimeScale`, so a paused game can still move its cameras.
//
// The brain runs in LateUpdate with ExecutionOrder kExecutionOrder, after every other component's
// Update, routines, tweens and ordinary LateUpdates moved their objects, and before rendering. A
// component that must see the final camera pose of the frame runs after it (a larger order) or in
// the render phase.

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/reflection.h"
#include "platform/vcam/camera_state.h"
#include "platform/vcam/virtual_camera.h"

namespace vowline::vcam {

class CameraBrain : public engine::Component {
 public:
  static constexpr int kExecutionOrder = 10000;

  BlendDefinition defaultBlend;
  bool ignoreTimeScale = false;

  // Raised after the brain switched to `incoming`; `outgoing` is the camera it left (null when there
  // was none or it is gone). Not raised when the last camera goes away: the view simply holds.
  engine::Event<VirtualCamera*, VirtualCamera*> OnCameraActivated;

  VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }
  bool IsBlending() const { return _blending; }
  // The pose and lens on screen this frame.
  const CameraState& OutputState() const { return _output; }

  int ExecutionOrder() const override { return kExecutionOrder; }

  BOOST_DESCRIBE_CLASS(CameraBrain, (engine::Component), (defaultBlend, ignoreTimeScale), (), ())

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void SwitchTo(VirtualCamera& incoming, VirtualCamera* outgoing);
  void Advance(float deltaTime);
  void WriteOutput();

  engine::Ref<VirtualCamera> _live;
  engine::Ref<VirtualCamera> _blendFrom;  // empty when the blend starts from a frozen pose
  CameraState _blendFromState;
  CameraState _output;
  BlendStyle _blendStyle = BlendStyle::EaseInOut;
  float _blendDuration = 0.0f;
  double _blendElapsed = 0.0;  // summed frame times; float sums drift past a frame
  bool _blending = false;
  bool _hasOutput = false;
};

}  // namespace vowline::vcam
