// UiManager: placeholder until its owner lands the real implementation.
#include "shell/UiManager.h"

UiManager* UiManager::instance = nullptr;
std::string UiManager::PLAYSTORE_URL;
std::string UiManager::appStoreLink;
UiManager::~UiManager() { if (instance == this) instance = nullptr; }
void UiManager::OnCreated() { instance = this; }
void UiManager::OnFirstEnabled() {}
void UiManager::OnDisabled() {}
