#!/usr/bin/env python3
"""Figures of the game layer's shape: BikeControl's public fields, save key
literals outside the key catalogue, lookups by a literal name outside
content/, include cycles between folders and the longest functions.

Run from the checkout: tools/shape_report.py
"""
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME = ["state", "ride", "modes", "garage", "shop", "progress", "menus", "online", "ads"]
ALL = ["engine", "platform"] + GAME + ["content", "app"]
CATALOGUE = {"state/save_keys.hpp", "state/names.hpp", "state/keys.hpp"}


def sources(folders):
    for folder in folders:
        base = os.path.join(ROOT, folder)
        for dirpath, _, files in os.walk(base):
            for f in sorted(files):
                if f.endswith((".cpp", ".hpp")):
                    path = os.path.join(dirpath, f)
                    yield os.path.relpath(path, ROOT), open(path, encoding="utf-8").read()


def public_fields(text):
    m = re.search(r"class BikeControl\b[^{]*\{(.*?)\n\};", text, re.S)
    if not m:
        return 0
    body, count, public = m.group(1), 0, True
    depth = 0
    for line in body.split("\n"):
        s = line.strip()
        if depth == 0:
            if s.startswith("public:"):
                public = True
            elif s.startswith(("private:", "protected:")):
                public = False
            elif public and s.endswith(";") and "(" not in s.split("=")[0] and not s.startswith(
                    ("using", "friend", "//", "static constexpr", "enum", "struct", "class")):
                count += s.count(",") + 1 if "{" not in s else 1
        depth += line.count("{") - line.count("}")
    return count


STORE_CALL = re.compile(r'\b(getInt|getFloat|getString|setInt|setFloat|setString|hasKey)\(\s*"')
KEY_CALL = re.compile(r'\bkey\([^;]*?"')
FIND_CALL = re.compile(r'\bfind\w*\(\s*"')


def main():
    texts = dict(sources(ALL))
    bike = texts.get("ride/bike_control.hpp", "")
    print("BikeControl public fields:", public_fields(bike))
    key_literals = [p for p, t in texts.items() if p not in CATALOGUE and not p.startswith(("engine/", "platform/"))
                    for _ in STORE_CALL.findall(t) + KEY_CALL.findall(t)]
    print("save key literals outside the catalogue:", len(key_literals), "in", len(set(key_literals)), "files")
    finds = [p for p, t in texts.items() if p.split("/")[0] in GAME for _ in FIND_CALL.findall(t)]
    print("find(\"...\") calls in the game folders:", len(finds))
    graph = defaultdict(set)
    for p, t in texts.items():
        top = p.split("/")[0]
        for inc in re.findall(r'#include "([a-z]+)/', t):
            if inc != top and inc in ALL:
                graph[top].add(inc)
    cycles = set()
    for a in graph:
        for b in graph[a]:
            if a in graph.get(b, ()):
                cycles.add(tuple(sorted((a, b))))
    print("folder pairs that include each other:", sorted(cycles) or "none")
    lengths = []
    for p, t in texts.items():
        if p.split("/")[0] not in GAME:
            continue
        lines = t.split("\n")
        i = 0
        while i < len(lines):
            line = lines[i]
            if re.match(r"^[A-Za-z].*\)\s*(const)?\s*(override)?\s*\{\s*$", line) and not line.startswith(
                    ("namespace", "struct", "class", "enum")):
                j = i + 1
                while j < len(lines) and not lines[j].startswith("}"):
                    j += 1
                name = re.sub(r"\(.*", "", line).split()[-1]
                lengths.append((j - i + 1, p, name))
                i = j
            i += 1
    lengths.sort(reverse=True)
    print("longest functions of the game folders:")
    for n, p, name in lengths[:8]:
        print(f"  {n:4d} lines  {p}  {name}")


if __name__ == "__main__":
    sys.exit(main())
