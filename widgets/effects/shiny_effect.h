#pragma once
// A band of light swept across an interface element: `location` 0 has the band just off the
// element's leading edge and 1 just off its trailing edge, so it crosses the whole element in
// between. The band runs across the direction `rotation` (degrees, counter-clockwise; 0 sweeps left
// to right), is `width` of the element's extent along that direction wide and fades in over
// `softness` (0 hard edges, 1 a fade from its edges to its centre line). Inside it the element's
// colour is multiplied by 1 + `brightness` and then mixed towards white by `highlight`, both in
// proportion to how deep into the band a point lies.
//
// The effect gives the graphic on its object a material of its own (a copy of the one it had) that
// names the "ShinyEffect" interface shader and carries the settings as "_ShineLocation",
// "_ShineWidth", "_ShineSoftness", "_ShineBrightness", "_ShineRotation" and "_ShineHighlight". The
// program cuts the element's triangles along the band's edges and its inner edges, so the light
// fades linearly across the band. After changing a setting call SetVerticesDirty (or use the
// setters), which passes it to the material and so redraws the element.

#include <memory>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/render/material.h"

namespace vowline::widgets {

class ShinyEffect : public engine::Component {
 public:
  static constexpr const char* kShaderName = "ShinyEffect";

  float location = 0.0f;
  float width = 0.25f;
  float softness = 1.0f;
  float brightness = 1.0f;
  float rotation = 0.0f;
  float highlight = 0.5f;

  void SetLocation(float value) {
    location = value;
    SetVerticesDirty();
  }
  // Passes the settings to the material; the element redraws when any of them changed.
  void SetVerticesDirty();
  const std::shared_ptr<engine::Material>& EffectMaterial() const { return _material; }

  // Registers the interface shader; done once at start with the kit's types.
  static void RegisterShader();

  BOOST_DESCRIBE_CLASS(ShinyEffect, (engine::Component),
                       (location, width, softness, brightness, rotation, highlight), (), ())

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<engine::Material> _material;
  std::shared_ptr<engine::Material> _originalMaterial;
};

}  // namespace vowline::widgets
