// A backend that reaches into a controller: the include rule must refuse it.
#include "platform/scene.h"
#include "navigation/rooms.h"
