// A material: which shader draws a mesh, its main colour and texture, and named float parameters
// (the obstacle shader reads "_Transparency" as its opacity). Renderers share a material until
// code asks for their own copy (Renderer::material()).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

namespace bf {

enum class ShaderKind {
  Lit,        // diffuse + ambient + fog, vertex colours times colour times texture
  Unlit,      // colour times texture, no light
  Obstacle,   // lit, opacity from "_Transparency" (1 opaque .. 0 see-through), blended when below 1
  Transparent,// lit, alpha blended
  Particle,   // unlit, additive-ish alpha blend, no depth write
  Sky,        // drawn behind everything: a vertical gradient from `color` (top) to `secondaryColor`
};

class Material {
 public:
  Material() = default;
  explicit Material(ShaderKind k, Color c = Color::white()) : shader(k), color(c) {}

  std::string name;
  ShaderKind shader = ShaderKind::Lit;
  Color color = Color::white();
  Color secondaryColor = Color::white();  // sky horizon colour, emission, ...
  std::shared_ptr<Texture> mainTexture;
  Vector2 mainTextureScale{1, 1};

  void SetFloat(const std::string& param, float v) { floats_[param] = v; }
  float GetFloat(const std::string& param, float fallback = 0.0f) const {
    auto it = floats_.find(param);
    return it == floats_.end() ? fallback : it->second;
  }
  bool HasProperty(const std::string& param) const { return floats_.count(param) > 0; }
  // Whether this material is drawn in the blended pass.
  bool IsBlended() const;
  // Whether the two draw alike (shader, colours, texture, parameters): renderers with copies that
  // were never changed can share one draw.
  bool DrawsLike(const Material& o) const {
    return shader == o.shader && color == o.color && secondaryColor == o.secondaryColor && mainTexture == o.mainTexture &&
           mainTextureScale == o.mainTextureScale && floats_ == o.floats_;
  }

 private:
  std::map<std::string, float> floats_;
};

inline bool Material::IsBlended() const {
  switch (shader) {
    case ShaderKind::Transparent:
    case ShaderKind::Particle: return true;
    case ShaderKind::Obstacle: return GetFloat("_Transparency", 1.0f) < 0.999f;
    default: return color.a < 0.999f;
  }
}

}  // namespace bf
