// TokenController: placeholder until its owner lands the real implementation.
#include "board/TokenController.h"

TokenController::TokenController(const TokenController& o) : tav::ComponentOf<TokenController>(o) {
  wantsUpdate = true;
}
void TokenController::OnCreated() {}
void TokenController::Update(double) {}
