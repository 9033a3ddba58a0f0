#!/usr/bin/python3
"""CPU time and frames of the running program with the desktop companion
shown (its moods stepping, nothing else running) against the same program
with the focus ring running on the to-do page, in one run.

Each case starts the real program on a fresh data folder (the frame harness
of bench/frames), waits for the first frame and a settling time, and counts
frames and CPU seconds per minute over the measured window.

Budget: the companion shown, timer idle, spends at most the CPU of the focus
ring running with the companion hidden (plus a tenth of a CPU-s a minute for
the noise of a shared machine).

Needs an X display (DISPLAY) and the desktop services of scripts/services.sh.
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "frames"))
import idle_frames  # noqa: E402

NOISE_CPU_S = 0.1


def snapshot_with(companion):
    plain = idle_frames.snapshot

    def snapshot(running):
        snap = plain(running)
        snap["settings"]["companionEnabled"] = companion
        return snap

    return snapshot


def measure(lunobe, running, companion, settle, seconds):
    idle_frames.snapshot = snapshot_with(companion)
    return idle_frames.run_case(lunobe, running, False, settle, seconds, False)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--lunobe", required=True, help="the lunobe program")
    parser.add_argument("--seconds", type=float, default=30.0, help="measured seconds per case (default 30)")
    parser.add_argument("--settle", type=float, default=3.0, help="seconds after the first frame (default 3)")
    parser.add_argument("--rounds", type=int, default=1, help="alternating rounds of both cases (default 1)")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("companion idle: no DISPLAY; run under an X server (bench/assistant_companion_idle starts one)")
    lunobe = os.path.abspath(args.lunobe)

    cases = [("focus ring running, to-do page", True, False), ("companion shown, timer idle", False, True)]
    totals = {name: [0.0, {}] for name, _, _ in cases}
    print(f"frames and CPU per minute, measured over {args.seconds:g} s per case, {args.rounds} round(s)")
    print(f"{'case':34}{'main frames':>13}{'companion':>11}{'other':>8}{'CPU-s':>9}")
    for _ in range(args.rounds):
        for name, running, companion in cases:
            counts, cpu = measure(lunobe, running, companion, args.settle, args.seconds)
            main_frames = counts.pop("main", 0.0)
            mate = counts.pop("companion", 0.0)
            other = sum(counts.values())
            totals[name][0] += cpu / args.rounds
            print(f"{name:34}{main_frames:13.0f}{mate:11.0f}{other:8.0f}{cpu:9.2f}", flush=True)
            time.sleep(0.5)
    focus = totals[cases[0][0]][0]
    mate = totals[cases[1][0]][0]
    ok = mate <= focus + NOISE_CPU_S
    print(f"companion {mate:.2f} CPU-s/min against the focus ring's {focus:.2f}: {'within' if ok else 'OVER'}")
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
