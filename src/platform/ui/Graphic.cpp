/*
 * Finds the widget's rectangle through its object, or null when it has none.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"

namespace bf {

RectTransform* Graphic::rectTransform() const { return gameObject() ? gameObject()->rectTransform() : nullptr; }

}  // namespace bf
