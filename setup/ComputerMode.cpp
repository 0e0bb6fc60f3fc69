// ComputerMode: placeholder definitions until the owner of this file lands the real ones.
#include "setup/ComputerMode.h"

ComputerMode* ComputerMode::instince = nullptr;
ComputerMode::~ComputerMode() { if (instince == this) instince = nullptr; }
void ComputerMode::OnCreated() { if (!instince) instince = this; }

void ComputerMode::TwoPlayer() {}
void ComputerMode::FourPlayer() {}
void ComputerMode::SetPlayer(int32_t) {}
void ComputerMode::ColorSelect(int32_t) {}
void ComputerMode::StartGame() {}
void ComputerMode::Back() {}
void ComputerMode::ResetComputerMoad() {}
