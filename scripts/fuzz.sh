#!/usr/bin/env bash
# Builds the libFuzzer targets with Clang in build-fuzz/ and runs them under address and
# undefined-behaviour sanitizers:
#   scripts/fuzz.sh TARGET|all SECONDS   each target for SECONDS (at most 4 at a time); what it finds
#                                        grows build-fuzz/corpus/TARGET, crashes go to
#                                        build-fuzz/artifacts/TARGET/, the log to build-fuzz/logs/
#   scripts/fuzz.sh ci [RUNS]            each target for a fixed number of runs (default 30000)
#                                        from the seed corpus, one after the other (CI)
# Targets: tests/fuzz/targets/<name>.cpp, seeds in tests/fuzz/corpus/<name>/. A crash input worth
# keeping goes into the seed corpus, where the test suite replays it with every build.
set -euo pipefail
cd "$(dirname "$0")/.."
what="${1:-}"
if [ -z "$what" ] || { [ "$what" != ci ] && [ -z "${2:-}" ]; }; then
  echo "usage: scripts/fuzz.sh TARGET|all SECONDS  |  scripts/fuzz.sh ci [RUNS]" >&2
  exit 2
fi
targets=()
for src in tests/fuzz/targets/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
if [ "$what" != ci ] && [ "$what" != all ]; then
  [ -f "tests/fuzz/targets/$what.cpp" ] || { echo "no fuzz target '$what' (have: ${targets[*]})" >&2; exit 2; }
  targets=("$what")
fi

bash scripts/deps.sh clang libclang-rt-14-dev
# Warnings fail the build in CI, as in CI's other builds.
werror=OFF
[ "$what" != ci ] || werror=ON
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_FUZZ=ON \
  -DTAV_WERROR="$werror" -DTAV_WITH_SDL=OFF -DTAV_BUILD_TESTS=OFF -DTAV_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_all -j"$(nproc)"

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
common=(-max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)

# The closing figures of one run: runs, coverage (edges, features), inputs in the corpus.
summary() {
  local name="$1" log="$2" runs cov
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  cov="$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9a-zA-Z]+' || true)"
  echo "${name}: ${runs:-?} runs, ${cov:-no coverage line}"
}

if [ "$what" = ci ]; then
  runs="${2:-30000}"
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
  for t in "${targets[@]}"; do
    mkdir -p "$scratch/$t"
    # New inputs land in the scratch folder (the first one), never in the repository's seeds.
    if ! "build-fuzz/bin/fuzz_$t" "${common[@]}" -seed=1 -runs="$runs" -artifact_prefix="$scratch/" \
      "$scratch/$t" "tests/fuzz/corpus/$t" >"$scratch/$t.log" 2>&1; then
      tail -n 60 "$scratch/$t.log"
      echo "==> fuzz target $t failed (see above)"
      exit 1
    fi
    echo "==> fuzz $(summary "$t" "$scratch/$t.log"), no crash"
  done
  exit 0
fi

seconds="$2"
mkdir -p build-fuzz/logs
run_one() {
  local t="$1"
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/artifacts/$t"
  "build-fuzz/bin/fuzz_$t" "${common[@]}" -max_total_time="$seconds" \
    -artifact_prefix="build-fuzz/artifacts/$t/" "build-fuzz/corpus/$t" "tests/fuzz/corpus/$t" \
    >"build-fuzz/logs/$t.log" 2>&1
}
pids=()
names=()
status=0
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge 4 ]; do wait -n || true; done
  echo "==> fuzzing $t for $seconds s (log: build-fuzz/logs/$t.log)"
  run_one "$t" &
  pids+=("$!")
  names+=("$t")
done
for i in "${!pids[@]}"; do
  t="${names[$i]}"
  if wait "${pids[$i]}"; then result="no crash"; else result="FAILED"; status=1; fi
  crashes="$(find "build-fuzz/artifacts/$t" -type f | wc -l)"
  echo "==> $(summary "$t" "build-fuzz/logs/$t.log"), $crashes crash inputs in build-fuzz/artifacts/$t/: $result"
done
exit "$status"
