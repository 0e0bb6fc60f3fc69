// SoundsManager: placeholder definitions until the owner of this file lands the real ones.
#include "shell/SoundsManager.h"

SoundsManager* SoundsManager::instance = nullptr;
SoundsManager::SoundsManager() { for (size_t i = 0; i < audioClips.size(); ++i) audioClips[i] = kClipNames[i]; }
SoundsManager::~SoundsManager() { if (instance == this) instance = nullptr; }
void SoundsManager::OnCreated() { if (!instance) instance = this; }
void SoundsManager::OnFirstEnabled() {}

void SoundsManager::DiceThrows() {}
void SoundsManager::TokrenMoveSound() {}
void SoundsManager::TokenKillSound() {}
void SoundsManager::UIButtonClickSound() {}
void SoundsManager::ForkParticalSound() {}
void SoundsManager::RoketParticalSound() {}
void SoundsManager::SoundOn() {}
void SoundsManager::SoundOff() {}
void SoundsManager::StopSound() {}
void SoundsManager::SetAllSoundStatus() {}
tav::AudioSource* SoundsManager::Source() const { return {}; }
void SoundsManager::Play(int) {}
