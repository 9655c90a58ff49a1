#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang-16 (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for a bounded
# time from its seed corpus in fuzz/corpus/<target>/. New inputs go to
# build-fuzz/corpus/<target>/; an input that fails is kept in build-fuzz/
# and the script exits non-zero. FD_FUZZ_SECONDS sets the time per target;
# as many targets run at once as there are cores.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FD_FUZZ_SECONDS:-10}
jobs=$(nproc)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DFD_FUZZ=ON -DFD_TESTS=OFF -DFD_WERROR=ON >/dev/null
ninja -C build-fuzz -j"$jobs" fuzzers
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The targets run side by side, one a core, each for its own bounded time;
# their lines are printed in the list's order once all have ended.
targets=(script options catalogue opponents palette store store_file rooms_protocol)
fuzz_one() {
  local target=$1
  local log="build-fuzz/fuzz_$target.log"
  mkdir -p "build-fuzz/corpus/$target" "build-fuzz/found/$target"
  rm -f "build-fuzz/fuzz_$target.passed"
  if "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="build-fuzz/found/$target/" \
      "build-fuzz/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
    touch "build-fuzz/fuzz_$target.passed"
  fi
}
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  fuzz_one "$target" &
done
wait
passed=0
failed=0
for target in "${targets[@]}"; do
  log="build-fuzz/fuzz_$target.log"
  if [ -e "build-fuzz/fuzz_$target.passed" ]; then
    passed=$((passed + 1))
    runs=$(awk '/^stat::number_of_executed_units/ {print $2}' "$log")
    last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 | grep -oE '(cov|ft|exec/s): [0-9]+' | tr '\n' ' ')
    echo "fuzz: fuzz_$target: $runs runs in ${seconds} s; $last"
  else
    failed=$((failed + 1))
    tail -n 40 "$log" >&2
    echo "fuzz: fuzz_$target failed; the input is in build-fuzz/found/$target/ (log: $log)" >&2
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
