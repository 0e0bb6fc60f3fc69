// BoardSetUP: placeholder until its owner lands the real implementation.
#include "setup/BoardSetUP.h"

BoardSetUP* BoardSetUP::instance = nullptr;
int32_t BoardSetUP::playerSize = 2;
BoardSetUP::~BoardSetUP() { if (instance == this) instance = nullptr; }
void BoardSetUP::OnCreated() { instance = this; playerSize = 2; }
