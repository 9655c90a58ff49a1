#!/usr/bin/env python3
"""Writes data/opponents.json: the drag race opponent of every challenge.

The challenges form a ladder: the first ones are won on the starting moped
with a clean launch, later ones need upgrades and better mopeds. Run it
again after changing the curves below; the game reads only the JSON.
"""
import json
import os

def lerp(a, b, t):
    return a + (b - a) * t

# How much longer each moped takes over the 1/8 mile, the 1/4 mile and the
# mile since the moped bodies got their present masses and centre of mass
# (docs/launch_calibration.md), against the build before, for a clutch
# launch at 4000 rpm and changes up at 3000 rpm (build-bench/
# bench_launch_sweep --race "clutch 4000" 3000 --moped N --world 1|51|301
# in both builds). Mopeds whose ride ends in a loop-out, and mile runs that
# did not finish before, take their neighbours' or their quarter's figure. Each opponent is slowed by
# its challenge moped's figure so the ladder stays as hard as it was.
PACE = {
    1: (1.095, 1.049, 1.049),
    2: (1.117, 1.073, 1.073),
    3: (1.181, 1.067, 1.067),
    4: (1.141, 1.056, 1.056),
    5: (1.136, 1.049, 0.992),
    6: (1.527, 1.241, 1.066),
    7: (1.393, 1.19, 1.055),
    8: (1.088, 1.032, 0.992),
    9: (1.267, 1.123, 1.025),
    10: (1.283, 1.14, 1.041),
    11: (1.205, 1.098, 1.021),
    12: (1.173, 1.088, 1.025),
    13: (1.134, 1.076, 1.028),
    14: (1.131, 1.071, 1.071),
    15: (1.129, 1.067, 1.02),
    16: (1.099, 1.054, 1.014),
    17: (1.084, 1.048, 1.017),
    18: (1.058, 1.034, 1.01),
    19: (1.085, 1.046, 1.017),
    20: (1.054, 1.03, 1.009),
    21: (1.052, 1.027, 1.006),
    22: (1.054, 1.027, 1.027),
    23: (1.057, 1.038, 1.038),
    24: (1.088, 1.049, 1.015),
    25: (1.08, 1.05, 1.013),
    26: (1.096, 1.05, 1.018),
    27: (1.122, 1.071, 1.071),
    28: (1.142, 1.097, 1.097),
    29: (1.202, 1.123, 1.038),
    30: (1.203, 1.133, 1.133),
    31: (1.238, 1.173, 1.173),
}

DISTANCES = (201.2, 402.3, 1609.3)  # metres from the start line to the finish


def race_time(w, reaction, maxspeed, acceleration):
    """The opponent's race time: its reaction, then a push of 0.9 x its
    acceleration on a 1 kg body while its speed is more than 10 under its
    maximum, with its nitro (the middle of its random offset)."""
    d = DISTANCES[0 if w <= 50 else 1 if w <= 300 else 2]
    grade = 0 if w < 60 else min(4, 2 + int((w - 60) / 120))
    point = (515 if w <= 100 else 790 if w <= 400 else 1600) - 0.5 - 300
    x = v = 0.0
    t = reaction
    top = maxspeed
    while x < d and t < 600:
        if grade >= 2 and x > point and top == maxspeed:
            top = maxspeed + grade * (3 if w <= 100 else 5)
        if v * 2.5 < top - 10:
            v += 0.9 * acceleration * 0.02
        x += v * 0.02
        t += 0.02
    return t


def slowed(w, reaction, maxspeed, acceleration, factor):
    """The acceleration that makes the opponent's race take `factor` times
    as long (its reaction and top speed kept)."""
    goal = race_time(w, reaction, maxspeed, acceleration) * factor
    lo, hi = acceleration * 0.05, acceleration
    for _ in range(40):
        mid = (lo + hi) / 2
        if race_time(w, reaction, maxspeed, mid) > goal:
            lo = mid
        else:
            hi = mid
    return hi

def entry(w):
    if w == 999:  # the free race: an opponent like challenge 300's
        return dict(entry(300), world=999)
    if w <= 50:            # 1/8 mile
        t = (w - 1) / 49
        reaction = lerp(0.60, 0.40, t)
        maxspeed = lerp(52, 90, t)
        acceleration = lerp(2.2, 4.2, t)
    elif w <= 300:         # 1/4 mile
        t = (w - 51) / 249
        reaction = lerp(0.40, 0.22, t)
        maxspeed = lerp(90, 175, t)
        acceleration = lerp(4.2, 9.0, t)
    else:                  # one mile
        t = (w - 301) / 99
        reaction = lerp(0.22, 0.15, t)
        maxspeed = lerp(175, 240, t)
        acceleration = lerp(9.0, 12.0, t)
    progress = (w - 1) / 399
    bike = 1 + min(30, int(progress * 31))
    factor = PACE[bike][0 if w <= 50 else 1 if w <= 300 else 2]
    acceleration = slowed(w, reaction, maxspeed, acceleration, factor)
    return {
        "world": w,
        "reaction": round(reaction, 3),
        "maxspeed": round(maxspeed, 1),
        "acceleration": round(acceleration, 2),
        "enemybiketype": bike,
        "color": 2 + (w * 7) % 11,
        "rims": min(4, int(progress * 5)),
        "chasis": min(2, int(progress * 3)),
        "nitro": 0 if w < 60 else min(4, 2 + int((w - 60) / 120)),
    }

def main():
    codes = list(range(1, 401)) + [999]
    opponents = [entry(w) for w in codes]
    # A challenge is never easier than the one before it: where a moped's
    # pace figure is kinder than its neighbour's, the push stays.
    for before, this in zip(opponents, opponents[1:400]):
        this["acceleration"] = max(this["acceleration"], before["acceleration"])
    data = {
        "about": "Drag race opponents by world code. World code 0 and codes without an entry race the entry of the nearest lower code that has one (challenge 1 for 0).",
        "opponents": opponents,
    }
    here = os.path.dirname(os.path.abspath(__file__))
    lines = ",\n".join("  " + json.dumps(e) for e in data["opponents"])
    with open(os.path.join(here, "..", "data", "opponents.json"), "w") as f:
        f.write('{\n "about": %s,\n "opponents": [\n%s\n ]\n}\n' % (json.dumps(data["about"]), lines))

if __name__ == "__main__":
    main()
