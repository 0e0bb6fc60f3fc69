// StackManager: placeholder definitions until the owner of this file lands the real ones.
#include "shell/StackManager.h"

StackManager* StackManager::instance = nullptr;
StackManager::~StackManager() { if (instance == this) instance = nullptr; }
void StackManager::OnCreated() { if (!instance) instance = this; }
void StackManager::OnFirstEnabled() {}
void StackManager::Update(double) {}

void StackManager::Push(tav::Node*) {}
tav::Node* StackManager::Pop() { return {}; }
tav::Node* StackManager::Peek() { return {}; }
void StackManager::ClosePopUp() {}
void StackManager::HandleBackKey() {}
