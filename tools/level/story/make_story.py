#!/usr/bin/env python3
"""Writes the story's level descriptions (assets/levels/story/level{W}_{label}.json) and its worlds file
(assets/data/worlds_kalmo.json).

Each level strings together stretches ("chunks") of proven wheel layouts; the chunks a world may use grow
with the wheel kinds it introduces, and later levels of a world take more chunks and faster wheels. The
gold time of a level comes from the level bot's time on it (build/story_bot_times.json, written by the
story bot test): gold = the bot's time plus 5 %, rounded up to 100 ms. Without a recorded time the level
keeps the gold time it had in the worlds file.

    python3 tools/level/story/make_story.py [--times build]
"""
import argparse
import json
import math
import os
import random

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
LEVEL_DIR = os.path.join(ROOT, "assets", "levels", "story")
WORLDS_FILE = os.path.join(ROOT, "assets", "data", "worlds_kalmo.json")


def w(kind, x, y, r=40, f=0.25, **extra):
    item = {"wheel": kind, "at": [x, y], "radius": r, "frequency": f}
    item.update(extra)
    return item


def arc(cx, cy, r, a, b, n):
    return {"coins": "arc", "centre": [cx, cy], "radius": r, "from": a, "to": b, "count": n}


def line(x1, y1, x2, y2, n):
    return {"coins": "line", "from": [x1, y1], "to": [x2, y2], "count": n}


def rest(x):
    # The plain wheel a chunk ends on; the next chunk starts from it.
    return w("basicWheel", x, 220, 45, 0.2, face=1)


# Chunks: positions relative to the wheel the previous chunk ended on (at x 0), each ending on a rest wheel
# whose x is the chunk's length. Kinds: the wheel kinds a chunk shows beyond the basic wheel.
CHUNKS = {
    "hops": ({"basicWheel"}, [
        w("basicWheel", 190, 230, face=2), line(80, 150, 140, 160, 3),
        w("basicWheel", 380, 260, f=-0.25, face=3),
        w("basicWheel", 560, 230, face=4), arc(470, 190, 50, 30, 150, 4),
        rest(740)]),
    "half": ({"halfWheel"}, [
        w("basicWheel", 180, 190, f=0.3, face=5),
        w("basicWheel", 360, 210, 45, -0.25, face=6),
        w("halfWheel", 540, 220, 45, 0.2, angle=180),
        w("basicWheel", 720, 190, face=7), line(780, 160, 840, 170, 3),
        rest(900)]),
    "spikeBelow": ({"spikeWheel"}, [
        w("basicWheel", 180, 230, face=8),
        w("basicWheel", 360, 220, f=0.3, face=1),
        w("spikeWheel", 450, 340, f=0.2, face=2),
        w("basicWheel", 540, 220, face=3), arc(450, 200, 60, 30, 150, 5),
        rest(720)]),
    "power": ({"powerWheel", "spikeWheel"}, [
        w("basicWheel", 180, 200, f=0.3, face=4),
        w("powerWheel", 360, 250, f=0.25, power=60), line(420, 200, 500, 180, 5),
        w("basicWheel", 560, 170, f=-0.3, face=5),
        w("basicWheel", 740, 210, 45, 0.2, face=6),
        w("basicWheel", 920, 220, f=0.3, face=6),
        w("spikeWheel", 1010, 330, 35, 0.2, face=7),
        w("basicWheel", 1100, 210, f=0.3, face=8),
        rest(1280)]),
    "bumper": ({"halfWheel", "bumperWheel"}, [
        w("halfWheel", 180, 210, 45, 0.3, angle=200),
        w("basicWheel", 360, 180, f=-0.35, face=1), arc(360, 180, 75, 20, 160, 5),
        w("bumperWheel", 470, 330, 35, 0.2),
        w("basicWheel", 550, 200, f=0.35, face=2),
        w("basicWheel", 730, 220, 45, 0.2, face=3),
        w("halfWheel", 910, 200, 45, -0.3, angle=30),
        w("basicWheel", 1090, 230, f=0.35, face=3),
        w("basicWheel", 1270, 200, f=0.35, face=4),
        rest(1440)]),
    "stop": ({"stopWheel", "ejectWheel", "spikeWheel"}, [
        w("stopWheel", 180, 210, 45, 0.6),
        w("basicWheel", 360, 180, f=0.35, face=4),
        w("ejectWheel", 420, 330, 40, 0.3, angle=300),
        w("stopWheel", 540, 230, 45, -0.6), line(600, 190, 680, 180, 4),
        w("basicWheel", 720, 200, f=0.4, face=5),
        w("basicWheel", 900, 220, 45, 0.2, face=6),
        w("spikeWheel", 990, 320, 35, 0.3, face=6),
        w("basicWheel", 1080, 200, f=0.4, face=7),
        rest(1260)]),
    "bombs": ({"bombWheel", "spikeWheel"}, [
        w("basicWheel", 180, 200, f=0.4, face=8),
        w("bombWheel", 360, 230, 40, 0.5), arc(450, 200, 60, 30, 150, 5),
        w("basicWheel", 540, 200, f=-0.4, face=1),
        w("bombWheel", 720, 220, 40, 0.5),
        w("basicWheel", 900, 210, 45, 0.2, face=2),
        w("basicWheel", 1080, 220, f=0.4, face=2),
        w("spikeWheel", 1170, 120, 35, 0.3, face=3),
        w("basicWheel", 1260, 230, f=0.4, face=4),
        rest(1440)]),
    "warp": ({"warpWheel", "spikeWheel"}, [
        w("basicWheel", 180, 200, f=0.4, face=5),
        w("warpWheel", 360, 220, 40, 0.3, warp=1, to=2),
        w("spikeWheel", 520, 300, 40, 0.3, face=6),
        w("spikeWheel", 700, 300, 40, -0.3, face=7),
        w("warpWheel", 880, 200, 40, 0.3, warp=2, to=1),
        w("basicWheel", 920, 340, f=0.4, face=2), line(960, 300, 1020, 260, 4),
        w("basicWheel", 1060, 210, 45, 0.2, face=3),
        w("basicWheel", 1240, 220, f=0.45, face=8),
        rest(1420)]),
    "walls": ({"wall"}, [
        w("basicWheel", 180, 200, f=0.45, face=1),
        {"wall": [300, 300, 520, 360], "thickness": 22},
        w("basicWheel", 360, 220, f=-0.45, face=2),
        {"wall": [430, 70, 640, 70], "thickness": 22},
        w("basicWheel", 540, 220, f=0.45, face=3), line(600, 180, 680, 180, 4),
        w("basicWheel", 720, 220, 45, 0.2, face=4),
        w("halfWheel", 900, 210, 45, 0.4, angle=120),
        w("basicWheel", 1080, 220, f=0.45, face=4),
        rest(1260)]),
    "gauntlet": ({"spikeWheel", "powerWheel", "bombWheel"}, [
        w("basicWheel", 180, 190, f=0.5, face=5),
        w("spikeWheel", 270, 320, 35, 0.4, face=6),
        w("basicWheel", 360, 220, f=-0.5, face=7),
        w("powerWheel", 540, 260, 40, 0.45, power=80), arc(630, 220, 90, 30, 150, 6),
        w("basicWheel", 720, 170, f=0.5, face=8),
        w("basicWheel", 900, 210, 45, 0.25, face=1),
        w("bombWheel", 1080, 220, 40, 0.5),
        w("spikeWheel", 1170, 110, 35, 0.4, face=1),
        w("basicWheel", 1260, 220, f=0.5, face=2),
        rest(1440)]),
    "mixed": ({"halfWheel", "stopWheel", "spikeWheel", "bumperWheel"}, [
        w("halfWheel", 180, 200, 45, 0.5, angle=240),
        w("stopWheel", 360, 220, 45, 0.8),
        w("spikeWheel", 450, 330, 35, 0.4, face=3),
        w("basicWheel", 540, 200, f=-0.55, face=4),
        w("bumperWheel", 700, 310, 35, 0.3), line(600, 160, 680, 150, 4),
        w("basicWheel", 880, 210, 45, 0.25, face=5),
        w("basicWheel", 1060, 200, f=0.55, face=5),
        w("spikeWheel", 1150, 320, 35, 0.5, face=6),
        w("basicWheel", 1240, 220, f=0.55, face=7),
        rest(1420)]),
}

# The chunks each world draws from, easiest first; a world's levels move along its list.
WORLDS = [
    ("home", 0xFFF4D6, ["hops", "half", "spikeBelow", "power", "bumper", "walls"], None),
    ("forest", 0xE8FFD0, ["hops", "half", "power", "bumper", "walls", "spikeBelow", "gauntlet"], "Forest"),
    ("mountain", 0xE0F0FF, ["half", "power", "stop", "bumper", "walls", "gauntlet", "mixed"], "Mountain"),
    ("swamp", 0xE8FFE8, ["power", "bombs", "stop", "warp", "walls", "gauntlet", "mixed"], "Swamp"),
    ("cave", 0xFFE0C0, ["bumper", "stop", "bombs", "warp", "gauntlet", "mixed", "walls"], "Cave"),
]
ROMAN = ["I", "II", "III", "IV", "V"]
# Levels of the last world past this many standard levels are coming soon.
CAVE_PLAYABLE = 12


def world_labels(index):
    standard = 12 if index == 0 else 20
    labels = []
    for n in range(1, standard + 1):
        labels.append((str(n), False))
        if n % 4 == 0:
            labels.append((ROMAN[n // 4 - 1], True))
    return labels


def build_level(world_index, chunk_names, position, count, special):
    """position 0..1 through the world; count of standard levels."""
    rng = random.Random(f"{world_index}-{position:.3f}-{special}")
    pool = WORLDS[world_index][2]
    # Early levels use the first chunks of the pool, later ones reach further.
    reach = max(2, min(len(pool), 2 + int(position * (len(pool) - 1) + 0.5)))
    n_chunks = 1 + int(position * 2.0 + 0.5) + (1 if world_index >= 3 and position > 0.4 else 0)
    if world_index == 0:
        n_chunks = 1 + int(position * 1.5 + 0.5)
    if special:
        n_chunks += 1
    n_chunks = min(n_chunks, 3)
    chosen = []
    # The newest chunk of the reach comes first so every level shows something of its place in the world.
    chosen.append(pool[reach - 1])
    while len(chosen) < n_chunks:
        chosen.append(rng.choice(pool[:reach]))
    rng.shuffle(chosen)
    speed = round(0.95 + 0.2 * position + (0.03 * world_index), 3)
    segments = [{
        "name": "start",
        "origin": [0, 0],
        "items": [w("basicWheel", 100, 200, 40, 0.25, face=1), arc(100, 200, 75, 20, 160, 5)],
    }]
    x = 100
    for k, name in enumerate(chosen):
        items = json.loads(json.dumps(CHUNKS[name][1]))
        last = items[-1]
        for item in items:
            if "wheel" in item and item["wheel"] not in ("endWheel",):
                item["frequency"] = round(item["frequency"] * speed, 3)
            # Warp pairs keep their own ids when a chunk comes twice.
            if item.get("wheel") == "warpWheel":
                item["warp"] += 10 * k
                item["to"] += 10 * k
        if k == len(chosen) - 1:
            last["wheel"] = "endWheel"
            last["radius"] = 50
            last.pop("face", None)
        segments.append({"name": f"{k + 1} {name}", "origin": [x, 0], "items": items})
        x += last["at"][0]
    return {"hero": [100, 120], "segments": segments}, chosen


def planes(label):
    if label == "home":
        return ([{"parallax": 0.5, "textureName": "homeBg01"}, {"parallax": 0.3, "textureName": "homeBg03"},
                 {"parallax": 0.15, "textureName": "homeBg04"}, {"parallax": 0, "textureName": "homeBg05"}],
                [{"parallax": 1, "textureName": "homeBg01", "sticked": True},
                 {"parallax": 0.5, "textureName": "homeBg03"}, {"parallax": 0, "textureName": "homeBg05"}])
    back = [{"parallax": 0.5, "textureName": label + "Bg01"},
            {"parallax": 0.3, "textureName": label + "Bg02"},
            {"parallax": 0.15, "textureName": label + "Bg03"},
            {"parallax": 0, "textureName": label + "Bg04", "noBlend": True}]
    front = [{"parallax": 1, "textureName": label + "Bg01", "sticked": True},
             {"parallax": 0.5, "textureName": label + "Bg02"},
             {"parallax": 0, "textureName": label + "Bg04", "noBlend": True}]
    return back, front


COMICS = {("home", "intro"): "introHome", ("home", "end"): "endHome", ("forest", "intro"): "introForest",
          ("forest", "end"): "endForest", ("mountain", "end"): "endMountain", ("swamp", "end"): "endSwamp"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--times", default=os.path.join(ROOT, "build"))
    args = parser.parse_args()
    times = {}
    for wi in range(len(WORLDS)):
        path = os.path.join(args.times, f"story_bot_times_{wi + 1}.json")
        if os.path.exists(path):
            with open(path) as f:
                times.update(json.load(f))
    previous = {}
    if os.path.exists(WORLDS_FILE):
        with open(WORLDS_FILE) as f:
            for wi, world in enumerate(json.load(f)["worlds"]):
                for level in world["levels"]:
                    if "goldTime" in level:
                        previous[f"level{wi + 1}_{level['label']}"] = level["goldTime"]
    os.makedirs(LEVEL_DIR, exist_ok=True)
    for old in os.listdir(LEVEL_DIR):
        os.remove(os.path.join(LEVEL_DIR, old))
    worlds = []
    for wi, (label, colour, pool, comics) in enumerate(WORLDS):
        background, world_background = planes(label)
        labels = world_labels(wi)
        standard = [lab for lab, special in labels if not special]
        levels = []
        for li, (lab, special) in enumerate(labels):
            key = f"level{wi + 1}_{lab}"
            number = int(lab) if not special else 4 * (ROMAN.index(lab) + 1)
            soon = wi == len(WORLDS) - 1 and number > CAVE_PLAYABLE
            entry = {"label": lab}
            if special:
                entry["special"] = True
                entry["numStarNeeded"] = 10 if wi == 0 else 11
            if soon:
                entry["soon"] = True
                entry["goldTime"] = previous.get(key, 60000)
                levels.append(entry)
                continue
            position = (number - 1) / max(len(standard) - 1, 1)
            description, chosen = build_level(wi, pool, position, len(standard), special)
            with open(os.path.join(LEVEL_DIR, key + ".json"), "w") as f:
                json.dump(description, f, indent=1)
                f.write("\n")
            if key in times:
                entry["goldTime"] = int(math.ceil(times[key] * 1.05 / 100.0) * 100)
            else:
                entry["goldTime"] = previous.get(key, 4000 * len(chosen) + 2000)
            if li == 0 and (label, "intro") in COMICS:
                entry["comicsName"] = COMICS[(label, "intro")]
            last_standard = standard[-1] if wi < len(WORLDS) - 1 else str(CAVE_PLAYABLE)
            if lab == last_standard and (label, "end") in COMICS:
                entry["comicsName"] = COMICS[(label, "end")]
            levels.append(entry)
        worlds.append({"label": label, "labelColor": colour, "available": True, "background": background,
                       "worldBackground": world_background, "levels": levels})
    with open(WORLDS_FILE, "w") as f:
        json.dump({"worlds": worlds}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
