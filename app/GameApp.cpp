// Builds the scene in the builders' order and resets the per-app statics.
#include "app/GameApp.h"

#include "rules/GamePlayManager.h"
#include "setup/BoardSetUP.h"

GameApp::GameApp(tav::Platform& platform) : platform_(platform) {
  scene_ = std::make_unique<tav::Scene>(platform_);
  ctx_ = std::make_unique<SceneContext>(SceneContext{*scene_});
  ctx_->root = scene_->Root();
  ctx_->templates = scene_->Templates();
  BuildManagers(*ctx_);
  BuildMatchScreen(*ctx_);
  BuildShellScreens(*ctx_);
  BuildServiceScreens(*ctx_);
  BuildScreenLayout(*ctx_);
}

GameApp::~GameApp() {
  ctx_.reset();
  scene_.reset();
}

void GameApp::Start() { scene_->Start(); }
