#!/usr/bin/env bash
# The monkey over many seeds in parallel, each seed a long stream of random input into the game:
#   scripts/monkey.sh [--seeds N] [--first S] [--events N] [--jobs J] [--sanitize]
# Builds first (build/, or build-asan/ with --sanitize), keeps each seed's report in DIR/monkey/, and
# prints the totals, each failure with the command that replays it, and the peak memory of a run.
# Exits 1 when any seed failed or crashed.
set -euo pipefail
cd "$(dirname "$0")/.."

seeds=8
first=1
events=125000
jobs=$(( $(nproc) > 2 ? $(nproc) / 2 : 1 ))
sanitize=0
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) seeds="$2"; shift 2 ;;
    --first) first="$2"; shift 2 ;;
    --events) events="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --sanitize) sanitize=1; shift ;;
    -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "monkey.sh: unknown option '$1' (see --help)" >&2; exit 2 ;;
  esac
done
for n in "$seeds" "$first" "$events" "$jobs"; do
  case "$n" in ''|*[!0-9]*) echo "monkey.sh: '$n' is not a whole number" >&2; exit 2 ;; esac
done

bash scripts/deps.sh time  # /usr/bin/time, for the peak memory
if [ "$sanitize" = 1 ]; then
  build=build-asan
  bash scripts/build.sh "$build" -DTAV_SANITIZE=ON -DTAV_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
else
  build=build
  bash scripts/build.sh "$build"
fi
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

out="$build/monkey"
mkdir -p "$out"
rm -f "$out"/seed-*.txt "$out"/seed-*.settings*
last=$((first + seeds - 1))
echo "==> monkey: seeds $first..$last, $events events each, $jobs at a time ($build)"
start=$(date +%s)
# Each run writes its report, then its exit status and peak memory as the last two lines. Its settings
# are kept in a file of its own, so that a match left or cut short by a quit is offered again.
seq "$first" "$last" | xargs -P "$jobs" -I{} sh -c '
  f="$3/seed-$1.txt"
  /usr/bin/time -f "peak %M KiB" -o "$f.time" "$2/bin/tavolani" monkey --seed "$1" --events "$4" \
    --settings-file "$3/seed-$1.settings" >"$f" 2>&1
  echo "exit $?" >>"$f"
  cat "$f.time" >>"$f" 2>/dev/null
  rm -f "$f.time"
' sh {} "$build" "$out" "$events" || true
seconds=$(( $(date +%s) - start ))

awk -v seconds="$seconds" '
  /^monkey: seed [0-9]+, [0-9]+ events/ { runs++; events += $4; game += $6 }
  /^  input:/ { taps += $2; keys += $10; texts += $12 }
  /^  keyboard:/ { framed += $2; entered += $8 }
  /^  matches:/ { started += $2; finished += $10; left += $12; rolls += $14; moves += $16; captures += $18
                 resumed += $20; again += $22 }
  /^  standing still:/ { still += $3 }
  /^  the game quit/ { quits += $4 }
  /^monkey: FAILED/ { failed++; failures[failed] = FILENAME ": " $0 }
  /^replay:/ { replays[failed] = $0 }
  /^exit [0-9]+/ { if ($2 != 0 && $2 != 1) { crashed++; crashes[crashed] = FILENAME ": exit " $2 } }
  /^peak [0-9]+ KiB/ { if ($2 > peak) peak = $2 }
  END {
    printf "==> %d runs, %d events, %.0f s of game time, %d s on the clock\n", runs, events, game, seconds
    printf "    input: %d taps, %d keys, %d texts\n", taps, keys, texts
    printf "    keyboard: %d Tabs framed something to tap, %d Enters tapped what was framed\n", framed, entered
    printf "    matches: %d started, %d finished, %d left; %d rolls, %d moves, %d captures; %d resumed, %d played again\n", started, finished, left, rolls, moves, captures, resumed, again
    printf "    standing still %d times, each time moved on by the right taps; the game quit and reopened %d times\n", still, quits
    printf "    peak memory of a run: %.1f MiB\n", peak / 1024
    for (i = 1; i <= failed; i++) printf "    %s\n      %s\n", failures[i], replays[i]
    for (i = 1; i <= crashed; i++) printf "    crashed: %s\n", crashes[i]
    printf "==> %d failed, %d crashed\n", failed, crashed
    exit (failed + crashed > 0) ? 1 : 0
  }' "$out"/seed-*.txt
