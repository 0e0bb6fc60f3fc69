#!/usr/bin/env bash
# Builds the browser version into build-web/ (installing what is missing) and serves it on this
# machine, printing the address: scripts/web.sh [--build-only] [--port N]
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
port=8765
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    -h|--help) echo "usage: scripts/web.sh [--build-only] [--port N]"; exit 0 ;;
    *) echo "scripts/web.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done
# Emscripten and its optimiser's parser, the font tools that cut the web font, DejaVu itself.
bash scripts/deps.sh emscripten node-acorn nodejs python3-fonttools python3-brotli fonts-dejavu-core nlohmann-json3-dev
# The optimiser finds its parser among Debian's Node modules.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DTAV_WITH_SDL=OFF -DTAV_WITH_CURL=OFF \
  -DTAV_BUILD_TESTS=OFF -DTAV_BUILD_BENCH=OFF >/dev/null
cmake --build build-web -j"$jobs"
echo "==> Built the web version in build-web/site"
[ "$build_only" = 1 ] && exit 0
exec node platform/web/serve.mjs build-web/site "$port"
