"""Probes of what a player types or feeds in: command lines, scripts (hostile
and mutated) and every operation sent to every object during a race."""
import os
import stat

from common import RACE, REL, clean, documents, moped, pool, rng, scratch, write

SEEDS = [os.path.join(os.path.dirname(__file__), "..", "..", "fuzz", "corpus", "script", n)
         for n in ("every_verb.txt", "line_endings.txt", "bad_lines.txt")]


def bad_command_lines(d):
    """Each entry: arguments (the store and --headless are added) and the
    exit codes that are right for it. Devices given as the store are copies
    made in `d` (a game that moved a device aside as a damaged store must
    not take the system's own)."""
    long = "x" * 100000
    zero = os.path.join(d, "zero")
    if os.geteuid() == 0:
        os.mknod(zero, 0o666 | stat.S_IFCHR, os.makedev(1, 5))
    else:
        os.mkfifo(zero)
    bad = [
        ["--bogus"], ["-h2"], ["--seed"], ["--seed", "-1"], ["--seed", "1e99"], ["--seed", "abc"],
        ["--seed", "99999999999999999999999"], ["--seed", ""], ["--seconds"], ["--seconds", "-1"],
        ["--seconds", "nan"], ["--seconds", "inf"], ["--seconds", ""],
        ["--seconds", "0x10"], ["--seconds", "1,5"], ["--seconds", "3s"], ["--scene", "99"], ["--scene", "-1"],
        ["--scene", "nowhere"], ["--scene", "99999999999"], ["--scene", ""], ["--scene", long],
        ["--set"], ["--set", "coins"], ["--set", "=i:5"], ["--set", "coins=x:1"], ["--set", "coins=i:"],
        ["--set", "coins=i:99999999999"], ["--set", "coins=i:1.5"], ["--set", "coins=i:0x10"],
        ["--set", "besttime4=f:nan"], ["--set", "besttime4=f:inf"], ["--set", "besttime4=f:1e39"],
        ["--set", "besttime4=f:"], ["--set", "coins=f:1.5"], ["--set", "myname=i:5"], ["--set", "k=s:" + long],
        ["--set", long + "=i:1"], ["--set", "coins=i:5=i:6"], ["--set", "nokey=i:1"], ["--set", "\xff=i:1"],
        ["--store"], ["--store", ""], ["--store", "/"], ["--store", zero], ["--store", d],
        ["--store", "/proc/version/\x01/save.db"], ["--store", long], ["--script"], ["--script", ""],
        ["--script", "/nonexistent.txt"], ["--script", "/"], ["--script", "/dev/zero"], ["--script", "/dev/null"],
        ["--script", long], ["--screenshot-dir"], ["--screenshot-dir", "/dev/null"], ["--dump-store", "extra"],
        ["positional"], ["--"], ["-"], ["--headless=1"], ["--seed=5"], ["--seconds", "1", "--seconds", "2"],
        ["--scene", "1", "--scene", "garage"], ["--dump-scene", "--dump-scene"], ["--seconds", "-0"],
        ["--seconds", "1e-300"], ["--seed", "18446744073709551615"], ["--seed", "18446744073709551616"],
        ["--set", "coins=i:-2147483649"], ["--set", "coins=i:2147483647", "--set", "coins=s:x"],
    ]
    # An empty script, a device or a store in /dev are refused (2) or run;
    # neither may crash. Most entries are plain usage errors.
    either = {"--seed=5", "--headless=1", "-", "--", "/dev/null", "--seconds 1 --seconds 2", "--seconds -0",
              "--seconds 1e-300", "--scene 1 --scene garage", "--dump-scene --dump-scene",
              "--seed 18446744073709551615", "--set nokey=i:1", "--set coins=i:2147483647 --set coins=s:x",
              "--set coins=i:5=i:6", "--scene 99999999999", "--seconds 0x10", "--set coins=f:1.5",
              "--set myname=i:5", "--set k=s:" + long, "--set " + long + "=i:1", "--set \xff=i:1"}
    return [(a, (0, 1, 2) if " ".join(a) in either or a[-1] in either else (2,)) for a in bad]


def probe_command_lines(tally):
    d = scratch("cmdline")

    def one(item):
        i, (args, allowed) = item
        store = os.path.join(d, "s%d.db" % i)
        r = moped(["--headless", "--store", store, "--seconds", "0.5"] + args
                  if "--store" not in args else ["--headless", "--seconds", "0.5"] + args, timeout=60)
        tally.judge(" ".join(a[:40] for a in args), r, allowed)

    pool(list(enumerate(bad_command_lines(d))), one)
    clean(d)


def hostile_scripts(d):
    big = "0 tap up\n" * 150000
    scripts = {
        "nul_bytes": "0 tap up\x00\n1 hold throttle\n", "binary": bytes(range(256)) * 40,
        "one_long_line": "0 type nameinput " + "A" * 900000 + "\n", "just_over_limit": big,
        "times_backwards": "5 tap up\n1 tap down\n0 hold throttle\n", "negative_time": "-1 tap up\n",
        "nan_time": "nan tap up\n", "inf_time": "inf tap up\n", "huge_time": "1e308 tap up\n",
        "hex_time": "0x10 tap up\n", "tilt_huge": "0 tilt 1e308\n0.1 tilt -inf\n0.2 tilt nan\n",
        "unknown_verb": "0 explode\n", "unknown_control": "0 hold rocket\n",
        "click_nothing": "0 click\n", "click_missing": "0 click nosuchobject\n",
        "unterminated_quote": '0 click "startrace\n', "quote_only": '0 click "\n',
        "send_missing_op": "0 send startracebutton\n", "send_unknown": "0 send startracebutton blowup\n",
        "type_huge": "0 type nameinput " + "\u00e4" * 20000 + "\n", "key_unknown": "0 key home\n",
        "shot_dir": "0 shot /\n", "shot_dev": "0 shot /dev/full\n", "shot_deep": "0 shot /no/such/dir/a.png\n",
        "shot_traversal": "0 shot ../../../../tmp/fd_probe_shot.png\n", "dump_many": "0 dump\n" * 3000,
        "dump_scene_many": "".join("%g dump scene\n" % (k / 60) for k in range(200)),
        "cr_only": "0 hold throttle\r1 tap up\r2 release throttle\r", "crlf": "0 hold throttle\r\n1 tap up\r\n",
        "tabs": "0\thold\tthrottle\n", "bom": "\ufeff0 tap up\n", "comment_only": "# nothing\n" * 1000,
        "empty": "", "blank_lines": "\n" * 100000, "same_time_many": "1 tap up\n" * 20000,
        "race_and_reset": RACE + "16 tap reset\n16.01 tap reset\n16.02 tap reset\n",
        "race_key_back": RACE + "3 key back\n3.01 key back\n3.02 key back\n20 key back\n",
        "click_every_frame": "".join("%g click startracebutton\n" % (k / 60) for k in range(600)),
        "utf8_names": '0 click "\u00e4\u00f6\u00fc \U0001F600"\n', "invalid_utf8": b"0 click \xff\xfe\xfd\n",
        "percent_format": "0 click %s%s%s%n%n\n0 type nameinput %s%n%x\n",
        "shell_chars": "0 type nameinput $(touch /tmp/fd_probe_pwned); `id`\n",
        "sql_chars": "0 type nameinput '); DROP TABLE prefs; --\n",
        "deep_quotes": '0 click "' + '\\"' * 5000 + '"\n', "many_words": "0 hold " + "throttle " * 50000 + "\n",
        "clutch_spam": "".join("%g tap clutch\n" % (k / 60) for k in range(2000)),
        "tilt_spam": "".join("%g tilt %g\n" % (k / 60, ((k * 37) % 200 - 100) / 50.0) for k in range(3000)),
        "nitro_race": RACE + "".join("%g tap nitro\n" % (15 + k / 30) for k in range(300)),
        "all_controls_held": "".join("0 hold %s\n" % c for c in
                                     ("throttle", "brake", "clutch", "up", "down", "nitro", "camera", "reset")),
    }
    paths = {}
    for name, body in scripts.items():
        p = os.path.join(d, name + ".txt")
        write(p, body if isinstance(body, bytes) else body.encode("utf-8"), "wb")
        paths[name] = p
    os.symlink("/dev/zero", os.path.join(d, "zero_link"))
    paths["zero_link"] = os.path.join(d, "zero_link")
    return paths


def probe_hostile_scripts(tally):
    d = scratch("scripts")
    paths = hostile_scripts(d)

    def one(name):
        store = os.path.join(d, name + ".db")
        r = moped(["--headless", "--store", store, "--script", paths[name], "--seconds", "45"], timeout=120)
        tally.judge(name, r, (0, 1, 2), store)

    pool(sorted(paths), one)
    if os.path.exists("/tmp/fd_probe_pwned"):
        tally.record("shell_chars", "wrong exit", "a shell ran text from a script")
    clean(d)


VERBS = ["hold", "release", "tap", "tilt", "click", "send", "type", "key", "dump", "shot"]
CONTROLS = ["throttle", "brake", "clutch", "up", "down", "nitro", "camera", "reset"]


def valid_command(r, names, ops):
    t = "%.3f" % r.uniform(0, 42)
    k = r.randrange(8)
    if k == 0:
        return "%s %s %s" % (t, r.choice(["hold", "release", "tap"]), r.choice(CONTROLS))
    if k == 1:
        return "%s tilt %s" % (t, r.choice(["1", "-1", "0.5", "-0.25", "0", "-0"]))
    if k == 2:
        return "%s click %s" % (t, quote(r.choice(names)))
    if k == 3:
        return "%s send %s %s" % (t, quote(r.choice(names)), r.choice(ops))
    if k == 4:
        return "%s type %s %s" % (t, quote(r.choice(names)), r.choice(["Ada", "", "x" * 300, "\u00e4\u00f6"]))
    if k == 5:
        return "%s key back" % t
    return "%s %s" % (t, r.choice(["dump", "dump scene"]))


def mutate(r, lines, names, ops):
    """One mutated script: lines of a seed script and the race, changed by a
    few random edits. Most scripts get only edits that keep every line
    valid, so that they run rather than stop at the first bad line."""
    out = list(lines)
    raw = r.random() < 0.15
    for _ in range(r.randint(1, 12)):
        k = r.randrange(9 if raw else 5)
        i = r.randrange(len(out)) if out else 0
        if k == 0:
            out.insert(i, valid_command(r, names, ops))
        elif k == 1 and out:
            out.insert(i, out[i])
        elif k == 2 and out:
            del out[i]
        elif k == 3 and out and out[i][:1].isdigit():
            parts = out[i].split(" ")
            parts[0] = r.choice(["%.2f" % r.uniform(0, 42), "0", "41.99", "%.4f" % r.uniform(14, 16)])
            out[i] = " ".join(parts)
        elif k == 4:
            t = r.uniform(0, 40)
            out += ["%.3f send %s %s" % (t + j * 0.017, quote(r.choice(names)), r.choice(ops)) for j in range(3)]
        elif k == 5 and out:
            out[i] = out[i][: r.randrange(len(out[i]) + 1)]
        elif k == 6 and out:
            b = bytearray(out[i].encode("utf-8", "replace"))
            if b:
                b[r.randrange(len(b))] = r.randrange(256)
            out[i] = b.decode("latin-1")
        elif k == 7:
            out.insert(i, "%s %s %s" % (r.choice(["-1", "1e9", "nan", "0x1"]), r.choice(VERBS),
                                        r.choice(CONTROLS + names + ["", '"a b"'])))
        elif k == 8:
            out.insert(i, "%.3f tilt %s" % (r.uniform(0, 42), r.choice(["1e38", "-inf", "2", "x"])))
    return "\n".join(out) + r.choice(["\n", "", "\r\n", "\r"])


def probe_mutated_scripts(tally, names, ops, count):
    d = scratch("mutated")
    seeds = [RACE.splitlines()]
    for p in SEEDS:
        with open(p, encoding="utf-8", errors="replace") as f:
            seeds.append(f.read().splitlines() + RACE.splitlines())

    def one(n):
        r = rng(n)
        # The seed of bad lines only for scripts that are not kept valid.
        body = mutate(r, r.choice(seeds if r.random() < 0.1 else seeds[:3]), names, ops)
        p = write(os.path.join(d, "m%d.txt" % n), body.encode("utf-8", "replace"), "wb")
        store = os.path.join(d, "m%d.db" % n)
        run = moped(["--headless", "--store", store, "--script", p, "--seconds", "42", "--seed", str(n)],
                    timeout=120)
        tally.judge("mutated script %d" % n, run, (0, 1, 2), store)
        if not (run.sanitizer() or run.crashed()):
            for f in (p, store):
                if os.path.exists(f):
                    os.remove(f)

    pool(range(count), one)


MOMENTS = [0.3, 0.6, 3.0, 14.6, 20.0, 41.0]


def scene_names():
    """Every object name seen at the probe's moments of a race, and the
    race's store file removed again."""
    d = scratch("names")
    script = RACE + "".join("%g dump scene\n" % m for m in MOMENTS)
    p = write(os.path.join(d, "s.txt"), script)
    run = moped(["--headless", "--store", os.path.join(d, "s.db"), "--script", p, "--seconds", "42"], binary=REL)
    clean(d)
    by_moment = []
    for doc in documents(run.out):
        if isinstance(doc, dict) and "objects" in doc:
            seen = []
            for o in doc["objects"]:
                if o["name"] and o["name"] not in seen and '"' not in o["name"]:
                    seen.append(o["name"])
            by_moment.append(seen)
    return by_moment


def quote(name):
    return '"%s"' % name if (" " in name or not name) else name


def probe_operations(tally, by_moment, ops):
    """For each moment: one run per operation sending it to every object
    twice (a frame apart), and one run per object sending it every
    operation."""
    d = scratch("ops")
    jobs = []
    for m, names in zip(MOMENTS, by_moment):
        for op in ops:
            jobs.append(("op %s at %g" % (op, m),
                         "".join("%g send %s %s\n%g send %s %s\n" % (m, quote(n), op, m + 0.02, quote(n), op)
                                 for n in names)))
        for n in names:
            jobs.append(("object %s at %g" % (n, m), "".join("%g send %s %s\n" % (m, quote(n), op) for op in ops)))

    def one(item):
        i, (what, sends) = item
        p = write(os.path.join(d, "o%d.txt" % i), RACE + sends)
        store = os.path.join(d, "o%d.db" % i)
        run = moped(["--headless", "--store", store, "--script", p, "--seconds", "44"], timeout=180)
        tally.judge(what, run, (0, 1), store)
        if not (run.sanitizer() or run.crashed()):
            os.remove(p)
            for f in os.listdir(d):
                if f.startswith("o%d.db" % i):
                    os.remove(os.path.join(d, f))

    pool(list(enumerate(jobs)), one)
    return len(jobs)


def operation_names():
    import re
    found = set()
    for top in ("app", "content", "engine", "garage", "menus", "modes", "ride", "state", "progress", "shop"):
        base = os.path.join(os.path.dirname(__file__), "..", "..", top)
        for dirpath, _, files in os.walk(base):
            for f in files:
                if f.endswith(".cpp"):
                    text = open(os.path.join(dirpath, f), encoding="utf-8", errors="replace").read()
                    found.update(re.findall(r'\{"([A-Za-z0-9_]+)", &[A-Za-z]+::', text))
                    found.update(re.findall(r'op == "([A-Za-z0-9_]+)"', text))
    return sorted(found)
