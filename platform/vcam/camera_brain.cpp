#include "platform/vcam/camera_brain.h"

#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/vcam/virtual_camera_registry.h"

namespace vowline::vcam {

void CameraBrain::OnEnable() {
  // A brain coming back shows the scene as it is now rather than finishing a blend from before.
  _live.Reset();
  _blendFrom.Reset();
  _blending = false;
  _hasOutput = false;
}

void CameraBrain::LateUpdate() {
  const float dt = ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  VirtualCamera* best = nullptr;
  if (auto* registry = GetWorld().GetService<VirtualCameraRegistry>()) {
    registry->UpdateCameras(dt);
    best = registry->Highest();
  }
  VirtualCamera* outgoing = _live.Get();
  const bool changed = best ? best != outgoing : _live.Id() != engine::HandleId{};
  if (!best) {
    // Nothing to show: the view holds where it was until a camera turns up.
    if (changed) {
      _live.Reset();
      _blendFrom.Reset();
      _blending = false;
    }
    return;
  }
  if (changed) SwitchTo(*best, outgoing);
  Advance(dt);
  WriteOutput();
  // Raised last, so a handler that switches cameras again is seen cleanly next frame.
  if (changed) OnCameraActivated.Raise(best, outgoing);
}

void CameraBrain::SwitchTo(VirtualCamera& incoming, VirtualCamera* outgoing) {
  const float time = defaultBlend.time;
  const bool cut =
      !_hasOutput || defaultBlend.style == BlendStyle::Cut || !std::isfinite(time) || !(time > 0.0f);
  const bool wasBlending = _blending;
  _blendFrom.Reset();
  _blending = !cut;
  if (_blending) {
    if (outgoing && !wasBlending) {
      _blendFrom = outgoing;
      _blendFromState = outgoing->State();
    } else {
      _blendFromState = _output;  // the pose on screen, mid-blend or left by a camera that is gone
    }
    _blendStyle = defaultBlend.style;
    _blendDuration = time;
    _blendElapsed = 0.0;
  }
  _live = &incoming;
}

void CameraBrain::Advance(float deltaTime) {
  const VirtualCamera* live = _live.Get();
  if (!live) return;
  const CameraState& target = live->State();
  _output = target;
  _hasOutput = true;
  if (!_blending) return;
  if (const VirtualCamera* from = _blendFrom.Get()) _blendFromState = from->State();
  _blendElapsed += std::isfinite(deltaTime) && deltaTime > 0.0f ? deltaTime : 0.0f;
  // A blend of n frames must end on frame n, not one frame later by a rounding error.
  if (_blendElapsed >= static_cast<double>(_blendDuration) - 1e-6) {
    _blending = false;
    _blendFrom.Reset();
    return;
  }
  _output = Interpolate(_blendFromState, target,
                        EvaluateBlend(_blendStyle, static_cast<float>(_blendElapsed / _blendDuration)));
}

void CameraBrain::WriteOutput() {
  GetTransform().SetPositionAndRotation(_output.position, _output.rotation);
  if (auto* camera = GetObject().GetComponent<engine::Camera>()) camera->fieldOfView = _output.fieldOfView;
}

}  // namespace vowline::vcam
