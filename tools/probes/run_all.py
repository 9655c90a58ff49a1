#!/usr/bin/env python3
"""Runs every probe with bounded counts and prints the table of results.

    tools/probes/run_all.py [probe ...]

FD_PROBE_SCALE=0.1 runs a tenth of each count; FD_PROBE_JOBS (4) sets the
workers. The disk probe mounts small tmpfs disks when run as root."""
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
import files  # noqa: E402
import inputs  # noqa: E402
import processes  # noqa: E402
from common import REL, SAN, Tally, scaled  # noqa: E402


def main():
    os.makedirs(common.WORK, exist_ok=True)
    for b in (SAN, REL):
        if not os.path.exists(b):
            sys.exit("missing %s: build the sanitizer build (build-san) and the release build (build) first" % b)
    wanted = set(sys.argv[1:])
    tallies, notes = [], []
    ops = inputs.operation_names()
    names = []
    by_moment = []

    def probe(key, label, build, fn):
        if wanted and key not in wanted:
            return
        t = Tally(label, build)
        t0 = time.time()
        note = fn(t)
        t.seconds = time.time() - t0
        tallies.append(t)
        if isinstance(note, str):
            notes.append(note)
        print("%-40s %6d runs %6.0f s  %s exits %s" % (label, t.runs, t.seconds, t.fails, t.exits), flush=True)

    def need_names():
        if not by_moment:
            by_moment.extend(inputs.scene_names())
            names.extend(sorted({n for m in by_moment for n in m}))

    probe("cmdline", "bad command lines", "san", inputs.probe_command_lines)
    probe("scripts", "hostile scripts", "san", inputs.probe_hostile_scripts)

    def ops_probe(t):
        need_names()
        inputs.probe_operations(t, by_moment, ops)
    probe("operations", "every operation to every object, %d moments" % len(inputs.MOMENTS), "san", ops_probe)

    def mutated(t):
        need_names()
        inputs.probe_mutated_scripts(t, names, ops, scaled(10000))
    probe("mutated", "mutated scripts", "san", mutated)
    probe("stores", "damaged or foreign store files", "san", files.probe_store_files)
    probe("values", "nonsense stored values", "san", files.probe_stored_values)
    probe("data", "damaged data files", "san", lambda t: files.probe_data_files(t, scaled(400)))
    probe("disks", "read-only and full disks", "release", lambda t: processes.probe_disks(t, scaled(3)))
    probe("pairs", "two processes on one store", "release", lambda t: processes.probe_two_copies(t, scaled(100)))
    probe("kills", "kill -9 trials", "release", lambda t: processes.probe_kills(t, scaled(400)))
    probe("ride", "a long ride", "release", lambda t: processes.probe_long_ride(t, 10 * min(1.0, common.SCALE)))
    probe("races", "many races", "release", lambda t: processes.probe_many_races(t, scaled(300), scaled(100)))

    print()
    print("| probe | build | runs | crash | sanitizer | damaged store | lost write | wrong exit | other | wall |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for t in tallies:
        f = t.fails
        print("| %s | %s | %d | %d | %d | %d | %d | %d | %d | %.0f s |" % (
            t.name, t.build, t.runs, f["crash"], f["sanitizer"], f["damaged store"], f["lost write"],
            f["wrong exit"], f["other"], t.seconds))
    for n in notes:
        print("- " + n)
    for t in tallies:
        for e in t.examples:
            print("  %s: %s" % (t.name, e))
    with open(os.path.join(common.WORK, "results.json"), "w") as f:
        json.dump([{"probe": t.name, "build": t.build, "runs": t.runs, "failures": t.fails, "examples": t.examples,
                    "seconds": round(t.seconds),
                    "exits": {str(k): v for k, v in sorted(t.exits.items(), key=str)}} for t in tallies] + [{"notes": notes}], f, indent=1)
    sys.exit(1 if any(sum(t.fails.values()) for t in tallies) else 0)


if __name__ == "__main__":
    main()
