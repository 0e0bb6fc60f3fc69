// SingletonPersistanceClass: placeholder until its owner lands the real implementation.
#include "shell/SingletonPersistanceClass.h"

void SingletonPersistanceClass::OnCreated() {}
