// LocalMode: placeholder until its owner lands the real implementation.
#include "setup/LocalMode.h"

LocalMode* LocalMode::instince = nullptr;
LocalMode::~LocalMode() { if (instince == this) instince = nullptr; }
void LocalMode::OnCreated() { instince = this; }
