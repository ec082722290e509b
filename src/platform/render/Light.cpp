/*
 * Chooses the scene's sun and reaches the render settings, both through the current engine
 * context.
 */
#include "platform/render/Light.h"

#include "platform/engine/EngineContext.h"
#include "platform/render/RenderSettings.h"

namespace bf {

Light* Light::sun() {
  if (!CurrentEngineContext()) return nullptr;
  // A set sun that is not live or not directional falls through to the search below.
  if (Light* s = RenderSettings::Get().sun.get(); s && IsLive(s) && s->type == LightType::Directional)
    return s;
  for (Light* l : instances())
    if (l->type == LightType::Directional && IsLive(l)) return l;
  return nullptr;
}

RenderSettings& RenderSettings::Get() { return RequireEngineContext().emplace<RenderSettings>(); }

// Does nothing without a current context, whereas Get() requires one.
void RenderSettings::Reset() {
  // Assigned in place: references to the settings stay valid.
  if (EngineContext* ctx = CurrentEngineContext()) ctx->emplace<RenderSettings>() = RenderSettings{};
}

}  // namespace bf
