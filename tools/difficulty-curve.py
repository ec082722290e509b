#!/usr/bin/env python3
"""The difficulty curve as the autoplay bot meets it: each run starts from a fresh installation and
plays the 30 levels in order until the last one is won, once without buying anything and once
buying upgrades after every mission as a shopping player would. Prints docs/difficulty.md's table
(Markdown) on standard output.

    tools/difficulty-curve.py [--game build/release/brakenfell] [--seeds 1,2,3] [--jobs N]

Runs are independent processes (one per seed and way of buying), run side by side."""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile
import threading

LINE = re.compile(r"mission \d+: level (\d+), (completed|failed), game time ([0-9.]+) s, coins (-?\d+), "
                  r"diamonds (-?\d+), animal level (\d+), health left (\d+)%, fewest bites (\d+)")
LEVELS = 30


def play(game, seed, buys, dt, max_missions, timeout):
    """One run's missions, in order: (level, completed, game seconds, health left %, coins, fewest bites)."""
    with tempfile.TemporaryDirectory(prefix="bf-curve-") as data:
        args = [game, "--headless", "--autoplay", "--seed", str(seed), "--bot-buys", buys, "--dt", str(dt),
                "--missions", str(max_missions), "--data-dir", data]
        proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        out = []
        timer = threading.Timer(timeout, proc.kill)  # a bot stuck in a mission ends the run there
        timer.start()
        try:
            for raw in proc.stdout:
                m = LINE.match(raw.strip())
                if not m:
                    continue
                level, done = int(m[1]), m[2] == "completed"
                out.append((level, done, float(m[3]), int(m[7]), int(m[4]), int(m[8])))
                if level == LEVELS and done:
                    break
        finally:
            timer.cancel()
            proc.terminate()
            proc.wait()
        return out


def per_level(missions):
    """For each level, the first win's tries, seconds, health left and fewest bites (or the losses)."""
    table = {}
    for level, done, seconds, health, _, bites in missions:
        row = table.setdefault(level, {"tries": 0, "win": None})
        if row["win"] is not None:
            continue  # played again later (after getting stuck elsewhere): the first win counts
        row["tries"] += 1
        if done:
            row["win"] = (seconds, health, bites)
    return table


def median(values):
    values = sorted(values)
    if not values:
        return None
    mid = len(values) // 2
    return values[mid] if len(values) % 2 else (values[mid - 1] + values[mid]) / 2


def summary(rows):
    """Over the seeds: most tries to the first win ('-' when a seed never won it), median win time,
    lowest and median health left at the win, fewest bites for the weakest opponent."""
    if any(r is None or r["win"] is None for r in rows):
        lost = max((r["tries"] for r in rows if r), default=0)
        return f"not won ({lost} tries)", "–", "–", "–"
    tries = max(r["tries"] for r in rows)
    seconds = median([r["win"][0] for r in rows])
    health = [r["win"][1] for r in rows]
    bites = min(r["win"][2] for r in rows)
    return str(tries), f"{seconds:.0f} s", f"{min(health)}–{max(health)} %", str(bites)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=os.path.join(here, "..", "build", "release", "brakenfell"))
    ap.add_argument("--seeds", default="1,2,3")
    ap.add_argument("--dt", type=float, default=1 / 60)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--max-missions", type=int, default=60, help="completed missions at most, in one run")
    ap.add_argument("--timeout", type=float, default=600, help="wall seconds at most, for one run")
    a = ap.parse_args()
    seeds = [int(s) for s in a.seeds.split(",") if s]
    ways = ["never", "upgrades"]
    runs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        jobs = {pool.submit(play, a.game, s, w, a.dt, a.max_missions, a.timeout): (s, w) for s in seeds for w in ways}
        for f in concurrent.futures.as_completed(jobs):
            runs[jobs[f]] = f.result()

    tables = {w: [per_level(runs[(s, w)]) for s in seeds] for w in ways}
    print(f"Seeds {', '.join(map(str, seeds))}. Tries: the most any seed needed for its first win (1 = won at once). "
          "Time: the median game time of the winning mission. Health left: lowest–highest over the seeds, at the win. "
          "Bites: the fewest bites of the animal that the weakest opponent it hunted took from full health.")
    print()
    print("| Level | Tries, nothing bought | Tries, upgrades | Time, nothing bought | Time, upgrades "
          "| Health left, nothing bought | Health left, upgrades | Bites, nothing bought | Bites, upgrades |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for level in range(1, LEVELS + 1):
        n = summary([t.get(level) for t in tables["never"]])
        u = summary([t.get(level) for t in tables["upgrades"]])
        print(f"| {level} | {n[0]} | {u[0]} | {n[1]} | {u[1]} | {n[2]} | {u[2]} | {n[3]} | {u[3]} |")
    print()
    for way, title in (("never", "nothing bought"), ("upgrades", "upgrades after every mission")):
        for s in seeds:
            m = runs[(s, way)]
            wins = sum(1 for x in m if x[1])
            print(f"- {title}, seed {s}: {len(m)} missions played ({wins} won), "
                  f"{sum(x[2] for x in m) / 60:.1f} min of game time, coins at the end {m[-1][4] if m else 0}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
