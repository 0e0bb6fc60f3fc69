// BoardSetUP: placeholder definitions until the owner of this file lands the real ones.
#include "setup/BoardSetUP.h"

BoardSetUP* BoardSetUP::instance = nullptr;
int32_t BoardSetUP::playerSize = 2;
BoardSetUP::~BoardSetUP() { if (instance == this) instance = nullptr; }
void BoardSetUP::OnCreated() { instance = this; playerSize = 2; }

void BoardSetUP::BoardRotate() {}
void BoardSetUP::GamePlaySetUp() {}
void BoardSetUP::GeneratePlayer() {}
void BoardSetUP::PlayerTokenGenerateWithColorSet(int32_t) {}
void BoardSetUP::GlobalCheck() {}
tav::Sequence BoardSetUP::PlayerCheck(std::vector<int32_t>) { co_return; }
