#!/usr/bin/env bash
# Start-up time and memory of the game against a bare SDL2 window, side by side in one run:
# offscreen (SDL's offscreen driver) and in a real X11 window (a private Xvfb server).
#   bench/startup.sh [BUILD_DIR] [RUNS]      (default: build, 21 runs each)
# For each program it prints the median time from its start to its first presented frame, and its
# resident memory half a second after that frame. Needs the bench targets built and Xvfb (xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
runs="${2:-21}"
bin="$build/bin"
for p in tav_startup_probe tav_bare_window tav_game_window tavolani; do
  [ -x "$bin/$p" ] || { echo "error: $bin/$p is missing; build with: cmake --build $build" >&2; exit 1; }
done
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy
unset TAVOLANI_REMOTE_CONFIG_URL

echo "== offscreen (SDL_VIDEODRIVER=offscreen), $runs runs each, taking turns"
SDL_VIDEODRIVER=offscreen "$bin/tav_startup_probe" "$runs" \
  "bare SDL2 window" "$bin/tav_bare_window" -- \
  "tavolani main menu" "$bin/tav_game_window" "$work/offscreen.settings"

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "== X11: skipped (Xvfb is not installed; apt-get install xvfb)"
  exit 0
fi
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "error: no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
echo "== X11 (Xvfb $display), $runs runs each, taking turns"
DISPLAY="$display" "$bin/tav_startup_probe" "$runs" \
  "bare SDL2 window" "$bin/tav_bare_window" -- \
  "tavolani main menu" "$bin/tavolani" --settings-file "$work/x11.settings"
