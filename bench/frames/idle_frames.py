#!/usr/bin/python3
"""Frames drawn and CPU time spent by the running program while nothing
changes but the focus timer, against the idle program in the same run.

Each case starts the real program on a fresh data folder whose snapshot sets
the focus timer (ready, or running with 25 minutes to go) and turns the
first-run guide off, waits for main's first frame, lets it settle, optionally
closes main to the tray (WM_DELETE_WINDOW, as a window manager's close button
sends), and then counts, over the measured window, the frames each window
puts on screen (the program's LUNOBE_FRAME_FD lines) and the CPU seconds of
the process (user + system, /proc/<pid>/stat). Figures are per minute.

Budget: timer running and main shown at most 3 CPU-s and 300 frames a
minute; closed to the tray no frames and at most 0.1 CPU-s a minute.

Needs an X display (DISPLAY) and the desktop services of scripts/services.sh.
"""

import argparse
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")

CASES = [
    # name, timer running, main closed to the tray, budget (frames/min, CPU-s/min) or None
    ("idle, main shown", False, False, None),
    ("timer running, main shown", True, False, (300, 3.0)),
    ("idle, closed to tray", False, True, (0, 0.1)),
    ("timer running, closed to tray", True, True, (0, 0.1)),
]

CLOSE_SNIPPET = r"""
import sys
from Xlib import X, display, protocol
d = display.Display()
w = d.create_resource_object('window', int(sys.argv[1], 0))
proto = d.intern_atom('WM_PROTOCOLS'); delete = d.intern_atom('WM_DELETE_WINDOW')
ev = protocol.event.ClientMessage(window=w, client_type=proto, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
w.send_event(ev, event_mask=0); d.flush()
"""


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def sh(*args):
    return subprocess.run(args, capture_output=True, text=True).stdout.strip()


def visible_main(pid):
    """The main window's id while it is mapped (the tray icon, also named Lunobe, is small)."""
    for win in sh("xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "Lunobe").split():
        size = sh("xdotool", "getwindowgeometry", "--shell", win)
        width = int(dict(l.split("=", 1) for l in size.splitlines()).get("WIDTH", "0"))
        if sh("xdotool", "getwindowname", win) == "Lunobe" and width > 64:
            return win
    return None


class Frames(threading.Thread):
    """Reads the program's frame lines: (label, monotonic ms) in arrival order."""

    def __init__(self, fd):
        super().__init__(daemon=True)
        self.fd = fd
        self.events = []
        self.lock = threading.Lock()

    def run(self):
        buffered = b""
        while True:
            ready, _, _ = select.select([self.fd], [], [], 0.5)
            if not ready:
                continue
            chunk = os.read(self.fd, 65536)
            if not chunk:
                return
            buffered += chunk
            while b"\n" in buffered:
                line, buffered = buffered.split(b"\n", 1)
                parts = line.decode(errors="replace").split()
                if len(parts) == 3 and parts[0] == "frame":
                    with self.lock:
                        self.events.append((parts[1], float(parts[2])))

    def between(self, start_ms, end_ms):
        counts = {}
        with self.lock:
            for label, ms in self.events:
                if start_ms <= ms < end_ms:
                    counts[label] = counts.get(label, 0) + 1
        return counts

    def count(self):
        with self.lock:
            return len(self.events)


def snapshot(running):
    focus = {"mode": "focus", "transitionMode": "manual", "awaitingTransition": False,
             "running": running, "remaining": 1500, "endAt": None, "completedSessions": 0, "focusMinutes": 0}
    if running:
        focus["endAt"] = int(time.time() * 1000) + 1500 * 1000
    return {"version": 7, "focus": focus, "settings": {"showOnboarding": False}}


def run_case(lunobe, running, closed, settle, seconds, keep):
    home = tempfile.mkdtemp(prefix="frames-")
    data = os.path.join(home, "com.quillbay.personal")
    os.makedirs(data)
    with open(os.path.join(data, "state.json"), "w", encoding="utf-8") as f:
        json.dump(snapshot(running), f, ensure_ascii=False)
    read_end, write_end = os.pipe()
    env = dict(os.environ, LUNOBE_HOME=home, LUNOBE_FRAME_FD=str(write_end))
    env.pop("QT_QPA_PLATFORM", None)
    log = open(os.path.join(home, "program.log"), "wb")
    proc = subprocess.Popen([lunobe], env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                            pass_fds=(write_end,), start_new_session=True)
    os.close(write_end)
    frames = Frames(read_end)
    frames.start()
    try:
        deadline = time.monotonic() + 30
        while frames.count() == 0:
            if time.monotonic() > deadline or proc.poll() is not None:
                raise RuntimeError(f"no first frame (exit code {proc.poll()}); log in {home}")
            time.sleep(0.05)
        time.sleep(settle)
        if closed:
            main = None
            while main is None and time.monotonic() < deadline + settle:
                main = visible_main(proc.pid)
                time.sleep(0.05)
            if main is None:
                raise RuntimeError("main window not found")
            sh("xdotool", "windowactivate", main)
            subprocess.run([sys.executable, "-c", CLOSE_SNIPPET, main], check=True)
            while visible_main(proc.pid):
                if time.monotonic() > deadline + settle + 10:
                    raise RuntimeError("main did not close")
                time.sleep(0.05)
            time.sleep(settle)
        start_ms, cpu0 = time.monotonic() * 1000, cpu_seconds(proc.pid)
        time.sleep(seconds)
        end_ms, cpu1 = time.monotonic() * 1000, cpu_seconds(proc.pid)
        if proc.poll() is not None:
            raise RuntimeError(f"the program ended while measured (exit code {proc.returncode})")
        scale = 60000.0 / (end_ms - start_ms)
        counts = frames.between(start_ms, end_ms)
        return {label: n * scale for label, n in counts.items()}, (cpu1 - cpu0) * scale
    finally:
        try:
            os.killpg(proc.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
        log.close()
        frames.join(2)
        os.close(read_end)
        if keep:
            print(f"  kept {home}", file=sys.stderr)
        else:
            shutil.rmtree(home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--lunobe", required=True, help="the lunobe program")
    parser.add_argument("--seconds", type=float, default=30.0, help="measured seconds per case (default 30)")
    parser.add_argument("--settle", type=float, default=3.0,
                        help="seconds after the first frame (and after closing main) before measuring (default 3)")
    parser.add_argument("--case", action="append", help="only the cases whose name contains this text")
    parser.add_argument("--keep", action="store_true", help="keep each case's data folder and log")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("frames: no DISPLAY; run under an X server (bench/frames/run starts one)")

    print(f"frames and CPU per minute, measured over {args.seconds:g} s per case")
    print(f"{'case':32}{'main frames':>13}{'other frames':>14}{'CPU-s':>9}   budget")
    over = False
    for name, running, closed, budget in CASES:
        if args.case and not any(c in name for c in args.case):
            continue
        counts, cpu = run_case(os.path.abspath(args.lunobe), running, closed, args.settle, args.seconds, args.keep)
        main_frames = counts.pop("main", 0.0)
        other = sum(counts.values())
        verdict = ""
        if budget:
            frames_max, cpu_max = budget
            ok = main_frames + other <= frames_max and cpu <= cpu_max
            over |= not ok
            verdict = f"≤ {frames_max} frames, ≤ {cpu_max:g} CPU-s: {'within' if ok else 'OVER'}"
        detail = " ".join(f"{k}={v:.0f}" for k, v in sorted(counts.items()))
        print(f"{name:32}{main_frames:13.0f}{other:14.0f}{cpu:9.2f}   {verdict}{'  (' + detail + ')' if detail else ''}",
              flush=True)
    sys.exit(1 if over else 0)


if __name__ == "__main__":
    main()
