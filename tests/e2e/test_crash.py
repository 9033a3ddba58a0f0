#!/usr/bin/env python3
"""The real program, on the test display, changed by a user's clicks and
ended every way a process ends: killed at random moments (SIGKILL), and quit
through the tray, SIGTERM, SIGINT and SIGHUP a moment after a change. After
each end the files are sound, and at the next start the program shows every
change the store had committed.

The change is the top bar's "切换明暗" button (the theme mode, one of the
snapshot's areas). LUNOBE_CRASH_ROUNDS sets the number of kills (default 30)."""
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_program import APP, Program, geometry, sh, wait_for  # noqa: E402

ROUNDS = int(os.environ.get("LUNOBE_CRASH_ROUNDS", "30"))
MAIN_SIZE = (1380, 860)


def stored(db, key):
    """The committed value of a key, as a reader of the file sees it (a long
    list is kept one row per element)."""
    try:
        con = sqlite3.connect(f"file:{db}?mode=ro", uri=True, timeout=5)
        try:
            cols = [r[1] for r in con.execute("PRAGMA table_info(kv)")]
            row = con.execute("SELECT value, %s FROM kv WHERE key = ?" % ("kind" if "kind" in cols else "0"),
                              (key,)).fetchone()
            if not row:
                return None
            if row[1] == 1:
                rows = dict(con.execute("SELECT id, value FROM rows WHERE key = ?", (key,)).fetchall())
                return [json.loads(rows[int(i)]) for i in row[0].split(",") if i]
            return json.loads(row[0])
        finally:
            con.close()
    except (sqlite3.Error, ValueError):
        return None


def integrity(db):
    con = sqlite3.connect(f"file:{db}?mode=ro", uri=True, timeout=5)
    try:
        return con.execute("PRAGMA integrity_check").fetchone()[0]
    finally:
        con.close()


@unittest.skipUnless(APP and os.environ.get("DISPLAY"), "needs the program and a display")
class TestCrash(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="lunobe-e2e-crash-")
        self.data = os.path.join(self.home, "com.quillbay.personal")
        self.state = os.path.join(self.data, "state.json")
        self.db = os.path.join(self.data, "store.sqlite3")
        self.programs = []
        os.makedirs(self.data)
        # Notifications left by an earlier test sit at the top right, over the top bar.
        subprocess.run(["dunstctl", "close-all"], check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # No guide over the top bar.
        with open(self.state, "w", encoding="utf-8") as f:
            json.dump({"version": 7, "themeMode": "dark", "settings": {"showOnboarding": False}}, f)
        self.failed = False

    def tearDown(self):
        for p in self.programs:
            p.kill()
        if self.failed:
            print(f"\nkept for a look: {self.home}", file=sys.stderr)
        else:
            shutil.rmtree(self.home, ignore_errors=True)

    def run(self, result=None):
        before = len(result.failures) + len(result.errors) if result else 0
        super().run(result)
        if result and len(result.failures) + len(result.errors) > before:
            self.failed = True

    # ---------------------------------------------------------------- helpers

    def start(self):
        """Starts the program; returns it with its main window once the snapshot
        it writes at every start is on disk."""
        since = time.time()
        p = Program(self.home)
        self.programs.append(p)
        pid = p.proc.pid
        main = wait_for(lambda: next((i for i in sh("xdotool", "search", "--onlyvisible", "--pid", str(pid),
                                                    "--name", "Lunobe").split()
                                      if geometry(i)[2:] == MAIN_SIZE), None), 20)
        self.assertTrue(main, "main window never showed")
        self.assertTrue(wait_for(lambda: self.state_written_since(since), 15), "no snapshot after the start")
        # The tray icon comes on screen once main has drawn its first frame:
        # a click before that could land on a window that draws nothing yet.
        self.assertTrue(wait_for(lambda: self.tray_icon(pid), 15), "no tray icon")
        return p, main

    @staticmethod
    def tray_icon(pid):
        return [w for w in sh("xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "Lunobe").split()
                if 1 < geometry(w)[2] <= 64 and 1 < geometry(w)[3] <= 64]

    def state_written_since(self, t):
        try:
            return os.stat(self.state).st_mtime >= t - 0.01 and self.snapshot() is not None
        except OSError:
            return False

    def snapshot(self):
        try:
            with open(self.state, encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return None

    def theme_now(self):
        return stored(self.db, "lunobe-theme-mode")

    def click_theme(self, main):
        # The rightmost button of the top bar: 36 px square, 26 px from the right, in a 76 px bar.
        x, y, w, _ = geometry(main)
        sh("xdotool", "mousemove", "--sync", str(x + w - 26 - 18), str(y + 38))
        sh("xdotool", "click", "1")
        # Away again, so two clicks are never one double click.
        sh("xdotool", "mousemove", str(x + w // 2), str(y + 400))

    def wait_for_theme(self, value, timeout=15):
        if wait_for(lambda: self.theme_now() == value, timeout):
            return True
        # What the screen showed, for the kept folder.
        subprocess.run(["import", "-window", "root", os.path.join(self.home, "screen.png")], check=False)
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
            os.kill(p.proc.pid, signal.SIGKILL)
            p.proc.wait(10)
            p.log.close()
            self.programs.remove(p)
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
                code = p.proc.wait(15)
            p.log.close()
            self.programs.remove(p)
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
