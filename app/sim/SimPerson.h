// The simulated person: chooses among the legal options with seeded draws of its own. The scene
// engine turns its decisions into taps, the core engine hands them to the core's driver; the same
// seed gives the same decisions on both.
#pragma once
#include <cstdint>

#include "platform/Random.h"

class SimPerson {
 public:
  explicit SimPerson(uint64_t seed) { Seed(seed); }
  void Seed(uint64_t seed) { policy_.Seed(seed ^ 0x9e3779b97f4a7c15ull); }

  int ChooseColour() { return policy_.Range(0, 4); }        // at lay-out, against the computer
  int ChooseToken(int offered) { return policy_.Range(0, offered); }  // among the offered tokens, in token order
  int ChooseDie() { return policy_.Range(0, 2); }           // 0: the first value, 1: the second

  // Where its draws stand, so that a person can sit down again at a match resumed in another app.
  const core::Random& State() const { return policy_.State(); }
  void SetState(const core::Random& state) { policy_.SetState(state); }

 private:
  tav::Random policy_;
};
