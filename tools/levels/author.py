#!/usr/bin/env python3
"""Authors the shipped levels: one recipe per level, searched by `tolvane-levels generate`.

Each recipe names the level, its island, the chest journeys to plan and the extra pieces, and the
range its shortest solution must fall in; the generator proves every level with the solver and
runs the quality gates. The catalogue (chapters, subtitles, chest rewards) is written from the same
plan.

    tools/levels/author.py --tool build/dev/bin/tolvane-levels [--only c3/l04 ...] [--jobs 4]
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LEVELS = os.path.join(ROOT, "content", "levels")


def rounded(size, cut=1):
    """A square island with its corners cut off."""
    rows = []
    for r in range(size):
        row = ""
        for c in range(size):
            corner = (r < cut or r >= size - cut) and (c < cut or c >= size - cut)
            row += "." if corner else "#"
        rows.append(row)
    return rows


def strip(size, first, last, trim=1):
    """Rows first..last of a square, the ends trimmed by `trim` cells."""
    return ["".join("#" if first <= r <= last and trim <= c < size - trim else "." for c in range(size))
            for r in range(size)]


def cross(size):
    """A plus-shaped island: a rounded square with a notch in the middle of each side."""
    rows = [list(r) for r in rounded(size)]
    mid = size // 2
    for r, c in ((0, mid), (size - 1, mid), (mid, 0), (mid, size - 1)):
        rows[r][c] = "."
    return ["".join(r) for r in rows]


BIOMES = {
    "Plains": dict(ground="GrassObject", base="DirtObject", crate="StoneObject", wall="GravelObject"),
    "Desert": dict(ground="SandObject", base="SandstoneObject", crate="SandstoneObject", wall="ClayObject"),
    "Snow": dict(ground="SnowGrassObject", base="PackedIceObject", lowerGround="PackedIceObject",
                 crate="SnowObject", wall="BlueIceObject"),
    "Ocean": dict(ground="ShoreSandObject", base="SeaStoneObject", lowerGround="ReefStoneObject",
                  crate="ClayObject", wall="WaterObject"),
    "Nether": dict(ground="NetherrackObject", base="BlackstoneObject", lowerGround="SoulsandObject",
                   crate="MagmaObject", wall="BasaltObject"),
    "Caves": dict(ground="MossSlateObject", base="OreSlateObject", lowerGround="OreSlateObject",
                  crate="GravelObject", wall="DeepslateObject"),
}

P = "PistonObject"
S = "StickyPistonObject"
D = "DoublePiston"
H = "HoleObject"
E = "ElevatorObject"


def walk(steps, movers, chest="ChestObject", floor="top"):
    return {"chest": chest, "steps": steps, "movers": movers, "floor": floor}


def piece(kind, count, floor="top", length=None):
    entry = {"kind": kind, "count": count, "floor": floor}
    if length:
        entry["length"] = length
    return entry


def level(name, taps, shape, walks, pieces, lower=None, teach=False, must_tap=(), must_visit=(), tries=3000,
          climb=3000, seed=1, gold=0, basic=1):
    recipe = {"name": name, "taps": taps, "shape": shape, "walks": walks, "pieces": pieces,
              "randomGated": not teach, "mustTap": list(must_tap), "mustVisit": list(must_visit),
              "tries": tries, "climb": climb, "seed": seed, "maxRandom": 0.06}
    if lower:
        recipe["lower"] = lower
    return recipe, {"golden": gold, "basic": basic}


def plus(size, width=1):
    """A thin plus: the middle row and the middle column (the upper storey over a lower floor)."""
    mid = size // 2
    return ["".join("#" if abs(r - mid) < width or abs(c - mid) < width else "." for c in range(size))
            for r in range(size)]


# Two storeys: a one-cell-wide upper storey near the back edge, so the lower floor stays in sight
# and a chest under it can be pushed out on either side.
two_storey_top = strip(7, 1, 1, 0)
two_storey_lower = rounded(7)

CHAPTERS = [
    ("Plains", "Meadow Workshop", [
        level("First Push", [2, 2], rounded(5), [walk([2, 2], [P])], [], teach=True),
        level("Around the Corner", [3, 3], rounded(5), [walk([3, 3], [P])], [piece(P, [0, 1])], teach=True),
        level("Stone in the Way", [3, 4], rounded(6), [walk([3, 4], [P])], [piece(P, [3, 5]), piece("Crate", [2, 3])]),
        level("Shuffle", [4, 4], rounded(6), [walk([4, 5], [P])], [piece(P, [3, 5]), piece("Crate", [2, 3])]),
        level("Sticky Reach", [4, 5], rounded(6), [walk([3, 4], [S])], [piece(S, [1, 2]), piece("Crate", [1, 2])],
              must_tap=[S], basic=2),
        level("Push and Pull", [5, 6], rounded(6), [walk([4, 5], [P, S])], [piece(P, [1, 3]), piece("Crate", [1, 3])],
              must_tap=[P, S], basic=2),
        level("Pots in the Way", [5, 6], rounded(6), [walk([4, 5], [P, S])], [piece("PotObject", [2, 3]),
              piece(P, [1, 2]), piece("Crate", [0, 2])], must_tap=["PotObject"], basic=2),
        level("Two Deliveries", [6, 7], rounded(6), [walk([3, 4], [P, S]), walk([3, 4], [P, S])],
              [piece(P, [1, 3]), piece("Crate", [1, 3])], basic=3),
        level("Garden Gate", [7, 8], rounded(6), [walk([5, 6], [P, S])],
              [piece(P, [2, 3]), piece("PotObject", [1, 2]), piece("Crate", [1, 3])], basic=3),
        level("Meadow Finale", [8, 9], rounded(6), [walk([3, 4], [P, S]), walk([3, 4], [P, S])],
              [piece(P, [1, 3]), piece("PotObject", [0, 1]), piece("Crate", [1, 3])], gold=1, basic=2),
    ]),
    ("Desert", "Sandstone Gears", [
        level("Turn the Tables", [3, 3], rounded(5), [walk([2, 3], [P])], [piece("RotatorObject", [1, 1]), piece(P, [1, 2])],
              teach=True, must_tap=["RotatorObject"]),
        level("Leap", [3, 4], rounded(6), [walk([2, 3], [D, P])], [piece(P, [0, 1])], teach=True, must_tap=[D]),
        level("Conveyor", [4, 5], rounded(6), [walk([3, 5], [P, "BeltObject"])], [piece("Belt", [1, 2], length=[2, 4]),
              piece(P, [1, 2]), piece("Crate", [0, 2])], must_visit=["BeltObject"]),
        level("Turning Points", [4, 5], rounded(6), [walk([3, 4], [P])], [piece("RotatorObject", [1, 2]),
              piece(P, [1, 3]), piece("Crate", [1, 2])], must_tap=["RotatorObject"], basic=2),
        level("Double Duty", [5, 6], rounded(6), [walk([3, 5], [D, P])], [piece(D, [0, 1]), piece(P, [1, 2]),
              piece("Crate", [1, 3])], must_tap=[D], basic=2),
        level("Belt Queue", [5, 6], rounded(6), [walk([4, 5], [P, S])], [piece("Belt", [1, 2], length=[2, 4]),
              piece(P, [1, 2]), piece("Crate", [1, 2])], must_visit=["BeltObject"], basic=2),
        level("Pivot", [6, 7], rounded(6), [walk([4, 5], [P, D])], [piece("RotatorObject", [1, 2]), piece(P, [1, 2]),
              piece("Crate", [1, 2])], must_tap=["RotatorObject", D], basic=3),
        level("Caravan", [7, 8], rounded(7), [walk([3, 4], [P, D]), walk([3, 4], [P, S])],
              [piece("Belt", [1, 1], length=[2, 3]), piece(P, [1, 2]), piece("Crate", [1, 2])], basic=3),
        level("Sandstorm", [8, 9], rounded(7), [walk([5, 6], [P, D, S])], [piece("RotatorObject", [1, 2]),
              piece("Belt", [0, 1], length=[2, 3]), piece(P, [1, 2]), piece("Crate", [1, 3])], basic=3),
        level("Crossroads", [9, 10], rounded(7), [walk([4, 5], [P, D]), walk([3, 4], [P, S])],
              [piece("RotatorObject", [1, 2]), piece(P, [1, 2]), piece("Crate", [1, 3])], gold=2, basic=2),
    ]),
    ("Snow", "Frozen Cellars", [
        level("Trapdoor", [4, 5], two_storey_top, [walk([3, 6], [P, S, H])], [], lower=two_storey_lower, teach=True,
              must_visit=[H]),
        level("Going Up", [4, 5], two_storey_top, [walk([3, 6], [P, S, E], floor="lower")], [], lower=two_storey_lower,
              teach=True, must_visit=[E]),
        level("Round Trip", [5, 6], two_storey_top, [walk([5, 7], [P, S, H, E])], [piece(P, [2, 3], "lower"),
              piece("Crate", [1, 2], "lower")],
              lower=two_storey_lower, must_visit=[H]),
        level("Cellar Steps", [5, 6], two_storey_top, [walk([5, 7], [P, S, H, E])], [piece(P, [1, 2], "lower"),
              piece("Crate", [1, 2], "lower")], lower=two_storey_lower, must_visit=[H], basic=3),
        level("Ice Lift", [6, 7], two_storey_top, [walk([5, 8], [P, S, E, H], floor="lower")], [piece(P, [1, 2], "lower"),
              piece("Crate", [1, 2], "lower")], lower=two_storey_lower, must_visit=[E], basic=3),
        level("Down and Up", [6, 8], two_storey_top, [walk([6, 9], [P, S, H, E])], [piece(P, [1, 2], "lower"),
              piece("Crate", [1, 2], "lower"), piece("PotObject", [0, 1], "lower")], lower=two_storey_lower,
              must_visit=[H, E], seed=0, basic=3),
        level("Frost Bite", [7, 8], two_storey_top, [walk([6, 9], [P, S, D, H])], [piece("RotatorObject", [1, 1], "lower"),
              piece(P, [1, 2], "lower"), piece("Crate", [1, 2], "lower")], lower=two_storey_lower,
              must_visit=[H], gold=1, basic=2),
        level("Turnabout", [8, 9], two_storey_top, [walk([7, 10], [P, S, H, E])], [piece(P, [1, 2], "lower"),
              piece("Crate", [1, 3], "lower")], lower=two_storey_lower, must_visit=[H, E], gold=1, basic=2),
        level("Three Flights", [9, 10], two_storey_top, [walk([5, 7], [P, S, H, E]), walk([4, 5], [P, S], floor="lower")],
              [piece(P, [1, 2], "lower"), piece("Crate", [1, 2], "lower")], lower=two_storey_lower,
              must_visit=[H], gold=1, basic=2),
        level("The Deep Freeze", [10, 11], two_storey_top, [walk([6, 8], [P, S, D, H, E]), walk([4, 6], [P, S], floor="lower")],
              [piece(P, [1, 2], "lower"), piece("Crate", [1, 2], "lower")], lower=two_storey_lower,
              must_visit=[H, E], gold=3, basic=2),
    ]),
    ("Ocean", "Tidal Conveyors", [
        level("Low Tide", [5, 6], rounded(6), [walk([5, 7], [P, S])], [piece("Belt", [1, 2], length=[2, 3]),
              piece(P, [1, 2]), piece("Crate", [1, 2])], teach=True, must_visit=["BeltObject"], basic=2),
        level("Current", [5, 6], rounded(6), [walk([5, 7], [P, S, D])], [piece("Belt", [1, 2], length=[2, 4]),
              piece("RotatorObject", [1, 1]), piece(P, [1, 2])], teach=True, must_visit=["BeltObject"], basic=2),
        level("Driftwood", [6, 7], rounded(7), [walk([3, 4], [P, S]), walk([2, 3], [P, D])],
              [piece("Belt", [1, 1], length=[2, 3]), piece(P, [1, 2]), piece("Crate", [1, 2])], basic=2),
        level("Reef Turn", [7, 8], rounded(7), [walk([5, 6], [P, S, D])], [piece("RotatorObject", [1, 2]),
              piece("Belt", [1, 2], length=[2, 3]), piece(P, [1, 2]), piece("Crate", [1, 2])],
              must_tap=["RotatorObject"], basic=3),
        level("Harbour", [7, 8], cross(7), [walk([3, 4], [P, S]), walk([3, 4], [P, D])],
              [piece("Belt", [1, 2], length=[2, 3]), piece(P, [1, 2]), piece("Crate", [1, 2])], basic=3),
        level("Undertow", [8, 9], two_storey_top, [walk([7, 10], [P, S, H, E])], [piece("Belt", [1, 1], "lower", [2, 3]),
              piece(P, [1, 2], "lower"), piece("Crate", [1, 2], "lower")], lower=two_storey_lower, basic=3),
        level("Shipwreck", [8, 9], rounded(7), [walk([4, 5], [P, S, D]), walk([3, 4], [P, S])],
              [piece("RotatorObject", [1, 2]), piece("PotObject", [1, 2]), piece(P, [1, 2]), piece("Crate", [1, 2])],
              gold=1, basic=2),
        level("Lighthouse", [9, 10], cross(7), [walk([4, 5], [P, S, D]), walk([4, 5], [P, S])],
              [piece("Belt", [1, 2], length=[2, 3]), piece(P, [1, 2]), piece("Crate", [1, 2])], gold=1, basic=2),
        level("Tide Pools", [10, 11], two_storey_top, [walk([6, 7], [P, S, H, E]), walk([3, 4], [P, S], floor="lower")],
              [piece("Belt", [1, 1], "lower", [2, 3]), piece(P, [1, 2], "lower"), piece("Crate", [1, 2], "lower")],
              lower=two_storey_lower, gold=1, basic=2),
        level("Maelstrom", [11, 12], rounded(7), [walk([5, 6], [P, S, D]), walk([4, 5], [P, S, D])],
              [piece("RotatorObject", [1, 2]), piece("Belt", [1, 1], length=[2, 3]), piece(P, [1, 2]),
               piece("Crate", [1, 3])], gold=3, basic=2),
    ]),
    ("Nether", "Basalt Forge", [
        level("Ember Steps", [7, 7], rounded(6), [walk([6, 8], [P, S, D])], [piece(P, [1, 2]), piece("Crate", [1, 2])],
              teach=True, basic=2),
        level("Soul Sand", [7, 8], two_storey_top, [walk([6, 9], [P, S, H, E])], [piece(P, [1, 2], "lower"),
              piece("Crate", [1, 2], "lower")], lower=two_storey_lower, teach=True, basic=2),
        level("Magma Vents", [7, 8], rounded(7), [walk([5, 6], [P, S, D])], [piece("PotObject", [1, 2]),
              piece("RotatorObject", [1, 1]), piece(P, [1, 2]), piece("Crate", [1, 3])], basic=2),
        level("Quartz Run", [8, 9], cross(7), [walk([4, 5], [P, S, D]), walk([3, 4], [P, S])],
              [piece(P, [1, 2]), piece("Crate", [1, 3])], basic=3),
        level("Blackstone Lift", [8, 9], two_storey_top, [walk([7, 10], [P, S, D, H, E])],
              [piece(P, [1, 2], "lower"), piece("Crate", [1, 2], "lower"), piece("PotObject", [0, 1], "lower")],
              lower=two_storey_lower, basic=3),
        level("Fortress Gate", [9, 10], rounded(7), [walk([5, 6], [P, S, D]), walk([4, 5], [P, S])],
              [piece("RotatorObject", [1, 2]), piece(P, [1, 2]), piece("Crate", [1, 3])], gold=1, basic=2),
        level("Basalt Pillars", [10, 11], cross(7), [walk([5, 6], [P, S, D]), walk([4, 5], [P, S, D])],
              [piece(P, [1, 2]), piece("PotObject", [1, 2]), piece("Crate", [1, 3])], gold=1, basic=2),
        level("Lava Falls", [10, 11], two_storey_top, [walk([6, 8], [P, S, H, E]), walk([5, 6], [P, S], floor="lower")],
              [piece(P, [1, 2], "lower"), piece("Crate", [1, 2], "lower")], lower=two_storey_lower, gold=1, basic=2),
        level("Wither Rose", [11, 12], rounded(7), [walk([6, 7], [P, S, D]), walk([4, 5], [P, S, D])],
              [piece("RotatorObject", [1, 2]), piece("Belt", [0, 1], length=[2, 3]), piece(P, [1, 2]),
               piece("Crate", [1, 3])], gold=2, basic=2),
        level("Heart of the Forge", [12, 13], rounded(7), [walk([6, 7], [P, S, D]), walk([5, 6], [P, S, D])],
              [piece("RotatorObject", [1, 2]), piece(P, [1, 2]), piece("PotObject", [0, 1]), piece("Crate", [2, 3])],
              gold=3, basic=2),
    ]),
    ("Caves", "Echoing Depths", [
        level("Lantern Light", [8, 8], rounded(6), [walk([7, 9], [P, S, D])], [piece(P, [1, 2]), piece("Crate", [1, 2])],
              teach=True, basic=2),
        level("Moss Tunnel", [8, 9], two_storey_top, [walk([7, 10], [P, S, H, E])], [piece(P, [1, 2], "lower"),
              piece("Crate", [1, 2], "lower")], lower=two_storey_lower, teach=True, basic=2),
        level("Dripstone", [8, 9], rounded(7), [walk([6, 7], [P, S, D])], [piece("RotatorObject", [1, 2]),
              piece(P, [1, 2]), piece("Crate", [1, 3])], basic=2),
        level("Mine Cart", [9, 10], rounded(7), [walk([5, 6], [P, S, D]), walk([4, 5], [P, S])],
              [piece("Belt", [1, 1], length=[2, 3]), piece(P, [1, 2]), piece("Crate", [1, 3])], basic=3),
        level("Deepslate Shaft", [10, 11], two_storey_top, [walk([6, 8], [P, S, D, H, E]), walk([4, 6], [P, S], floor="lower")],
              [piece(P, [1, 2], "lower"), piece("Crate", [1, 3], "lower")], lower=two_storey_lower, basic=3),
        level("Amethyst Hollow", [11, 12], cross(7), [walk([6, 7], [P, S, D]), walk([5, 6], [P, S, D])],
              [piece(P, [1, 2]), piece("PotObject", [1, 2]), piece("Crate", [1, 3])], gold=1, basic=2),
        level("Underground River", [12, 13], rounded(7), [walk([6, 7], [P, S, D]), walk([5, 6], [P, S, D])],
              [piece("Belt", [1, 1], length=[2, 3]), piece("RotatorObject", [1, 1]), piece(P, [1, 2]),
               piece("Crate", [1, 3])], gold=1, basic=2),
        level("Echo Chamber", [13, 14], rounded(7), [walk([7, 8], [P, S, D]), walk([5, 6], [P, S, D])],
              [piece("RotatorObject", [1, 2]), piece(P, [1, 2]), piece("Crate", [2, 3])], gold=2, basic=2),
        level("The Long Dark", [15, 16], rounded(7), [walk([7, 8], [P, S, D]), walk([6, 7], [P, S, D])],
              [piece("RotatorObject", [1, 2]), piece(P, [1, 2]), piece("PotObject", [0, 1]), piece("Crate", [2, 3])],
              gold=3, basic=2),
        level("Heart of the Mountain", [16, 19], rounded(8), [walk([8, 9], [P, S, D]), walk([7, 8], [P, S, D])],
              [piece("RotatorObject", [1, 2]), piece(P, [1, 2]), piece("Crate", [2, 3])], tries=1500, climb=1500,
              seed=0, gold=4, basic=3),
    ]),
]


def generate(tool, key, recipe, attempts):
    """Runs the search, with further seeds when one finds nothing that passes."""
    out = os.path.join(LEVELS, key + ".json")
    for attempt in range(attempts):
        recipe = dict(recipe, seed=recipe["seed"] + 7919 * attempt)
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as handle:
            json.dump(recipe, handle)
            path = handle.name
        try:
            run = subprocess.run([tool, "generate", path, "--out", out], capture_output=True, text=True)
        finally:
            os.unlink(path)
        summary = run.stdout.strip() or run.stderr.strip().splitlines()[-1]
        if run.returncode == 0:
            break
    return key, run.returncode, summary


def write_catalogue():
    chapters = []
    for c, (biome, subtitle, levels) in enumerate(CHAPTERS, start=1):
        entries = []
        for l, (_, reward) in enumerate(levels, start=1):
            rewards = []
            if reward["golden"]:
                rewards.append({"chestType": "Golden", "count": reward["golden"]})
            if reward["basic"]:
                rewards.append({"chestType": "Basic", "count": reward["basic"]})
            entries.append({"file": "c%d/l%02d.json" % (c, l), "chestRewards": rewards})
        chapters.append({"biome": biome, "title": "Chapter %d" % c, "subtitle": subtitle, "levels": entries})
    lines = ['{ "format": 1,', '  "chapters": [']
    for i, chapter in enumerate(chapters):
        lines.append('    { "biome": "%s", "title": "%s", "subtitle": "%s",' %
                     (chapter["biome"], chapter["title"], chapter["subtitle"]))
        lines.append('      "levels": [')
        for j, entry in enumerate(chapter["levels"]):
            end = " ] }" if j == len(chapter["levels"]) - 1 else ","
            lines.append('        { "file": "%s", "chestRewards": %s }%s' %
                         (entry["file"], json.dumps(entry["chestRewards"], separators=(", ", ": "))
                          .replace('{"', '{ "').replace('}', ' }'), end))
        lines[-1] += "," if i < len(chapters) - 1 else ""
    lines.append("  ] }")
    with open(os.path.join(LEVELS, "catalogue.json"), "w") as handle:
        handle.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tool", default=os.path.join(ROOT, "build", "dev", "bin", "tolvane-levels"))
    parser.add_argument("--only", nargs="*", help="level keys such as c3/l04")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--catalogue-only", action="store_true")
    parser.add_argument("--attempts", type=int, default=3, help="seeds to try per level")
    arguments = parser.parse_args()
    write_catalogue()
    if arguments.catalogue_only:
        return 0
    work = []
    for c, (biome, _, levels) in enumerate(CHAPTERS, start=1):
        os.makedirs(os.path.join(LEVELS, "c%d" % c), exist_ok=True)
        for l, (recipe, _) in enumerate(levels, start=1):
            key = "c%d/l%02d" % (c, l)
            if arguments.only and key not in arguments.only:
                continue
            full = dict(BIOMES[biome])
            full.update(recipe)
            full["biome"] = biome
            full["seed"] = recipe["seed"] * 1000 + c * 100 + l
            work.append((key, full))
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
        for key, code, summary in pool.map(lambda item: generate(arguments.tool, *item, arguments.attempts), work):
            print(key, "ok" if code == 0 else "FAILED", summary, flush=True)
            failed += code != 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
