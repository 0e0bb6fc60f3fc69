// The one way the game opens an address: http, https and mailto only (tav::IsOpenableAddress),
// handed to the platform, never to a shell. A refused address is logged as an error.
#pragma once
#include <string>

#include "platform/Platform.h"

bool OpenExternalAddress(tav::Platform& platform, const std::string& address);
// A text fit for one log line: control characters written as escapes, cut at maxLength.
std::string LogSafe(const std::string& text, size_t maxLength = 200);
