#!/usr/bin/env python3
"""The difficulty curve as the autoplay bot meets it: each run starts from a fresh installation and
plays the levels in order (both modes) until the last one is won, once without buying anything and
once buying upgrades after every mission as a shopping player would. Prints docs/difficulty.md's
tables (Markdown) on standard output.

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
                  r"diamonds (-?\d+), animal level (\d+), health left (\d+)%")
LEVELS = 30
FIRST_MODE = 15


def play(game, seed, buys, dt, max_missions, timeout):
    """One run's missions, in order: (level, completed, game seconds, health left %, coins)."""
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
                out.append((level, done, float(m[3]), int(m[7]), int(m[4])))
                if level == LEVELS and done:
                    break
        finally:
            timer.cancel()
            proc.terminate()
            proc.wait()
        return out


def per_level(missions):
    """For each level, the first win's (tries, seconds, health left) or (losses, None, None)."""
    table = {}
    for level, done, seconds, health, _ in missions:
        row = table.setdefault(level, {"tries": 0, "win": None})
        if row["win"] is not None:
            continue  # played again later (after getting stuck elsewhere): the first win counts
        row["tries"] += 1
        if done:
            row["win"] = (seconds, health)
    return table


def cell(row):
    if row is None:
        return "–"
    if row["win"] is None:
        return f"lost {row['tries']}×"
    seconds, health = row["win"]
    return f"{row['tries']} · {seconds:.0f} s · {health}%"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=os.path.join(here, "..", "build", "release", "brakenfell"))
    ap.add_argument("--seeds", default="1,2,3")
    ap.add_argument("--dt", type=float, default=1 / 60)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--max-missions", type=int, default=150, help="completed missions at most, in one run")
    ap.add_argument("--timeout", type=float, default=600, help="wall seconds at most, for one run")
    a = ap.parse_args()
    seeds = [int(s) for s in a.seeds.split(",") if s]
    ways = ["never", "upgrades"]
    runs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        jobs = {pool.submit(play, a.game, s, w, a.dt, a.max_missions, a.timeout): (s, w) for s in seeds for w in ways}
        for f in concurrent.futures.as_completed(jobs):
            runs[jobs[f]] = f.result()

    print("Each cell: tries to the first win (1 = won at once) · game time of the win · health left at the win.")
    print("`lost N×`: not won in the run (after N tries; the bot plays other levels after three in a row).")
    print()
    for way, title in (("never", "Nothing bought"), ("upgrades", "Upgrades bought after every mission")):
        print(f"### {title}")
        print()
        print("| Level | " + " | ".join(f"seed {s}" for s in seeds) + " | most tries |")
        print("|---:|" + "---|" * len(seeds) + "---:|")
        tables = [per_level(runs[(s, way)]) for s in seeds]
        for level in range(1, LEVELS + 1):
            rows = [t.get(level) for t in tables]
            worst = max((r["tries"] if r and r["win"] else 99) for r in rows)
            mode = "" if level <= FIRST_MODE else " (2)"
            print(f"| {level}{mode} | " + " | ".join(cell(r) for r in rows) + f" | {worst if worst < 99 else '–'} |")
        print()
        for s in seeds:
            m = runs[(s, way)]
            wins = sum(1 for x in m if x[1])
            print(f"- seed {s}: {len(m)} missions played ({wins} won), {sum(x[2] for x in m) / 60:.1f} min of game "
                  f"time, coins at the end {m[-1][4] if m else 0}")
        print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
