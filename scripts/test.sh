#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite headless (virtual clock, offscreen SDL).
# Arguments are handed to CMake (CI: scripts/test.sh -DCMAKE_BUILD_TYPE=Release -DTAV_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build "$@"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir build --output-on-failure --timeout 300 -j"$(nproc)"
echo "==> All tests passed"
