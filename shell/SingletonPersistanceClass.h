// Start-up guard: one sound manager (tag "sound") and one back stack (tag "stack") always exist.
#pragma once
#include "platform/Node.h"

class SingletonPersistanceClass : public tav::ComponentOf<SingletonPersistanceClass> {
 public:
  tav::Node* soundManagerInstance = nullptr;  // template
  tav::Node* StackManager = nullptr;          // template
  void OnCreated() override;
};
