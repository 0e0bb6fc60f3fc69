// ComputerMode: placeholder until its owner lands the real implementation.
#include "setup/ComputerMode.h"

ComputerMode* ComputerMode::instince = nullptr;
ComputerMode::~ComputerMode() { if (instince == this) instince = nullptr; }
void ComputerMode::OnCreated() { if (!instince) instince = this; }
