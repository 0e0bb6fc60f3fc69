// PluginWrapper: placeholder until its owner lands the real implementation.
#include "services/PluginWrapper.h"

PluginWrapper* PluginWrapper::instance = nullptr;
PluginWrapper::~PluginWrapper() { if (instance == this) instance = nullptr; }
void PluginWrapper::OnCreated() { instance = this; }
void PluginWrapper::OnFirstEnabled() {}
