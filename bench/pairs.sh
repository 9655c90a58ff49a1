#!/usr/bin/env bash
# Two builds of the game side by side: each run once with the one build and
# once with the other, in turn, on one pinned core, so that both see the
# same spells of a busy machine. Prints the CPU time (perf's task-clock) of
# every kind of run: the median and range of each build and the median and
# range of the ratio within each pair.
#
#   bench/pairs.sh BEFORE_BUILD_DIR AFTER_BUILD_DIR [PAIRS] [CORE]
#
# A build folder needs `moped` (and `moped_window.so` beside it); with
# `bench_drag_race` in both (a build with -DFD_BENCH=ON) the warm race of
# the benchmark is compared too. Run it from the checkout: the scripts are
# read from bench/scripts.
set -euo pipefail
before=${1:?before build folder}
after=${2:?after build folder}
pairs=${3:-15}
core=${4:-2}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run's CPU time in milliseconds, with a fresh store file.
cpu_ms() {
    rm -f "$work"/s.db*
    taskset -c "$core" perf stat -x, -e task-clock "$@" 2>&1 >/dev/null | awk -F, '/task-clock/ {print $1}'
}

# The warm race's CPU time a race in milliseconds, from the benchmark's own line.
warm_ms() {
    taskset -c "$core" "$1" --benchmark_filter='WarmQuarterMileRace/presentation:0' 2>/dev/null |
        awk '/WarmQuarterMileRace/ {print ($5 == "ms" ? $4 : ($5 == "us" ? $4 / 1000 : $4))}'
}

summary() {
    sort -n "$1" | awk '{v[NR] = $1} END {m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
        printf "%.2f (%.2f to %.2f)", m, v[1], v[NR]}'
}

compare() {
    local name=$1
    shift
    : >"$work/a" && : >"$work/b" && : >"$work/r"
    for ((i = 0; i < pairs; ++i)); do
        a=$("$@" "$before") && b=$("$@" "$after")
        echo "$a" >>"$work/a" && echo "$b" >>"$work/b"
        awk -v a="$a" -v b="$b" 'BEGIN {print b / a}' >>"$work/r"
    done
    printf '| %s | %s | %s | %s |\n' "$name" "$(summary "$work/a")" "$(summary "$work/b")" "$(summary "$work/r")"
}

race() { cpu_ms "$1/moped" --headless --store "$work/s.db" --seed 3 --script "$here/bench/scripts/quarter_mile_race.txt"; }
first_frame() { cpu_ms "$1/moped" --headless --store "$work/s.db" --set maa=i:1001 --scene 1 --seconds 0.016; }
start_up() { cpu_ms "$1/moped" --help; }
warm() { warm_ms "$1/bench_drag_race"; }

echo "load: $(cut -d' ' -f1-3 /proc/loadavg), core $core, $pairs pairs"
echo "| run, CPU ms | $before | $after | after / before |"
echo "|---|---|---|---|"
compare "one race process" race
compare "start to first frame (highway)" first_frame
compare "moped --help" start_up
if [[ -x $before/bench_drag_race && -x $after/bench_drag_race ]]; then
    pairs=$(((pairs + 2) / 3)) compare "warm race (benchmark)" warm
fi
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
