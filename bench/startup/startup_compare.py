#!/usr/bin/python3
"""Start-up of Lunobe against a blank WebKitGTK window, measured side by side.

Each run starts the program on a fresh data folder, waits for the line it
writes at its first frame, samples the resident memory of every process it
started a moment later, then ends them all. The two programs take turns
(A B A B ...) so a drift of the machine's speed hits both alike.

First frame: milliseconds from just before the harness starts the process to
the program's own "frame <ms>" line, both on CLOCK_MONOTONIC. The peer also
reports "load" (page loaded), a lower bound of its first frame. Lunobe draws
its shell first and the page and effects right after; its "ready <ms>" line
marks the first frame with all of them, and the harness waits for it.

Memory: the sum of Rss and Pss (/proc/<pid>/smaps_rollup) over all
descendants. The harness makes itself a child subreaper, so processes that
leave their parent (helpers, daemons) still count as descendants.

Needs an X display (DISPLAY) and the desktop services of scripts/services.sh.
"""

import argparse
import ctypes
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

PR_SET_CHILD_SUBREAPER = 36


def make_subreaper():
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        print("startup: cannot become a child subreaper; orphaned processes are not counted", file=sys.stderr)


def descendants(root):
    """Pids of every live process below `root`."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        # The name may hold spaces and parentheses: fields start after the last ")".
        fields = stat[stat.rindex(")") + 2:].split()
        if fields[0] == "Z":
            continue
        children.setdefault(int(fields[1]), []).append(int(entry))
    found, todo = [], [root]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def process_name(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return "?"


def memory_kib(pids):
    """Summed Rss and Pss in KiB, and the names of the processes counted."""
    rss = pss = 0
    names = []
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                rollup = f.read()
        except OSError:
            continue
        for line in rollup.splitlines():
            key, _, rest = line.partition(":")
            if key == "Rss":
                rss += int(rest.split()[0])
            elif key == "Pss":
                pss += int(rest.split()[0])
        names.append(process_name(pid))
    return rss, pss, names


def end_all(proc, timeout=5.0):
    """Terminates the program and everything it started, and reaps them."""
    me = os.getpid()
    for sig in (signal.SIGTERM, signal.SIGKILL):
        pids = descendants(me)
        for pid in pids:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            reap()
            if proc.poll() is not None and not descendants(me):
                return
            time.sleep(0.02)
    reap()


def reap():
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


class Program:
    def __init__(self, name, argv, env, fd_variable, complete_event=None):
        self.name = name
        self.argv = argv
        self.env = env
        self.fd_variable = fd_variable
        # The event after which the program has its whole first view, if it
        # reports one after its first frame.
        self.complete_event = complete_event

    def done(self, events):
        return "frame" in events and (self.complete_event is None or self.complete_event in events)

    def command(self, folder):
        return [a.replace("{folder}", folder) for a in self.argv]


def run_once(program, settle, timeout, keep_log):
    folder = tempfile.mkdtemp(prefix=f"startup-{program.name}-")
    read_end, write_end = os.pipe()
    env = dict(program.env)
    env[program.fd_variable] = str(write_end)
    for key, value in list(env.items()):
        env[key] = value.replace("{folder}", folder)
    log = open(os.path.join(folder, "output.log"), "wb")
    events = {}
    try:
        start = time.monotonic() * 1000.0
        proc = subprocess.Popen(program.command(folder), env=env, stdin=subprocess.DEVNULL, stdout=log,
                                stderr=subprocess.STDOUT, pass_fds=(write_end,), start_new_session=True)
        os.close(write_end)
        write_end = -1
        buffered = b""
        deadline = time.monotonic() + timeout
        while not program.done(events):
            left = deadline - time.monotonic()
            if left <= 0 or proc.poll() is not None:
                break
            ready, _, _ = select.select([read_end], [], [], left)
            if not ready:
                continue
            chunk = os.read(read_end, 4096)
            if not chunk:
                break
            buffered += chunk
            while b"\n" in buffered:
                line, buffered = buffered.split(b"\n", 1)
                parts = line.decode(errors="replace").split()
                if len(parts) == 2:
                    events.setdefault(parts[0], float(parts[1]) - start)
        if not program.done(events):
            end_all(proc)
            log.flush()
            with open(os.path.join(folder, "output.log"), errors="replace") as f:
                tail = f.read()[-2000:]
            missing = "first frame" if "frame" not in events else f"'{program.complete_event}' line"
            raise RuntimeError(f"{program.name}: no {missing} within {timeout:.0f} s "
                               f"(exit code {proc.poll()})\n{tail}")
        time.sleep(settle)
        rss, pss, names = memory_kib(descendants(os.getpid()))
        alive = proc.poll() is None
        end_all(proc)
        if not alive:
            raise RuntimeError(f"{program.name}: ended before its memory was sampled (exit code {proc.returncode})")
        return {"frame": events["frame"], "load": events.get("load"), "ready": events.get("ready"),
                "rss": rss / 1024.0, "pss": pss / 1024.0, "processes": names}
    finally:
        log.close()
        if write_end >= 0:
            os.close(write_end)
        os.close(read_end)
        if keep_log:
            print(f"  {program.name}: kept {folder}", file=sys.stderr)
        else:
            shutil.rmtree(folder, ignore_errors=True)


def spread(values):
    return min(values), statistics.median(values), max(values)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--lunobe", required=True, help="the lunobe program")
    parser.add_argument("--peer", help="the startup-peer program; without it only Lunobe is measured")
    parser.add_argument("--page", help="the page the peer loads (default: startup/page.html beside the peer)")
    parser.add_argument("-n", "--runs", type=int, default=7, help="counted runs of each program (default 7)")
    parser.add_argument("--warmup", type=int, default=1, help="uncounted runs of each first (default 1)")
    parser.add_argument("--settle", type=float, default=1.0,
                        help="seconds after the first frame (or the complete view) at which memory is sampled "
                             "(default 1.0)")
    parser.add_argument("--rest", type=float, default=0.5,
                        help="seconds of rest before each run, so the last run's exit (freeing its memory) is "
                             "over before the next starts (default 0.5)")
    parser.add_argument("--timeout", type=float, default=30.0, help="seconds to wait for a first frame")
    parser.add_argument("--keep", action="store_true", help="keep each run's folder and output")
    parser.add_argument("-v", "--verbose", action="store_true", help="print every run")
    args = parser.parse_args()

    if not os.environ.get("DISPLAY"):
        sys.exit("startup: no DISPLAY; run under an X server (bench/startup/run starts one)")
    make_subreaper()

    base_env = dict(os.environ)
    # The X display, not the offscreen platform the other benchmarks use.
    base_env.pop("QT_QPA_PLATFORM", None)
    programs = [Program("lunobe", [os.path.abspath(args.lunobe)],
                        dict(base_env, LUNOBE_HOME="{folder}/home"), "LUNOBE_FIRST_FRAME_FD", "ready")]
    if args.peer:
        page = args.page or os.path.join(os.path.dirname(os.path.abspath(args.peer)), "startup", "page.html")
        programs.append(Program("peer", [os.path.abspath(args.peer), os.path.abspath(page), "{folder}"],
                                base_env, "STARTUP_EVENT_FD"))

    results = {p.name: [] for p in programs}
    for i in range(args.warmup + args.runs):
        counted = i >= args.warmup
        for program in programs:
            time.sleep(args.rest)
            r = run_once(program, args.settle, args.timeout, args.keep)
            if args.verbose:
                label = f"run {i - args.warmup + 1}" if counted else "warm-up"
                load = f"  load {r['load']:7.1f} ms" if r["load"] is not None else ""
                load += f"  ready {r['ready']:7.1f} ms" if r["ready"] is not None else ""
                print(f"{label:8} {program.name:7} frame {r['frame']:7.1f} ms{load}  rss {r['rss']:6.1f} MiB  "
                      f"pss {r['pss']:6.1f} MiB  {len(r['processes'])} processes: {' '.join(r['processes'])}",
                      flush=True)
            if counted:
                results[program.name].append(r)

    print(f"start-up, {args.runs} runs of each after {args.warmup} warm-up, memory {args.settle:g} s after the "
          f"first frame (min / median / max)")
    rows = [("first frame ms", "frame"), ("resident MiB (Rss)", "rss"), ("proportional MiB (Pss)", "pss")]
    names = [p.name for p in programs]
    header = f"{'':24}" + "".join(f"{n:>26}" for n in names)
    if len(names) == 2:
        header += f"{'ratio lunobe/peer':>26}"
    print(header)
    for title, key in rows:
        line = f"{title:24}"
        for n in names:
            line += "{:>8.1f} /{:>7.1f} /{:>7.1f}".format(*spread([r[key] for r in results[n]]))
        if len(names) == 2:
            pairs = [a[key] / b[key] for a, b in zip(results["lunobe"], results["peer"])]
            line += "{:>8.2f} /{:>7.2f} /{:>7.2f}".format(*spread(pairs))
        print(line)
    print(f"{'lunobe page complete ms':24}" + "{:>8.1f} /{:>7.1f} /{:>7.1f}".format(
        *spread([r["ready"] for r in results["lunobe"]])))
    if "peer" in results:
        print(f"{'peer page loaded ms':24}" + f"{'':26}" + "{:>8.1f} /{:>7.1f} /{:>7.1f}".format(
            *spread([r["load"] for r in results["peer"]])))
    for n in names:
        procs = results[n][-1]["processes"]
        print(f"{n} processes: {len(procs)} ({' '.join(procs)})")
    if len(names) == 2:
        print("target: Lunobe at most half of the peer (pair ratio median <= 0.50)")
        for title, key in rows:
            med = statistics.median(a[key] / b[key] for a, b in zip(results["lunobe"], results["peer"]))
            print(f"  {title:24} {med:6.3f}  {'met' if med <= 0.5 else 'missed'}")


if __name__ == "__main__":
    main()
