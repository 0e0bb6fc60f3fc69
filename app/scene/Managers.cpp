// The controllers' node, the sound manager and the back stack (each also as a template that the
// start-up guard copies when the live one is missing).
#include "app/scene/SceneContext.h"
#include "platform/Presentation.h"
#include "rules/GamePlayManager.h"
#include "rules/MoveHint.h"
#include "services/AdManager.h"
#include "services/PluginWrapper.h"
#include "services/RemoteConfigManager.h"
#include "setup/BoardSetUP.h"
#include "setup/ComputerMode.h"
#include "setup/LocalMode.h"
#include "shell/MatchResume.h"
#include "shell/SingletonPersistanceClass.h"
#include "shell/SoundsManager.h"
#include "shell/StackManager.h"
#include "shell/StatisticsManager.h"
#include "shell/UiManager.h"

using tav::Node;

void BuildManagers(SceneContext& ctx) {
  Node* m = ctx.root->AddChild("Managers");
  ctx.managers = m;
  m->AddComponent<UiManager>();
  m->AddComponent<GamePlayManager>();
  m->AddComponent<MoveHint>();
  m->AddComponent<BoardSetUP>();
  m->AddComponent<ComputerMode>();
  m->AddComponent<LocalMode>();
  m->AddComponent<RemoteConfigManager>();
  m->AddComponent<AdManager>();
  m->AddComponent<PluginWrapper>();
  m->AddComponent<StatisticsManager>();
  m->AddComponent<MatchResume>();

  Node* soundTemplate = ctx.templates->AddChild("SoundManager");
  soundTemplate->tag = "sound";
  soundTemplate->AddComponent<tav::AudioSource>();
  soundTemplate->AddComponent<SoundsManager>();
  Node* stackTemplate = ctx.templates->AddChild("StackManager");
  stackTemplate->tag = "stack";
  stackTemplate->AddComponent<StackManager>();

  // Copied only once both templates have their tag and components, so that the live nodes start
  // out complete.
  ctx.soundManager = ctx.scene.Instantiate(soundTemplate, ctx.root);
  ctx.stackManager = ctx.scene.Instantiate(stackTemplate, ctx.root);

  auto* guard = m->AddComponent<SingletonPersistanceClass>();
  // The guard is given the templates, not the live copies kept in ctx, so it still has a source
  // when a live node is gone.
  guard->soundManagerInstance = soundTemplate;
  guard->StackManager = stackTemplate;
}
