// Watches the platform's network reachability on the main loop, cheaply (one look every
// pollSeconds of frame time), and reports each change to the plug-in bridge's callback as the
// phone's plug-in would: "true" when a route appeared, "false" when it went.
#pragma once
#include "platform/Node.h"
#include "platform/Services.h"

class ReachabilityMonitor : public tav::ComponentOf<ReachabilityMonitor> {
 public:
  double pollSeconds = 1.0;

  ReachabilityMonitor() { wantsUpdate = true; }
  void OnFirstEnabled() override;
  void Update(double dt) override;

 private:
  bool Connected() const;
  bool known_ = false;
  bool connected_ = false;
  double sinceLook_ = 0;
};
