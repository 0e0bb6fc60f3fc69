#!/usr/bin/env bash
# Soak run: `tavolani simulate --check` over many matches of every side count and mode, in parallel
# processes with different seeds, then the totals: violations, stuck matches, crashes, peak memory.
#
#   bench/soak.sh [--matches N] [--procs P] [--chunk C] [--seed S] [--sides 2,3,4] [--modes cpu,local]
#                 [--bin PATH] [--timeout SECONDS] [simulate options...]
#
# --matches  matches of each side count and mode (100000)
# --procs    processes at a time (the machine's cores)
# --chunk    matches per process (2500): a process stops at its first failure, so this bounds the
#            matches a failure leaves unplayed
# --seed     seed of the first process; each process gets the next (1)
# --bin      the program (build/bin/tavolani)
# --timeout  seconds a process may take before it counts as hung (3600)
# Anything else is handed to every simulate, e.g. `bench/soak.sh --engine core` (the default) or
# `--engine scene`; one that simulate refuses stops the soak before it starts, with simulate's own
# line. Each process plays on one thread (--jobs 1; the processes are the soak's parallelism) unless
# a --jobs is handed on.
# Exit status 0 when every match was played with no failure, 1 otherwise, 2 on a usage error.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

matches=100000 procs="$(nproc)" chunk=2500 seed=1 bin="$root/build/bin/tavolani" limit=3600
sides_list=2,3,4 modes_list=cpu,local
extra=(--jobs 1)
usage() {
  sed -n '5,6p' "$0" | sed 's/^# *//' >&2
  exit 2
}
number() {  # number NAME VALUE MIN
  [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -ge "$3" ] || { echo "soak: $1 needs a whole number from $3" >&2; exit 2; }
}
while [ $# -gt 0 ]; do
  case "$1" in
    --matches) number "$1" "${2:-}" 1; matches="$2"; shift 2 ;;
    --procs) number "$1" "${2:-}" 1; procs="$2"; shift 2 ;;
    --chunk) number "$1" "${2:-}" 1; chunk="$2"; shift 2 ;;
    --seed) number "$1" "${2:-}" 0; seed="$2"; shift 2 ;;
    --timeout) number "$1" "${2:-}" 1; limit="$2"; shift 2 ;;
    --sides) [[ "${2:-}" =~ ^[234](,[234])*$ ]] || usage; sides_list="$2"; shift 2 ;;
    --modes) [[ "${2:-}" =~ ^(cpu|local)(,(cpu|local))*$ ]] || usage; modes_list="$2"; shift 2 ;;
    --bin) [ -n "${2:-}" ] || usage; bin="$2"; shift 2 ;;
    -h|--help) usage ;;
    *) extra+=("$1"); shift ;;
  esac
done
[ -x "$bin" ] || { echo "soak: no program at $bin (build it first: scripts/build.sh build)" >&2; exit 2; }
[ -x /usr/bin/time ] || bash "$root/scripts/deps.sh" time
IFS=, read -r -a sides_all <<<"$sides_list"
IFS=, read -r -a modes_all <<<"$modes_list"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# simulate refuses an option it does not know with status 2: asked once here, not by every process.
usage_status=0
"$bin" simulate --matches 1 --sides 2 --mode cpu --seed "$seed" "${extra[@]}" >/dev/null 2>"$work/usage" ||
  usage_status=$?
if [ "$usage_status" = 2 ]; then
  cat "$work/usage" >&2
  exit 2
fi

# One process: plays `count` matches and writes one line of results to its own file:
#   sides mode seed asked played exit-status peak-kB cpu-seconds
one() {
  local sides="$1" mode="$2" s="$3" count="$4" out="$work/run.$3"
  local status=0
  { /usr/bin/time -v -o "$out.time" timeout -k 10 "$limit" \
      "$bin" simulate --matches "$count" --sides "$sides" --mode "$mode" --seed "$s" --check "${extra[@]}" \
      2>"$out.err" || status=$?
    echo "$status" >"$out.status"
  } | grep -c '^match [0-9]*:' >"$out.played" || true
  local rss cpu
  rss="$(awk -F': ' '/Maximum resident set size/ {print $2}' "$out.time" 2>/dev/null || true)"
  cpu="$(awk -F': ' '/User time|System time/ {t += $2} END {print t + 0}' "$out.time" 2>/dev/null || true)"
  echo "$sides $mode $s $count $(cat "$out.played") $(cat "$out.status") ${rss:-0} ${cpu:-0}" >"$out.result"
}

start=$SECONDS
next="$seed" runs=0
echo "soak: $matches matches of each of ${sides_list//,/, } sides x ${modes_list//,/, }, $chunk a process," \
  "$procs at a time, from seed $seed: $bin${extra[*]:+ ${extra[*]}}"
for sides in "${sides_all[@]}"; do
  for mode in "${modes_all[@]}"; do
    left="$matches"
    while [ "$left" -gt 0 ]; do
      count=$((left < chunk ? left : chunk))
      while [ "$(jobs -rp | wc -l)" -ge "$procs" ]; do wait -n || true; done
      one "$sides" "$mode" "$next" "$count" &
      next=$((next + 1)) runs=$((runs + 1)) left=$((left - count))
    done
  done
done
wait

# Each failing process is named with the command that plays it again.
classify() {  # status stderr-file -> violation | stuck | hung | crash | error | ok
  local status="$1" err="$2"
  if [ "$status" = 0 ]; then echo ok
  elif [ "$status" = 124 ]; then echo hung
  elif [ "$status" -ge 128 ] || grep -qE "Sanitizer|runtime error:" "$err"; then echo crash
  elif grep -q "check failed:" "$err"; then echo violation
  elif grep -q "stuck:" "$err"; then echo stuck
  else echo error
  fi
}
declare -A played=() asked=() bad=() peak_of=()
failed=0 violations=0 stuck=0 hung=0 crashes=0 errors=0 peak=0 cpu_total=0 played_total=0 asked_total=0
for f in "$work"/run.*.result; do
  read -r sides mode s count got status rss cpu <"$f"
  key="$sides $mode"
  kind="$(classify "$status" "$work/run.$s.err")"
  played[$key]=$(( ${played[$key]:-0} + got ))
  asked[$key]=$(( ${asked[$key]:-0} + count ))
  [ "$rss" -gt "${peak_of[$key]:-0}" ] && peak_of[$key]=$rss
  [ "$rss" -gt "$peak" ] && peak=$rss
  cpu_total="$(awk -v a="$cpu_total" -v b="$cpu" 'BEGIN {print a + b}')"
  played_total=$((played_total + got)) asked_total=$((asked_total + count))
  case "$kind" in
    ok) continue ;;
    violation) violations=$((violations + 1)) ;;
    stuck) stuck=$((stuck + 1)) ;;
    hung) hung=$((hung + 1)) ;;
    crash) crashes=$((crashes + 1)) ;;
    error) errors=$((errors + 1)) ;;
  esac
  bad[$key]=$(( ${bad[$key]:-0} + 1 ))
  failed=$((failed + 1))
  [ "$failed" -le 20 ] || continue  # the totals count the rest
  why="$(grep -v '^$' "$work/run.$s.err" | head -1 || true)"
  if [ "$kind" = hung ]; then why="no end within $limit s"
  elif [ "$status" -ge 128 ]; then why="killed by signal $((status - 128))${why:+; $why}"
  fi
  echo "  $kind (status $status) after $got of $count matches: ${why:-no message}"
  echo "    again: $bin simulate --matches $count --sides $sides --mode $mode --seed $s --check${extra[*]:+ ${extra[*]}}"
done
for sides in "${sides_all[@]}"; do
  for mode in "${modes_all[@]}"; do
    key="$sides $mode"
    printf '  %s sides %-5s %8d of %d matches played, %d failed processes, peak %.1f MiB\n' "$sides" "$mode" \
      "${played[$key]:-0}" "${asked[$key]:-0}" "${bad[$key]:-0}" "$(awk -v k="${peak_of[$key]:-0}" 'BEGIN {print k / 1024}')"
  done
done
echo "totals: $played_total of $asked_total matches played in $runs processes;" \
  "violations $violations, stuck $((stuck + hung)) (hung $hung), crashes $crashes, other failures $errors;" \
  "peak memory $(awk -v k="$peak" 'BEGIN {printf "%.1f", k / 1024}') MiB (largest process);" \
  "$(awk -v c="$cpu_total" 'BEGIN {printf "%.0f", c}') s CPU in $((SECONDS - start)) s"
[ $((violations + stuck + hung + crashes + errors)) -eq 0 ] && [ "$played_total" -eq "$asked_total" ]
