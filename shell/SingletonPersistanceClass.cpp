// Start-up guard: makes sure one sound manager and one back stack are live, creating them from
// their templates when missing.
#include "shell/SingletonPersistanceClass.h"

#include "platform/Scene.h"

namespace {
// A live node with the tag: templates carry the same tags but are not live.
bool LiveWithTag(const tav::Scene& scene, std::string_view tag) {
  for (tav::Node* n : scene.FindAllWithTag(tag)) {
    bool inTemplates = false;
    for (const tav::Node* p = n; p; p = p->Parent())
      if (p == scene.Templates()) inTemplates = true;
    if (!inTemplates) return true;
  }
  return false;
}
}  // namespace

void SingletonPersistanceClass::OnCreated() {
  tav::Scene& scene = GetScene();
  if (!LiveWithTag(scene, "sound") && soundManagerInstance) scene.Instantiate(soundManagerInstance, scene.Root());
  if (!LiveWithTag(scene, "stack") && StackManager) scene.Instantiate(StackManager, scene.Root());
}
