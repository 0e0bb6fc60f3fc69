// TokenController: placeholder definitions until the owner of this file lands the real ones.
#include "board/TokenController.h"

TokenController::TokenController(const TokenController& o) : tav::ComponentOf<TokenController>(o) { wantsUpdate = true; }

void TokenController::SetTokenLayerToNormal() {}
void TokenController::ClearTextOnToken() {}
void TokenController::OnTap() {}
void TokenController::OnCreated() {}
void TokenController::Update(double) {}
