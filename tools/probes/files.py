"""Probes of what lies on the disk: damaged and foreign store files,
nonsense stored values and damaged data files."""
import json
import os
import shutil
import stat
import sqlite3

from common import RACE, REL, ROOT, clean, moped, pool, rng, scratch, store_values, write

APP_ID = 1178882631


def race_store(path):
    """A store after one won race (with a clean close)."""
    d = os.path.dirname(path)
    p = write(os.path.join(d, "race.txt"), RACE)
    moped(["--headless", "--store", path, "--script", p, "--seconds", "42"], binary=REL)


def damaged_stores(d, good):
    """name -> a function making the damaged file at a path."""
    with open(good, "rb") as f:
        body = f.read()

    def raw(data):
        return lambda p: write(p, data, "wb")

    def flipped(offset, n=64):
        def make(p):
            b = bytearray(body)
            for k in range(n):
                if offset + k < len(b):
                    b[offset + k] ^= 0xA5
            write(p, bytes(b), "wb")
        return make

    def sql(*statements, app_id=APP_ID):
        def make(p):
            db = sqlite3.connect(p)
            if app_id is not None:
                db.execute("PRAGMA application_id = %d" % app_id)
            for s in statements:
                db.execute(s)
            db.commit()
            db.close()
        return make

    def copy_then(fn):
        def make(p):
            shutil.copy(good, p)
            fn(p)
        return make

    def wal_junk(p):
        shutil.copy(good, p)
        write(p + "-wal", os.urandom(8192), "wb")

    def shm_junk(p):
        shutil.copy(good, p)
        write(p + "-shm", os.urandom(32768), "wb")

    def journal_junk(p):
        shutil.copy(good, p)
        write(p + "-journal", os.urandom(4096), "wb")

    def wal_dir(p):
        shutil.copy(good, p)
        os.mkdir(p + "-wal")

    def link_to_zero(p):
        # A copy of the zero device: a game that moved a device aside must
        # not take the system's own.
        zero = p + ".zero"
        if os.geteuid() == 0:
            os.mknod(zero, 0o666 | stat.S_IFCHR, os.makedev(1, 5))
        else:
            os.mkfifo(zero)
        os.symlink(zero, p)

    def dangling(p):
        os.symlink(os.path.join(d, "nowhere", "x.db"), p)

    def fifo(p):
        os.mkfifo(p)

    def huge_sparse(p):
        shutil.copy(good, p)
        with open(p, "r+b") as f:
            f.truncate(1 << 33)

    def delete_mode(p):
        shutil.copy(good, p)
        db = sqlite3.connect(p)
        db.execute("PRAGMA journal_mode=DELETE")
        db.close()

    def page_size_64k(p):
        db = sqlite3.connect(p)
        db.execute("PRAGMA page_size=65536")
        db.execute("PRAGMA application_id = %d" % APP_ID)
        db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID")
        db.execute("INSERT INTO prefs VALUES ('coins', 0, 99)")
        db.commit()
        db.close()

    makers = {
        "empty": raw(b""), "one_byte": raw(b"S"), "header_only": raw(b"SQLite format 3\x00"),
        "header_then_junk": raw(b"SQLite format 3\x00" + os.urandom(4000)), "random_4k": raw(os.urandom(4096)),
        "text": raw(b"coins=99999\n"), "zeros_64k": raw(bytes(65536)), "half": raw(body[: len(body) // 2]),
        "first_page_only": raw(body[:1024]), "last_page_gone": raw(body[:-1024]),
        "flip_header": flipped(0, 100), "flip_page1": flipped(100, 200), "flip_page2": flipped(1024 + 10),
        "flip_last_page": flipped(max(0, len(body) - 900)), "flip_everywhere": flipped(0, len(body)),
        "foreign_db": sql("CREATE TABLE photos(id INTEGER)", "INSERT INTO photos VALUES (1)", app_id=None),
        "foreign_app_id": sql("CREATE TABLE prefs (key TEXT, type INTEGER, value)", app_id=12345),
        "our_id_other_table": sql("CREATE TABLE prefs (name TEXT, data BLOB)"),
        "our_id_two_tables": sql("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
                                 " WITHOUT ROWID", "CREATE TABLE extra(x)", "INSERT INTO prefs VALUES ('coins',0,5)"),
        "our_id_no_table": sql("CREATE TABLE other(x)"),
        "our_id_view": sql("CREATE TABLE t(key, type, value)", "CREATE VIEW prefs AS SELECT * FROM t"),
        "our_id_trigger": sql("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
                              " WITHOUT ROWID", "CREATE TABLE log(x)",
                              "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN INSERT INTO log VALUES (1); END"),
        "wal_junk": wal_junk, "shm_junk": shm_junk, "journal_junk": journal_junk, "wal_is_folder": wal_dir,
        "link_to_zero_device": link_to_zero, "dangling_link": dangling, "fifo": fifo, "huge_sparse": huge_sparse,
        "rollback_journal_mode": delete_mode, "page_size_64k": page_size_64k,
        "user_version_set": copy_then(lambda p: sqlite3.connect(p).execute("PRAGMA user_version = 77")),
    }
    return makers


def probe_store_files(tally):
    d = scratch("stores")
    good = os.path.join(d, "good.db")
    race_store(good)
    makers = damaged_stores(d, good)

    def one(name):
        sub = os.path.join(d, name)
        os.mkdir(sub)
        p = os.path.join(sub, "save.db")
        makers[name](p)
        before = open(p, "rb").read() if os.path.isfile(p) and os.path.getsize(p) < (1 << 24) else None
        race = write(os.path.join(sub, "race.txt"), RACE)
        r = moped(["--headless", "--store", p, "--script", race, "--seconds", "42", "--dump-store"], timeout=120)
        tally.judge(name, r, (0, 2))
        # A file the game did not take is kept, byte for byte, where it was
        # or beside it as save.db.bad-N.
        if before is not None and r.code == 0:
            aside = [f for f in os.listdir(sub) if f.startswith("save.db.bad-") and "-" not in f[12:]]
            kept = any(open(os.path.join(sub, f), "rb").read() == before for f in aside)
            if (aside and not kept) or (not aside and store_values(p) is None):
                tally.record(name, "lost write", "the file moved aside is not the file that was there, or no store is left", count=False)

    pool(sorted(makers), one)
    clean(d)
    return len(makers)


def nonsense_values():
    """(key, SQL type code, value) rows the store may hold when edited by hand
    or written by an older or newer game."""
    ints = ["coins", "maa", "mopoinuse", "mopo", "voitot0s", "voitot1s", "voitot2s", "haviot", "difficult",
            "partinuse0", "partinuse1", "partinuse4", "partinuse6", "partcondition0", "partcondition3", "arvospeed",
            "arvoacc", "arvowheelie", "arvogrip", "arvodura", "maxspeed", "Switch", "musa", "isslider",
            "usedcolor1", "maaunlocked1", "maaunlockedd2", "newplayergarages", "ratais", "shadow2",
            "mopoinslot1", "mopopart1inslot1", "maxdriftlevel", "expertmode", "howmanyday"]
    floats = ["besttime1", "besttime4", "besttime8", "reaction", "slider0", "slider1", "slider2", "slider3",
              "slider4"]
    strings = ["myname", "lastday"]
    int_values = [2147483647, -2147483648, -1, 999, 1 << 40, 77]
    float_values = [3.4e38, -3.4e38, float("inf"), float("-inf"), 1e300, -3.0, 0.0, 1e6, float("nan")]
    rows = []
    for k in ints:
        rows += [(k, 0, v) for v in int_values]
        rows += [(k, 0, "lots"), (k, 0, None), (k, 0, 1.5), (k, 1, 2.5), (k, 2, "12"), (k, 0, b"\x00\x01")]
    for k in floats:
        rows += [(k, 1, v) for v in float_values]
        rows += [(k, 1, None), (k, 1, "fast"), (k, 0, 5), (k, 1, 2147483647)]
    for k in strings:
        rows += [(k, 2, "x" * 100000), (k, 2, "\x00\xff"), (k, 2, None), (k, 0, 7), (k, 2, "%s%n")]
    rows += [("", 0, 1), ("k" * 10000, 0, 1), ("coins", 7, 1), ("coins", -1, 1)]
    return rows


def probe_stored_values(tally, count_per_row=1):
    d = scratch("values")
    good = os.path.join(d, "good.db")
    race_store(good)
    rows = nonsense_values()

    def one(item):
        i, (key, code, value) = item
        sub = os.path.join(d, "v%d" % i)
        os.mkdir(sub)
        p = os.path.join(sub, "save.db")
        shutil.copy(good, p)
        db = sqlite3.connect(p)
        db.execute("PRAGMA journal_mode=WAL")
        db.execute("INSERT OR REPLACE INTO prefs VALUES (?, ?, ?)", (key, code, value))
        db.commit()
        db.close()
        race = write(os.path.join(sub, "race.txt"), RACE + "41 click restartmenu\n")
        r = moped(["--headless", "--store", p, "--script", race, "--seconds", "50"], timeout=120)
        tally.judge("%s=%r (type %s)" % (key[:20], value if not isinstance(value, str) else value[:20], code), r,
                    (0,), p)
        if not (r.sanitizer() or r.crashed()):
            clean(sub)

    pool(list(enumerate(rows)), one)
    return len(rows)


def damaged_data(d):
    """name -> (file name, contents or a maker)."""
    cat = open(os.path.join(ROOT, "data", "catalogue.json"), encoding="utf-8").read()
    opp = open(os.path.join(ROOT, "data", "opponents.json"), encoding="utf-8").read()
    catj, oppj = json.loads(cat), json.loads(opp)

    def edited(base, fn):
        j = json.loads(json.dumps(base))
        fn(j)
        return json.dumps(j)

    def set_field(base, listname, field, value, index=0):
        def fn(j):
            j[listname][index][field] = value
        return edited(base, fn)

    cases = {}
    for name, text, listname in (("catalogue.json", cat, "mopeds"), ("opponents.json", opp, "opponents")):
        base = catj if name == "catalogue.json" else oppj
        tag = name.split(".")[0]
        first = list(base[listname][0].keys())
        cases.update({
            tag + "_empty": (name, ""), tag + "_truncated": (name, text[: len(text) // 2]),
            tag + "_one_brace": (name, "{"), tag + "_null": (name, "null"), tag + "_list": (name, "[]"),
            tag + "_deep_list": (name, "[" * 100000 + "]" * 100000),
            tag + "_deep_field": (name, text.replace(": 1,", ": " + "[" * 5000 + "1" + "]" * 5000 + ",", 1)),
            tag + "_over_1mib": (name, text[:-2] + " " * (1 << 20) + text[-2:]),
            tag + "_binary": (name, os.urandom(3000)), tag + "_bom": (name, "\ufeff" + text),
            tag + "_invalid_utf8": (name, text.encode("utf-8").replace(b'"', b'"\xff', 3)),
            tag + "_no_list": (name, "{}"), tag + "_list_empty": (name, json.dumps({listname: []})),
            tag + "_list_is_object": (name, json.dumps({listname: {}})),
            tag + "_entry_is_number": (name, json.dumps({listname: [1, 2, 3]})),
            tag + "_nan": (name, text.replace(": 1,", ": NaN,", 1)),
            tag + "_huge_number": (name, text.replace(": 1,", ": 1e400,", 1)),
            tag + "_dup_entries": (name, json.dumps({listname: base[listname] * 3})),
            tag + "_trailing_junk": (name, text + "garbage"), tag + "_comment": (name, "// hi\n" + text),
        })
        for k, field in enumerate(first):
            for label, value in (("string", "quick"), ("negative", -1e9), ("huge", 1e300), ("null", None),
                                 ("int_max", 2147483648), ("object", {"a": 1})):
                cases["%s_%s_%s" % (tag, field, label)] = (name, set_field(base, listname, field, value))
            cases["%s_%s_missing" % (tag, field)] = (name, edited(base, lambda j, f=field: j[listname][0].pop(f)))
    cases["catalogue_dev_zero"] = ("catalogue.json", "/dev/zero")
    cases["opponents_dev_zero"] = ("opponents.json", "/dev/zero")
    cases["catalogue_fifo"] = ("catalogue.json", "fifo")
    cases["opponents_folder"] = ("opponents.json", "folder")
    cases["catalogue_missing"] = ("catalogue.json", "missing")
    return cases


def probe_data_files(tally, limit):
    d = scratch("data")
    cases = damaged_data(d)
    names = sorted(cases)
    r = rng(5)
    if len(names) > limit:
        names = sorted(r.sample(names, limit))

    def one(name):
        file, body = cases[name]
        sub = os.path.join(d, name)
        os.mkdir(sub)
        for f in ("catalogue.json", "opponents.json"):
            shutil.copy(os.path.join(ROOT, "data", f), os.path.join(sub, f))
        target = os.path.join(sub, file)
        os.remove(target)
        if body == "/dev/zero":
            os.symlink("/dev/zero", target)
        elif body == "fifo":
            os.mkfifo(target)
        elif body == "folder":
            os.mkdir(target)
        elif body != "missing":
            write(target, body if isinstance(body, bytes) else body.encode("utf-8"), "wb")
        race = write(os.path.join(sub, "race.txt"), RACE)
        run = moped(["--headless", "--store", os.path.join(sub, "s.db"), "--script", race, "--seconds", "42"],
                    env={"FIFTYDRAG_DATA_DIR": sub}, timeout=60)
        tally.judge(name, run, (0, 2))
        if run.code == 2 and (run.err.count("\n") != 1 or file not in run.err):
            tally.record(name, "wrong exit", "not one line naming the file: " + run.err[:300], count=False)
        if not (run.sanitizer() or run.crashed()):
            clean(sub)

    pool(names, one)
    return len(names)
