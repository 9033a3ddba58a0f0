#!/usr/bin/env python3
"""The real program, on the test display, changed by a user's clicks and
ended every way a process ends: killed at random moments (SIGKILL), and quit
through the tray, SIGTERM, SIGINT and SIGHUP a moment after a change. After
each end the files are sound, and at the next start the program shows every
change the store had committed.

The change is the top bar's "切换明暗" button (the theme mode, one of the
snapshot's areas). LUNOBE_CRASH_ROUNDS sets the number of kills (default 30)."""
import os
import random
import signal
import sqlite3
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_case import ProgramCase, geometry, tray_icons, wait_for  # noqa: E402

ROUNDS = int(os.environ.get("LUNOBE_CRASH_ROUNDS", "30"))


def integrity(db):
    con = sqlite3.connect(f"file:{db}?mode=ro", uri=True, timeout=5)
    try:
        return con.execute("PRAGMA integrity_check").fetchone()[0]
    finally:
        con.close()


class TestCrash(ProgramCase):
    def setUp(self):
        super().setUp()
        # Notifications left by an earlier test sit at the top right, over the top bar.
        subprocess.run(["dunstctl", "close-all"], check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # No guide over the top bar.
        self.write_state({"version": 7, "themeMode": "dark", "settings": {"showOnboarding": False}})

    # ---------------------------------------------------------------- helpers

    def start(self):
        """Starts the program; returns it with its main window once the snapshot
        it writes at every start is on disk."""
        since = time.time()
        p = self.start_program(timeout=20)
        self.assertTrue(wait_for(lambda: self.state_written_since(since), 15), "no snapshot after the start")
        # The tray icon comes on screen once main has drawn its first frame:
        # a click before that could land on a window that draws nothing yet.
        self.assertTrue(wait_for(lambda: tray_icons(p.pid), 15), "no tray icon")
        return p, self.main

    def state_written_since(self, t):
        try:
            return os.stat(self.state).st_mtime >= t - 0.01 and self.snapshot() is not None
        except OSError:
            return False

    def theme_now(self):
        return self.stored("lunobe-theme-mode")

    def click_theme(self, main):
        # The rightmost button of the top bar: 36 px square, 26 px from the right, in a 76 px bar.
        x, y, w, _ = geometry(main)
        # Away again, so two clicks are never one double click.
        self.click((w - 26 - 18, 38), settle=0, win=main, sync=True, away=(x + w // 2, y + 400))

    def wait_for_theme(self, value, timeout=15):
        if wait_for(lambda: self.theme_now() == value, timeout):
            return True
        # What the screen showed, for the kept folder.
        self.screenshot()
        return False

    def check_sound(self, label):
        self.assertEqual(integrity(self.db), "ok", label)
        if os.path.exists(self.state):
            snap = self.snapshot()
            self.assertIsNotNone(snap, f"{label}: state.json does not parse")
            self.assertEqual(snap["version"], 7, label)

    def check_start_shows(self, expected, label):
        """A new start shows `expected` and writes it into its snapshot."""
        p, main = self.start()
        self.assertEqual(self.snapshot()["themeMode"], expected, f"{label}: the restart's snapshot")
        self.assertEqual(self.theme_now(), expected, f"{label}: the restart's store")
        return p, main

    # ---------------------------------------------------------------- cases

    def test_killed_at_random_moments_loses_no_committed_change(self):
        rng = random.Random(os.environ.get("LUNOBE_CRASH_SEED", "11"))
        expected = "dark"
        caught = {"before commit": 0, "committed, no snapshot yet": 0, "later": 0}
        for n in range(ROUNDS):
            label = f"round {n}"
            p, main = self.check_start_shows(expected, label)
            value = expected
            for _ in range(rng.randint(1, 3)):
                self.click_theme(main)
                value = "light" if value == "dark" else "dark"
                if rng.random() < 0.6:
                    self.assertTrue(self.wait_for_theme(value), f"{label}: a click never reached the store")
                else:
                    time.sleep(rng.uniform(0.45, 0.7))  # no double click
            changed = time.time()
            time.sleep(rng.choice([0, rng.uniform(0, 0.12), rng.uniform(0.12, 0.5), rng.uniform(0.5, 1.2)]))
            waited = time.time() - changed
            caught["before commit" if waited < 0.12 else "committed, no snapshot yet" if waited < 0.5 else "later"] += 1
            os.kill(p.pid, signal.SIGKILL)
            p.ended(10)
            self.forget(p)
            self.check_sound(label)
            # What the store committed is what the next start must show.
            expected = self.theme_now()
            self.assertIn(expected, ("dark", "light"), label)
        print(f"\n{ROUNDS} kills: {caught}", file=sys.stderr)

    def test_quit_paths_keep_a_change_made_just_before(self):
        expected = "dark"
        for how in ("tray", "SIGTERM", "SIGINT", "SIGHUP"):
            p, main = self.check_start_shows(expected, how)
            self.click_theme(main)
            expected = "light" if expected == "dark" else "dark"
            time.sleep(0.1)
            if how == "tray":
                code = p.quit_through_tray()
            else:
                p.proc.send_signal(getattr(signal, how))
                code = p.ended(15)
            self.forget(p)
            self.assertEqual(code, 0, f"{how}: exit status")
            self.check_sound(how)
            self.assertEqual(self.snapshot()["themeMode"], expected, f"{how}: state.json at quit")
            self.assertEqual(self.theme_now(), expected, f"{how}: the store at quit")
        p, _ = self.check_start_shows(expected, "after the quits")

    def test_fifos_in_place_of_files_hold_nothing_up(self):
        os.mkfifo(os.path.join(self.data, ".window-state.json"))
        os.remove(self.state)
        os.mkfifo(self.state)
        started = time.time()
        p, main = self.start()  # a window and a snapshot, though both files were FIFOs
        self.assertLess(time.time() - started, 20)
        kept = [f for f in os.listdir(self.data) if f.startswith("state.json.broken-")]
        self.assertEqual(len(kept), 1, os.listdir(self.data))
        p.proc.send_signal(signal.SIGTERM)
        self.assertEqual(p.proc.wait(15), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
