// The sound manager: every effect is a one-shot on the audio source of this node, so all of them
// follow its volume and stopping the source silences them all.
#include "shell/SoundsManager.h"

#include "platform/Platform.h"

SoundsManager* SoundsManager::instance = nullptr;

SoundsManager::SoundsManager() {
  for (size_t i = 0; i < audioClips.size(); ++i) audioClips[i] = kClipNames[i];
}

SoundsManager::~SoundsManager() {
  if (instance == this) instance = nullptr;
}

void SoundsManager::OnCreated() {
  if (!instance) instance = this;
}

// A muted setting must be in force before the first sound plays.
void SoundsManager::OnFirstEnabled() { SetAllSoundStatus(); }

void SoundsManager::DiceThrows() { Play(0); }
void SoundsManager::TokrenMoveSound() { Play(1); }
void SoundsManager::TokenKillSound() { Play(2); }
void SoundsManager::UIButtonClickSound() { Play(4); }
void SoundsManager::ForkParticalSound() { Play(5); }
void SoundsManager::RoketParticalSound() { Play(6); }

void SoundsManager::SoundOn() {
  if (auto* s = Source()) s->SetVolume(1.f);
}

void SoundsManager::SoundOff() {
  if (auto* s = Source()) s->SetVolume(0.f);
}

void SoundsManager::StopSound() {
  if (auto* s = Source()) s->Stop();
}

void SoundsManager::SetAllSoundStatus() {
  if (auto* s = Source()) s->SetVolume(GetPlatform().Settings().GetInt("Music", 1) == 1 ? 1.f : 0.f);
}

tav::AudioSource* SoundsManager::Source() const {
  return node ? node->GetComponent<tav::AudioSource>() : nullptr;
}

void SoundsManager::Play(int index) {
  if (index < 0 || index >= static_cast<int>(audioClips.size())) return;
  if (auto* s = Source()) s->PlayOneShot(audioClips[static_cast<size_t>(index)]);
}
