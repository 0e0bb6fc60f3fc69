// ScreenAdaption: placeholder definitions until the owner of this file lands the real ones.
#include "shell/ScreenAdaption.h"

void ScreenAdaption::OnFirstEnabled() {}
