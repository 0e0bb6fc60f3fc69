// StackManager: placeholder until its owner lands the real implementation.
#include "shell/StackManager.h"

StackManager* StackManager::instance = nullptr;
StackManager::~StackManager() { if (instance == this) instance = nullptr; }
void StackManager::OnCreated() { if (!instance) instance = this; }
void StackManager::OnFirstEnabled() {}
void StackManager::Update(double) {}
