// A headless app driven through the shell's screens as a person would, with short names for the
// nodes the shell tests look at.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/HeadlessGame.h"
#include "platform/Presentation.h"
#include "shell/UiManager.h"

class ShellGame : public HeadlessGame {
 public:
  explicit ShellGame(const HeadlessOptions& o = {}) : HeadlessGame(o) {}

  tav::Node* Ui(const std::string& path) { return Ctx().uiCanvas->Find(path); }
  tav::Node* Match(const std::string& path) { return Ctx().gamePlay->Find(path); }
  bool Shown(const tav::Node* n) const { return n && n->ActiveInHierarchy(); }
  bool UiShown(const std::string& path) { return Shown(Ui(path)); }
  bool MatchShown() { return Ctx().gamePlay->ActiveSelf(); }

  int Clicks() const { return Played("button_click"); }
  int Played(const std::string& clip) const {
    auto& p = platform->HeadlessAudioOrNull()->played;
    return static_cast<int>(std::count_if(p.begin(), p.end(), [&](auto& e) { return e.clip == clip; }));
  }

  // Taps a node under the interface canvas and lets its opening tween finish.
  void TapUi(const std::string& path) {
    ASSERT_TRUE(Tap(Ui(path))) << "tap did not reach " << path;
    Advance(0.5);
  }
  void TapMatch(const std::string& path) {
    ASSERT_TRUE(Tap(Match(path))) << "tap did not reach " << path;
    Advance(0.5);
  }
  void Type(const std::string& row, const std::string& text) {
    ASSERT_TRUE(Tap(Ui("Local_Selection/BG/InPutFild/" + row + "/InputField")));
    Scene().TypeText(text);
  }
  // Main menu -> versus computer -> start, or main menu -> pass-and-play -> start.
  void StartComputerMatch() {
    TapUi("Main_Menu/Computer_Button");
    TapUi("Computer_Selection/BG/Start_Button");
  }
  void StartLocalMatch() {
    TapUi("Main_Menu/Local_Button");
    TapUi("Local_Selection/BG/Start_Button");
  }
  UiManager& Manager() const { return *UiManager::instance; }
};
