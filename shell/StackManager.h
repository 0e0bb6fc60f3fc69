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
  void ClosePopUp();
  void HandleBackKey();
};
