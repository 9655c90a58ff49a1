#!/usr/bin/env bash
# Installs what is missing, builds the tests once with AddressSanitizer and
# UndefinedBehaviorSanitizer and warnings as errors, and runs every test
# (window tests under a virtual X server); then runs each fuzz target for a
# bounded time (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/setup.sh
jobs=$(nproc)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DFD_SANITIZE=ON -DFD_WERROR=ON -DFD_TESTS=ON >/dev/null
ninja -C build-test -j"$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export FD_TEST_TMP="${TMPDIR:-/tmp}"
xvfb-run -a -s "-screen 0 1280x720x24" \
  ctest --test-dir build-test --output-on-failure -j"$jobs" --timeout 600
scripts/fuzz.sh
