// Every sound effect of the app through one audio source on this node; applies the stored sound
// setting when first enabled. Clip indices: 0 dice throw, 1 token move, 2 token kill, 3 unused,
// 4 button click, 5 token home (firework), 6 winner rocket.
#pragma once
#include <array>
#include <string>

#include "platform/Node.h"
#include "platform/Presentation.h"

inline constexpr std::array<const char*, 7> kClipNames = {
    "dice_throw", "token_move", "token_kill", "unused", "button_click", "token_home", "winner_rocket"};

class SoundsManager : public tav::ComponentOf<SoundsManager> {
 public:
  static SoundsManager* instance;
  std::array<std::string, 7> audioClips;

  SoundsManager();
  ~SoundsManager() override;
  void OnCreated() override;
  void OnFirstEnabled() override;

  void DiceThrows();
  void TokrenMoveSound();
  void TokenKillSound();
  void UIButtonClickSound();
  void ForkParticalSound();
  void RoketParticalSound();
  void SoundOn();
  void SoundOff();
  void StopSound();
  void SetAllSoundStatus();

  tav::AudioSource* Source() const;

 private:
  void Play(int index);
};
