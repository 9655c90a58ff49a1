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
    return {
        "world": w,
        "reaction": round(reaction, 3),
        "maxspeed": round(maxspeed, 1),
        "acceleration": round(acceleration, 2),
        "enemybiketype": 1 + min(30, int(progress * 31)),
        "color": 2 + (w * 7) % 11,
        "rims": min(4, int(progress * 5)),
        "chasis": min(2, int(progress * 3)),
        "nitro": 0 if w < 60 else min(4, 2 + int((w - 60) / 120)),
    }

def main():
    codes = list(range(1, 401)) + [999]
    data = {
        "about": "Drag race opponents by world code. World code 0 and codes without an entry race the entry of the nearest lower code that has one (challenge 1 for 0).",
        "opponents": [entry(w) for w in codes],
    }
    here = os.path.dirname(os.path.abspath(__file__))
    lines = ",\n".join("  " + json.dumps(e) for e in data["opponents"])
    with open(os.path.join(here, "..", "data", "opponents.json"), "w") as f:
        f.write('{\n "about": %s,\n "opponents": [\n%s\n ]\n}\n' % (json.dumps(data["about"]), lines))

if __name__ == "__main__":
    main()
