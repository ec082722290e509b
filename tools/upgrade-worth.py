#!/usr/bin/env python3
"""What one attribute step is worth in the hunt, as the autoplay bot meets it: the bot plays the 30
levels in order, buying nothing, once with the wolf's designed attributes and once with a few
steps of one attribute more; the share of health the missions cost (a loss counts 100 %) and the
game time they take, summed over the levels and averaged over the seeds. Prints a Markdown table.

    tools/upgrade-worth.py [--game build/release/brakenfell] [--seeds 1,2,3] [--jobs N]"""

import argparse
import concurrent.futures
import math
import os
import re
import sqlite3
import subprocess
import sys
import tempfile

LINE = re.compile(r"mission \d+: level (\d+), (completed|failed), game time ([0-9.]+) s.*health left (\d+)%")
DESIGNED = {"Health": 100, "Damage": 20, "Defence": 10, "MovementSpeed": 40}
# (name, attribute, steps, step)
VARIANTS = [("designed", None, 0, 0), ("health", "Health", 3, 20), ("damage", "Damage", 1, 20),
            ("defence", "Defence", 3, 20), ("speed", "MovementSpeed", 3, 2)]


def play(game, attributes, seed, timeout):
    with tempfile.TemporaryDirectory(prefix="bf-worth-") as data:
        subprocess.run([game, "--headless", "--frames", "200", "--data-dir", data],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        # Past the first start's panels, with the attributes; closed before the game opens the file.
        db = sqlite3.connect(os.path.join(data, "prefs.sqlite"))
        for key, value in (("PlayerPanel", 1), ("WolfTexturePanelFirstTime", 1)):
            db.execute("insert or replace into prefs values(?, 0, ?)", (key, value))
        db.execute("insert or replace into prefs values('PlayerName', 2, 'Autoplay')")
        for key, value in attributes.items():
            db.execute("insert or replace into prefs values(?, 1, ?)", (key + "0", float(value)))
        db.commit()
        db.close()
        out = subprocess.run([game, "--headless", "--autoplay", "--seed", str(seed), "--bot-buys", "never",
                              "--missions", "30", "--data-dir", data],
                             capture_output=True, text=True, timeout=timeout).stdout
    seconds = lost = 0.0
    for line in out.splitlines():
        m = LINE.match(line)
        if m:
            seconds += float(m[3])
            lost += 100 - int(m[4]) if m[2] == "completed" else 100
    return seconds, lost


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=os.path.join(here, "..", "build", "release", "brakenfell"))
    ap.add_argument("--seeds", default="1,2,3")
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--timeout", type=float, default=600)
    a = ap.parse_args()
    seeds = [int(s) for s in a.seeds.split(",") if s]
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        jobs = {}
        for name, attribute, steps, step in VARIANTS:
            attributes = dict(DESIGNED)
            if attribute:
                attributes[attribute] += steps * step
            for s in seeds:
                jobs[pool.submit(play, a.game, attributes, s, a.timeout)] = (name, s)
        for f in concurrent.futures.as_completed(jobs):
            results[jobs[f]] = f.result()

    def mean(name, i):
        return sum(results[(name, s)][i] for s in seeds) / len(seeds)

    base_time, base_lost = mean("designed", 0), mean("designed", 1)
    print("| Attribute | Steps added | Game time, 30 levels | Health lost, summed | Per step: health lost | "
          "Per step: time |")
    print("|---|---:|---:|---:|---:|---:|")
    for name, attribute, steps, step in VARIANTS:
        t, lost = mean(name, 0), mean(name, 1)
        if not attribute:
            print(f"| designed (100, 20, 10, 40) | – | {t:.0f} s | {lost:.0f} % | – | – |")
            continue
        per_lost = 1 - math.exp(math.log(max(lost, 1e-6) / base_lost) / steps)
        per_time = 1 - math.exp(math.log(t / base_time) / steps)
        print(f"| {name} | {steps} × {step:g} | {t:.0f} s | {lost:.0f} % | −{100 * per_lost:.0f} % | "
              f"−{100 * per_time:.1f} % |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
