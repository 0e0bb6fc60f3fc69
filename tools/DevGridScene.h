// The development scene of the board grid generator: the box template, the parent of the boxes,
// the walking token, nine hand-picked marker nodes for the converter, and a strip of buttons that
// start each operation, with a label showing the converter's text.
#pragma once
#include "platform/Scene.h"
#include "tools/BoardGread.h"

struct DevGridNodes {
  BoardGread* grid = nullptr;
  tav::Node* boardParent = nullptr;
  tav::Node* token = nullptr;
  tav::Node* canvas = nullptr;
  tav::Node* text = nullptr;  // label with the converter's text
};

// Builds the scene under the root; call Scene::Start afterwards.
DevGridNodes BuildDevGridScene(tav::Scene& scene);
