// AdManager: placeholder until its owner lands the real implementation.
#include "services/AdManager.h"

AdManager* AdManager::instance = nullptr;
AdManager::~AdManager() { if (instance == this) instance = nullptr; }
void AdManager::OnCreated() { instance = this; }
void AdManager::OnFirstEnabled() {}
