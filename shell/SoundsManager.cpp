// SoundsManager: placeholder until its owner lands the real implementation.
#include "shell/SoundsManager.h"

SoundsManager* SoundsManager::instance = nullptr;
SoundsManager::SoundsManager() { for (size_t i = 0; i < audioClips.size(); ++i) audioClips[i] = kClipNames[i]; }
SoundsManager::~SoundsManager() { if (instance == this) instance = nullptr; }
void SoundsManager::OnCreated() { if (!instance) instance = this; }
void SoundsManager::OnFirstEnabled() {}
