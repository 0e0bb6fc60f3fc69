// What the scene builders share while they lay out the node tree: the main nodes each builder makes
// and the ones later builders hang their content on. Builders run in a fixed order (see GameApp).
#pragma once
#include "platform/Node.h"
#include "platform/Scene.h"

struct SceneContext {
  tav::Scene& scene;
  tav::Node* root = nullptr;
  tav::Node* templates = nullptr;  // inactive holder of templates
  tav::Node* managers = nullptr;   // the controllers' node
  tav::Node* soundManager = nullptr;
  tav::Node* stackManager = nullptr;
  tav::Node* uiCanvas = nullptr;     // screen-space canvas of menus and panels
  tav::Node* gamePlay = nullptr;     // root of the match screen
  tav::Node* boardParent = nullptr;  // world node holding the board, scaled to the screen
  tav::Node* mainMenu = nullptr;
};

// One function per part of the scene, in the order GameApp calls them.
void BuildManagers(SceneContext& ctx);       // controllers, sound manager, back stack
void BuildMatchScreen(SceneContext& ctx);    // board, sides, tokens, dice, die-choice panel
void BuildShellScreens(SceneContext& ctx);   // main menu, selection screens, panels, winner board
void BuildServiceScreens(SceneContext& ctx); // update notice, online panel, consent, interstitial
void BuildScreenLayout(SceneContext& ctx);   // the arrangement for the screen's shape, last
