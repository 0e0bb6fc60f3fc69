// LocalMode: placeholder definitions until the owner of this file lands the real ones.
#include "setup/LocalMode.h"

LocalMode* LocalMode::instince = nullptr;
LocalMode::~LocalMode() { if (instince == this) instince = nullptr; }
void LocalMode::OnCreated() { instince = this; }

void LocalMode::TwoPlayer() {}
void LocalMode::ThreePlayer() {}
void LocalMode::FourPlayer() {}
void LocalMode::SetInputFild(int32_t) {}
void LocalMode::StringEmpty() {}
void LocalMode::StartGame() {}
void LocalMode::Back() {}
void LocalMode::ResetLocalMode() {}
