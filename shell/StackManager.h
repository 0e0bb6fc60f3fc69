// The back stack of opened panels, and the per-frame handling of the platform back key.
#pragma once
#include <vector>

#include "platform/Node.h"

class StackManager : public tav::ComponentOf<StackManager> {
 public:
  static StackManager* instance;
  std::vector<tav::Node*> stack;  // last in, first out

  StackManager() { wantsUpdate = true; }
  ~StackManager() override;
  void OnCreated() override;
  void OnFirstEnabled() override;
  void Update(double dt) override;

  void Push(tav::Node* node);
  tav::Node* Pop();
  tav::Node* Peek();
  // Hides the most recent entry still shown (the top entry when none is), keeping it on the stack.
  void ClosePopUp();
  // A panel's own close (its cancel or close button): closes the top entry only when it is that
  // panel. A screen or panel opened over it meanwhile (a tap that reached the menu while the panel
  // was still growing) stays open.
  void ClosePopUpOf(const tav::Node* panel);
  void HandleBackKey();
};
