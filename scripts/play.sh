#!/usr/bin/env bash
# Installs what is missing, builds, and opens the game (or plays a simulated match when no display exists).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build
exec build/bin/tavolani "$@"
