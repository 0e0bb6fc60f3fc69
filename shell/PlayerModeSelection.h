// The mode of the current or next match.
#pragma once
#include <cstdint>

enum class PlayerModeSelection : int32_t { local = 0, cpu = 1 };
