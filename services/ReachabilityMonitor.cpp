// Reachability monitor.
#include "services/ReachabilityMonitor.h"

#include "platform/Platform.h"
#include "services/PluginWrapper.h"

// Takes a silent baseline when first enabled, then compares later readings with it, so the bridge
// hears of changes and not of the starting state.
bool ReachabilityMonitor::Connected() const {
  return GetPlatform().app->Reachability() != tav::NetworkReachability::NotReachable;
}

void ReachabilityMonitor::OnFirstEnabled() {
  connected_ = Connected();
  known_ = true;
}

void ReachabilityMonitor::Update(double dt) {
  sinceLook_ += dt;
  if (sinceLook_ < pollSeconds) return;
  // Overshoot is dropped: a 5 s frame causes one look, not five.
  sinceLook_ = 0;
  const bool now = Connected();
  if (known_ && now == connected_) return;
  connected_ = now;
  known_ = true;
  if (PluginWrapper::instance) PluginWrapper::instance->networkStatusCallback(now ? "true" : "false");
}
