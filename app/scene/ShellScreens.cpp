// Scene content: to be laid out by its owner.
#include "app/scene/SceneContext.h"

void BuildShellScreens(SceneContext&) {}
