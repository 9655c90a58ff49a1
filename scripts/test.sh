#!/usr/bin/env bash
# Installs what is missing, builds the tests once with AddressSanitizer and
# UndefinedBehaviorSanitizer and warnings as errors (line tables only for
# debug information: enough for the sanitizers' stack traces, and much
# quicker to build and link), and runs every test
# (window tests under a virtual X server); then runs each fuzz target for a
# bounded time (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/setup.sh
jobs=$(nproc)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DFD_SANITIZE=ON -DFD_WERROR=ON -DFD_TESTS=ON >/dev/null
ninja -C build-test -j"$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export FD_TEST_TMP="${TMPDIR:-/tmp}"
# Mesa's software renderer starts a drawing thread a core; ctest runs the
# window tests side by side already, and LeakSanitizer's check at a window
# test's exit crashed ("Tracer caught signal 11") on a 15-core machine with
# all of those threads. Two a window draw the same pictures.
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
# One throwaway PostgreSQL cluster for the backend's tests (each test makes
# its own database on it); without PostgreSQL 15 those tests say so and skip.
pg_dir=$(mktemp -d)
if tests/services/backend/postgres_cluster.sh start "$pg_dir"; then
  export FD_TEST_POSTGRES="$pg_dir"
fi
trap 'tests/services/backend/postgres_cluster.sh stop "$pg_dir"' EXIT
xvfb-run -a -s "-screen 0 1280x720x24" \
  ctest --test-dir build-test --output-on-failure -j"$jobs" --timeout 600
scripts/fuzz.sh
