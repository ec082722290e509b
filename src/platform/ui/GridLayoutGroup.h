// GridLayoutGroup lives with the other layout groups.
#pragma once

#include "platform/ui/LayoutGroup.h"
