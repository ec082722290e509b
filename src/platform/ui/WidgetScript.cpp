/*
 * Resolves an object path to a screen point and queues a press there; every reason not to press is
 * decided in the centre lookup, so the click sends input only for a point it got back.
 */
#include "platform/ui/WidgetScript.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/EventSystem.h"

namespace bf {

std::optional<Vector2> WidgetCenter(std::string_view path) {
  EventSystem* es = EventSystem::current();
  GameObject* g = GameObject::Find(path);
  if (!es || !g || !g->activeInHierarchy() || !g->rectTransform()) return std::nullopt;
  // Runs before ScreenRect is read, so that the point matches objects moved or activated since the
  // last layout.
  es->UpdateLayout();
  const Rect r = es->ScreenRect(g->rectTransform());
  if (r.width <= 0 || r.height <= 0) return std::nullopt;
  return Vector2{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

bool ClickWidget(InputScript& script, std::string_view path, int finger) {
  const std::optional<Vector2> at = WidgetCenter(path);
  if (!at) return false;
  if (finger >= 0)
    script.Tap(*at, finger);
  else
    script.Click(*at);
  return true;
}

}  // namespace bf
