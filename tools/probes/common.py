"""Shared parts of the probes: running the game, judging a run, a pool of
workers and the table of results."""
import json
import os
import random
import shutil
import sqlite3
import subprocess
import tempfile
import threading
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SAN = os.environ.get("FD_PROBE_SAN", os.path.join(ROOT, "build-san", "moped"))
REL = os.environ.get("FD_PROBE_REL", os.path.join(ROOT, "build", "moped"))
JOBS = int(os.environ.get("FD_PROBE_JOBS", "4"))
WORK = os.environ.get("FD_PROBE_WORK", os.path.join(tempfile.gettempdir(), "fd_probes"))
SCALE = float(os.environ.get("FD_PROBE_SCALE", "1"))

SAN_ENV = {
    "ASAN_OPTIONS": "detect_leaks=1:abort_on_error=0:strict_string_checks=1",
    "LSAN_OPTIONS": "suppressions=%s:print_suppressions=0" % os.path.join(ROOT, "tests", "lsan.supp"),
    "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
}
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: UndefinedBehavior")

# The drag race the probes ride: the clutch held through the countdown,
# out at the green lamp, four upshifts; finished by 40 s.
RACE = ("0.5 click startracebutton\n2 hold clutch\n9.5 hold throttle\n14.6 release clutch\n"
        "15.5 tap up\n17 tap up\n19 tap up\n22 tap up\n")


def scaled(n):
    return max(1, int(n * SCALE))


class Run:
    def __init__(self, code, out, err, timed_out):
        self.code, self.out, self.err, self.timed_out = code, out, err, timed_out

    def sanitizer(self):
        return any(m in self.err for m in SANITIZER_MARKS)

    def crashed(self):
        return self.timed_out or self.code < 0


def moped(args, binary=None, env=None, timeout=120, stdin=None, fsize=None):
    """Runs the game (no shell) and returns a Run. `fsize` limits the size of
    every file it writes (bytes), as a full disk would."""
    binary = binary or SAN
    e = dict(os.environ)
    e.update(SAN_ENV)
    e.setdefault("FIFTYDRAG_DATA_DIR", os.path.join(ROOT, "data"))
    if env:
        e.update(env)
    pre = None
    if fsize is not None:
        import resource
        import signal

        def pre():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (fsize, fsize))
    try:
        p = subprocess.run([binary] + list(args), capture_output=True, env=e, timeout=timeout,
                           stdin=stdin if stdin is not None else subprocess.DEVNULL, preexec_fn=pre)
        return Run(p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace"), False)
    except subprocess.TimeoutExpired as t:
        out = (t.stdout or b"").decode("utf-8", "replace")
        err = (t.stderr or b"").decode("utf-8", "replace")
        return Run(-999, out, err, True)


def documents(text):
    """Every JSON document of a dump, in order."""
    dec, i, docs = json.JSONDecoder(), 0, []
    while True:
        while i < len(text) and text[i].isspace():
            i += 1
        if i >= len(text):
            return docs
        doc, i = dec.raw_decode(text, i)
        docs.append(doc)


def store_values(path):
    """The store's rows as {key: value}, read with SQLite itself; None when
    the file is missing, damaged or not a store."""
    if not os.path.isfile(path):
        return None
    # A copy of the file and its write-ahead log (what the game itself
    # reads), so that neither the check nor another program's leftovers
    # beside it change anything.
    d = tempfile.mkdtemp(prefix="check_", dir=WORK)
    try:
        shutil.copy(path, os.path.join(d, "s.db"))
        if os.path.isfile(path + "-wal"):
            shutil.copy(path + "-wal", os.path.join(d, "s.db-wal"))
        db = sqlite3.connect(os.path.join(d, "s.db"))
        ok = db.execute("PRAGMA quick_check").fetchone()[0] == "ok"
        rows = dict(db.execute("SELECT key, value FROM prefs").fetchall()) if ok else None
        db.close()
        return rows
    except (sqlite3.Error, OSError):
        return None
    finally:
        shutil.rmtree(d, ignore_errors=True)


def scratch(name):
    d = tempfile.mkdtemp(prefix=name + "_", dir=WORK)
    return d


def write(path, text, mode="w"):
    with open(path, mode) as f:
        f.write(text)
    return path


class Tally:
    """Counts runs and failures of one probe, with the first few examples."""
    KINDS = ("crash", "sanitizer", "damaged store", "lost write", "wrong exit", "other")

    def __init__(self, name, build):
        self.name, self.build, self.runs = name, build, 0
        self.fails = {k: 0 for k in self.KINDS}
        self.examples = []
        self.exits = {}
        self.lock = threading.Lock()

    def record(self, what, failure=None, detail="", count=True):
        """Counts one run (`count`), or adds a finding to a run counted
        already."""
        with self.lock:
            self.runs += 1 if count else 0
            if failure:
                self.fails[failure] += 1
                if len(self.examples) < 40:
                    self.examples.append("%s: %s: %s" % (failure, what, detail[:400].replace("\n", " | ")))

    def exit(self, code):
        with self.lock:
            self.exits[code] = self.exits.get(code, 0) + 1

    def judge(self, what, run, allowed=(0,), store=None):
        """Records a run: a crash or hang, a sanitizer report, an exit code
        outside `allowed`, or a store that no longer reads."""
        self.exit(run.code)
        if run.sanitizer():
            self.record(what, "sanitizer", run.err[-1500:])
        elif run.crashed():
            self.record(what, "crash", "timed out" if run.timed_out else "signal %d %s" % (-run.code, run.err[-300:]))
        elif run.code not in allowed:
            self.record(what, "wrong exit", "exit %d: %s" % (run.code, run.err[-300:]))
        elif store is not None and os.path.exists(store) and store_values(store) is None:
            self.record(what, "damaged store", store)
        else:
            self.record(what)


def pool(items, fn):
    with ThreadPoolExecutor(max_workers=JOBS) as ex:
        list(ex.map(fn, items))


def rng(seed):
    return random.Random(seed)


def clean(path):
    shutil.rmtree(path, ignore_errors=True)
