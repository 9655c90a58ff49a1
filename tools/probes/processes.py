"""Probes of how the game runs: on read-only and full disks, two copies on
one store, killed at any moment, a long ride and many races."""
import os
import random
import signal
import subprocess
import threading
import time

from common import RACE, REL, SAN_ENV, clean, documents, moped, pool, scratch, store_values, write

RACE_ARGS = ["--headless", "--seconds", "42", "--seed", "1"]


def won(values):
    return values.get("maa", 1) >= 2


def consistent_win(values, before, after):
    """The win is in the store whole (progress and prize) or not at all."""
    if values is None:
        return False
    keys = ("maa", "maaunlocked1", "maaunlockedd2", "coins")
    state = tuple(values.get(k) for k in keys)
    return state == tuple(before.get(k) for k in keys) or state == tuple(after.get(k) for k in keys)


def prepare(d, binary=REL):
    """A store after the first start (no race yet), the race script, and the
    store a finished race leaves (for comparing)."""
    base = os.path.join(d, "base.db")
    t0 = time.time()
    moped(["--headless", "--store", base, "--seconds", "1", "--seed", "1"], binary=binary)
    prepare.first_start_wall = time.time() - t0
    race = write(os.path.join(d, "race.txt"), RACE)
    done = os.path.join(d, "done.db")
    subprocess.run(["cp", base, done])
    t0 = time.time()
    moped(["--store", done, "--script", race] + RACE_ARGS, binary=binary)
    prepare.race_wall = time.time() - t0
    return base, race, store_values(base), store_values(done)


def tmpfs(mount, size_k):
    subprocess.run(["umount", mount], capture_output=True)
    os.makedirs(mount, exist_ok=True)
    return subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%dk" % size_k, "tmpfs", mount]).returncode == 0


def free_k(mount):
    st = os.statvfs(mount)
    return st.f_bavail * st.f_frsize // 1024


def probe_disks(tally, rounds):
    """Full disks (0 to 64 KiB free) and a read-only disk, as root on tmpfs;
    otherwise a file size limit stands in for the full disk."""
    d = scratch("disks")
    base, race, before, after = prepare(d)
    mount = os.path.join(d, "mnt")
    root = os.geteuid() == 0
    frees = [0, 2, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 48, 56, 64]
    for rnd in range(rounds):
        for free in frees:
            what = "free %d KiB (round %d)" % (free, rnd)
            if root:
                if not tmpfs(mount, 4096):
                    tally.record(what, "wrong exit", "tmpfs mount failed")
                    continue
                store = os.path.join(mount, "save.db")
                subprocess.run(["cp", base, store])
                fill = free_k(mount) - free
                if fill > 0:
                    with open(os.path.join(mount, "fill"), "wb") as f:
                        try:
                            f.write(b"\0" * (fill * 1024))
                        except OSError:
                            pass
                files_before = sorted(os.listdir(mount))
                r = moped(["--store", store, "--script", race] + RACE_ARGS, binary=REL, timeout=120)
                files_after = sorted(os.listdir(mount))
            else:
                store = os.path.join(d, "fs%d_%d.db" % (free, rnd))
                subprocess.run(["cp", base, store])
                files_before = files_after = []
                r = moped(["--store", store, "--script", race] + RACE_ARGS, binary=REL, timeout=120,
                          fsize=os.path.getsize(store) + free * 1024)
            tally.exit(r.code)
            values = store_values(store)
            saved_fail = "save(s) failed" in r.err
            if r.crashed() or r.sanitizer():
                tally.judge(what, r)
            elif values is None:
                tally.record(what, "damaged store", r.err[-300:])
            elif not consistent_win(values, before, after):
                tally.record(what, "lost write", "half a win: %r" % {k: values.get(k) for k in ("maa", "coins")})
            elif (r.code == 3) != saved_fail or r.code not in (0, 3):
                tally.record(what, "wrong exit", "exit %d: %s" % (r.code, r.err[-300:]))
            elif r.code == 0 and values != after:
                tally.record(what, "lost write", "exit 0 but the race's saves are not all there")
            elif [f for f in files_after if f not in files_before and f != "save.db-wal"]:
                tally.record(what, "wrong exit", "stray files: %r" % files_after)
            else:
                tally.record(what)
            if root:
                subprocess.run(["umount", mount])
    if root:
        # A read-only disk: the start stops with one line, the store untouched.
        for rnd in range(rounds):
            tmpfs(mount, 1024)
            store = os.path.join(mount, "save.db")
            subprocess.run(["cp", base, store])
            subprocess.run(["mount", "-o", "remount,ro", mount])
            r = moped(["--store", store, "--script", race] + RACE_ARGS, binary=REL)
            subprocess.run(["mount", "-o", "remount,rw", mount])
            tally.exit(r.code)
            if r.crashed() or r.sanitizer():
                tally.judge("read-only disk", r)
            elif r.code != 2 or "read-only" not in r.err:
                tally.record("read-only disk", "wrong exit", "exit %d: %s" % (r.code, r.err[-200:]))
            elif store_values(store) != before:
                tally.record("read-only disk", "damaged store", "")
            else:
                tally.record("read-only disk")
            subprocess.run(["umount", mount])
    clean(d)


def probe_two_copies(tally, pairs):
    """Two copies started at the same instant on one store: one gets it, the
    other waits, then runs or says the store is in use (exit 2). In every
    other pair the copies ride for long enough (about 5 s) that the one
    waiting must give up."""
    d = scratch("pairs")
    base, race, before, after = prepare(d)
    env = dict(os.environ)
    env.update(SAN_ENV)
    for n in range(pairs):
        store = os.path.join(d, "p%d.db" % n)
        subprocess.run(["cp", base, store])
        go = threading.Event()
        results = [None, None]

        def run(k):
            go.wait()
            seconds = ["--seconds", "30000"] if n % 2 else []
            p = subprocess.run([REL, "--store", store, "--script", race] + RACE_ARGS + seconds, capture_output=True,
                               env=env)
            results[k] = (p.returncode, p.stderr.decode("utf-8", "replace"))

        ts = [threading.Thread(target=run, args=(k,)) for k in range(2)]
        for t in ts:
            t.start()
        go.set()
        for t in ts:
            t.join()
        codes = sorted(c for c, _ in results)
        tally.exit("%d+%d" % tuple(codes))
        in_use = all(c == 0 or (c == 2 and "another copy" in e) for c, e in results)
        values = store_values(store)
        what = "pair %d: exits %r" % (n, codes)
        if values is None:
            tally.record(what, "damaged store", "")
        elif 0 not in codes or not in_use or (n % 2 and codes != [0, 2]):
            tally.record(what, "wrong exit", " / ".join(e[-200:] for _, e in results))
        elif not won(values):
            tally.record(what, "lost write", "a copy exited 0 but its win is not in the store")
        else:
            tally.record(what)
        os.remove(store)
    clean(d)


def probe_kills(tally, trials):
    """A race killed with SIGKILL at a random moment (the first start
    included, every other trial); the next start must find a sound store
    holding the win whole or not at all, and never move it aside."""
    d = scratch("kills")
    base, race, before, after = prepare(d)

    def one(n):
        sub = os.path.join(d, "k%d" % n)
        os.mkdir(sub)
        store = os.path.join(sub, "save.db")
        first_start = n % 2 == 1
        if not first_start:
            subprocess.run(["cp", base, store])
        r = random.Random(n)
        # The first start is over within its first few milliseconds; the
        # race's win is saved near the end of its run, where every other
        # race trial's kill falls.
        if first_start:
            delay = r.uniform(prepare.first_start_wall * 0.3, prepare.first_start_wall * 1.2)
        elif n % 4 == 0:
            delay = r.uniform(0.0, prepare.race_wall * 1.1)
        else:
            delay = r.uniform(prepare.race_wall * 0.8, prepare.race_wall * 1.05)
        p = subprocess.Popen([REL, "--store", store, "--script", race] + RACE_ARGS, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        time.sleep(delay)
        p.send_signal(signal.SIGKILL)
        p.wait()
        check = moped(["--headless", "--store", store, "--seconds", "0", "--dump-store"], binary=REL)
        values = store_values(store)
        what = "kill %d after %.3f s%s" % (n, delay, " (first start)" if first_start else "")
        aside = [f for f in os.listdir(sub) if ".bad-" in f]
        if check.crashed() or check.code != 0:
            tally.record(what, "wrong exit", check.err[-300:])
        elif aside or values is None:
            tally.record(what, "damaged store", "moved aside: %r" % aside)
        elif first_start:
            profile = ("newplayergarages", "besttime1", "besttime4", "besttime8", "reaction")
            if "newplayergarages" in values and not all(k in values for k in profile):
                tally.record(what, "lost write", "half a first-start profile: %r" % sorted(values))
            else:
                tally.record(what)
                seen("first start: " + ("profile whole" if "newplayergarages" in values else "no profile yet"))
        elif not consistent_win(values, before, after):
            tally.record(what, "lost write", "half a win: %r" % {k: values.get(k) for k in
                                                                 ("maa", "maaunlocked1", "maaunlockedd2", "coins")})
        else:
            tally.record(what)
            seen("race: " + ("win whole" if won(values) else "no win yet"))
        clean(sub)

    outcomes = {}
    lock = threading.Lock()

    def seen(outcome):
        with lock:
            outcomes[outcome] = outcomes.get(outcome, 0) + 1

    pool(range(trials), one)
    clean(d)
    return "kill -9 outcomes: " + ", ".join("%s %d" % kv for kv in sorted(outcomes.items()))


def memory_flat(tally, label, args, short_seconds, long_seconds, allowed=(0,)):
    """Runs the game for a short and a long time with the same arguments and
    records whether the long run ended well with about the same peak
    memory; returns the line for the report."""
    peaks, runs = [], []
    t0 = time.time()
    for seconds in (short_seconds, long_seconds):
        p = subprocess.run(["/usr/bin/time", "-f", "%M", REL] + args + ["--seconds", str(seconds)],
                           capture_output=True)
        runs.append(p)
        peaks.append(int(p.stderr.decode().strip().splitlines()[-1]))
    what = "%s: exit %d, peak %d KiB (short run: %d KiB), %.0f s wall" % (label, runs[1].returncode, peaks[1],
                                                                         peaks[0], time.time() - t0)
    if runs[1].returncode not in allowed:
        tally.record(what, "wrong exit", runs[1].stderr.decode()[-300:])
    elif peaks[1] > peaks[0] * 1.5 + 10240:
        tally.record(what, "wrong exit", "memory grew")
    else:
        tally.record(what)
    return what, runs[1]


def probe_long_ride(tally, hours):
    """The highway ride for hours of game time with a rider who holds the
    throttle, uses the nitro each minute and resets the moped every ten; its peak memory against a one-minute ride's."""
    d = scratch("long")
    lines = ["0.5 click starthighwaybutton", "2 hold clutch", "3 hold throttle", "4 release clutch", "6 tap up",
             "10 tap up", "20 tap up"]
    for minute in range(1, int(hours * 60)):
        t = minute * 60
        lines += ["%d tap nitro" % (t + 30)]
        if minute % 10 == 0:
            lines += ["%d tap reset" % (t + 50), "%d tap up" % (t + 52), "%d tap up" % (t + 54)]
    p = write(os.path.join(d, "ride.txt"), "\n".join(lines) + "\n")
    args = ["--headless", "--store", os.path.join(d, "s.db"), "--script", p, "--dump-scene"]
    what, run = memory_flat(tally, "%.1f h highway ride" % hours, args, 60, int(hours * 3600))
    scenes = [doc for doc in documents(run.stdout.decode("utf-8", "replace")) if "moped" in doc]
    if scenes:
        m = scenes[-1]["moped"] or {}
        mopo = [o for o in scenes[-1]["objects"] if o["name"] == "mopo"]
        where = mopo[0]["position"] if mopo else None
        what += "; at the end: scene %s, speed %s, gear %s, at %s" % (
            scenes[-1]["scene"]["name"], m.get("speed"), m.get("gear"), where)
        # The road is at height 0; a moped far below it has fallen through
        # the world, which ends the ride.
        if where and where[1] < -20 and scenes[-1]["scene"]["name"] == "ride" and m:
            tally.record(what, "other", "the moped is %.0f m below the road and the ride goes on" % -where[1],
                         count=False)
    clean(d)
    return what


def probe_many_races(tally, processes, races_per_process):
    """Race after race on one store: separate starts, and many races (won,
    next challenge) in one process; memory must stay flat."""
    d = scratch("races")
    store = os.path.join(d, "s.db")
    race = write(os.path.join(d, "race.txt"), RACE)
    coins = []
    for n in range(processes):
        r = moped(["--store", store, "--script", race, "--headless", "--seconds", "42", "--seed", str(n)],
                  binary=REL)
        tally.judge("race start %d" % n, r, (0,), store)
        coins.append((store_values(store) or {}).get("coins"))
    if any(b is not None and a is not None and b < a for a, b in zip(coins, coins[1:])):
        tally.record("coins over the starts", "lost write", "coins went down: %r" % coins[:20])
    cycle = 42.0
    lines = []
    for k in range(races_per_process):
        t = k * cycle
        # "Next race" goes straight to the next challenge's start line, or
        # to the garage (then the start button is clicked; otherwise that
        # click fails, and the run ends with exit code 1).
        lines += ["%.2f %s" % (t + float(s.split(" ", 1)[0]), s.split(" ", 1)[1]) for s in RACE.splitlines()]
        lines.append("%.2f click restartmenu" % (t + 41))
    p = write(os.path.join(d, "many.txt"), "\n".join(lines) + "\n")
    args = ["--headless", "--store", os.path.join(d, "m.db"), "--script", p, "--dump-store"]
    what, run = memory_flat(tally, "%d races in one process" % races_per_process, args, cycle * 2,
                            cycle * races_per_process, allowed=(0, 1))
    stores = documents(run.stdout.decode("utf-8", "replace"))
    if stores:
        what += "; world code reached: %s" % stores[-1].get("maa", {}).get("value")
    clean(d)
    return what
