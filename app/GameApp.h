// The whole app: the scene tree built in code on a given platform, started in two passes.
// Apps can be made and destroyed many times in one process (tests, the simulator).
#pragma once
#include <memory>

#include "app/scene/SceneContext.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

class GameApp {
 public:
  explicit GameApp(tav::Platform& platform);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  void Start();
  tav::Scene& GetScene() { return *scene_; }
  SceneContext& Context() { return *ctx_; }
  tav::Platform& GetPlatform() { return platform_; }

 private:
  tav::Platform& platform_;
  std::unique_ptr<tav::Scene> scene_;
  std::unique_ptr<SceneContext> ctx_;
};
