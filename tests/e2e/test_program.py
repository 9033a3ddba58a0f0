#!/usr/bin/env python3
"""Boots the real program with a fresh LUNOBE_HOME on the test display and
checks what a new user sees and what lands on disk."""
import json
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest

APP = os.environ.get("LUNOBE_APP", "")


def sh(*args):
    return subprocess.run(args, capture_output=True, text=True).stdout.strip()


def mapped_files(pid):
    """The files mapped into a process, as one text."""
    try:
        with open(f"/proc/{pid}/maps", encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def wait_for(pred, timeout=10.0, step=0.05):
    end = time.time() + timeout
    while time.time() < end:
        value = pred()
        if value:
            return value
        time.sleep(step)
    return None


def visible_windows(pid):
    """The program's windows on screen, by title; the tray icon (a tiny embedded window) aside."""
    ids = sh("xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "Lunobe").split()
    return {sh("xdotool", "getwindowname", i): i for i in ids if geometry(i)[2] > 64}


def geometry(win):
    out = sh("xwininfo", "-id", win)
    vals = {}
    for line in out.splitlines():
        line = line.strip()
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            if line.startswith(key + ":"):
                vals[key] = int(line.split(":")[1])
    return vals["Absolute upper-left X"], vals["Absolute upper-left Y"], vals["Width"], vals["Height"]


class Program:
    def __init__(self, home):
        self.home = home
        env = dict(os.environ, LUNOBE_HOME=home)
        env.pop("QT_QPA_PLATFORM", None)
        self.log = open(os.path.join(home, "program.log"), "ab")
        self.proc = subprocess.Popen([APP], env=env, stdout=self.log, stderr=self.log)

    def main_window(self):
        return wait_for(lambda: visible_windows(self.proc.pid).get("Lunobe"), 15)

    def quit_through_tray(self):
        # The tray icon is the program's window embedded in the tray; a right click opens the menu,
        # and the last entry ("退出Lunobe") is one key press away.
        icon = wait_for(lambda: [w for w in sh("xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid),
                                               "--name", "Lunobe").split()
                                 if 1 < geometry(w)[2] <= 64 and 1 < geometry(w)[3] <= 64], 10)
        assert icon, "no tray icon"
        x, y, w, h = geometry(icon[0])
        sh("xdotool", "mousemove", str(x + w // 2), str(y + h // 2))
        sh("xdotool", "click", "3")
        time.sleep(0.8)
        sh("xdotool", "key", "Up")
        time.sleep(0.2)
        sh("xdotool", "key", "Return")
        return self.proc.wait(10)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
            self.proc.wait(5)
        self.log.close()


@unittest.skipUnless(APP and os.environ.get("DISPLAY"), "needs the program and a display")
class TestProgram(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="lunobe-e2e-")
        self.data = os.path.join(self.home, "com.quillbay.personal")
        self.programs = []

    def tearDown(self):
        for p in self.programs:
            p.kill()
        shutil.rmtree(self.home, ignore_errors=True)

    def start(self):
        p = Program(self.home)
        self.programs.append(p)
        return p

    def test_first_start_close_quit_and_restart(self):
        started = time.time()
        p = self.start()
        main = p.main_window()
        self.assertTrue(main, "main window never showed")
        # Only main is on screen, at its defined size. A search can come back
        # empty while a short-lived window (the graphics warm-up) goes away.
        shown = wait_for(lambda: list(visible_windows(p.proc.pid)), 5)
        self.assertEqual(shown, ["Lunobe"])
        self.assertEqual(geometry(main)[2:], (1380, 860))
        # The audio libraries wait for the first chime.
        self.assertNotIn("libQt6Multimedia", mapped_files(p.proc.pid))

        # A first snapshot, version 7 with the seeds, about half a second after start.
        state = os.path.join(self.data, "state.json")
        self.assertTrue(wait_for(lambda: os.path.exists(state), 10), "no state.json")
        self.assertLess(time.time() - started, 8)
        with open(state, encoding="utf-8") as f:
            snap = json.load(f)
        self.assertEqual(snap["version"], 7)
        self.assertEqual([t["title"] for t in snap["todos"]], ["整理今天最重要的三件事", "整理本周笔记", "晚间复盘"])
        self.assertEqual(snap["boards"][0]["id"], "board-default")
        self.assertFalse(os.path.exists(state + ".tmp"))

        # Every view of the first screen loaded: a QML error leaves its place empty.
        time.sleep(0.5)
        with open(os.path.join(self.home, "program.log"), encoding="utf-8", errors="replace") as f:
            qml_errors = [line for line in f if "qrc:/" in line or ".qml:" in line]
        self.assertEqual(qml_errors, [])

        # Closing main hides it; the process keeps running.
        sh("xdotool", "windowactivate", main)
        subprocess.run([sys.executable, "-c", CLOSE_SNIPPET, main], check=True)
        self.assertTrue(wait_for(lambda: "Lunobe" not in visible_windows(p.proc.pid), 5), "main still visible")
        time.sleep(0.3)
        self.assertIsNone(p.proc.poll())

        # Quitting through the tray ends it with code 0.
        self.assertEqual(p.quit_through_tray(), 0)

    def test_restart_restores_geometry(self):
        p = self.start()
        main = p.main_window()
        sh("xdotool", "windowmove", main, "123", "77")
        time.sleep(0.8)
        self.assertEqual(p.quit_through_tray(), 0)
        p2 = self.start()
        main2 = p2.main_window()
        x, y, w, h = geometry(main2)
        self.assertEqual((x, y), (123, 77))
        self.assertEqual((w, h), (1380, 860))
        self.assertEqual(p2.quit_through_tray(), 0)

    def test_emptied_store_comes_back_from_snapshot(self):
        os.makedirs(self.data, exist_ok=True)
        mine = {"version": 7, "themeMode": "light", "themeStyle": "cyber",
                "todos": [{"id": 5, "title": "只在快照里", "priority": "high"}],
                "notes": [{"id": 8, "title": "快照笔记", "folder": "f", "content": "", "updated": "刚刚"}]}
        with open(os.path.join(self.data, "state.json"), "w", encoding="utf-8") as f:
            json.dump(mine, f, ensure_ascii=False)
        p = self.start()
        self.assertTrue(p.main_window())
        db = os.path.join(self.data, "store.sqlite3")

        def stored(key):
            try:
                con = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
                row = con.execute("SELECT value FROM kv WHERE key = ?", (key,)).fetchone()
                con.close()
                return json.loads(row[0]) if row else None
            except sqlite3.Error:
                return None

        self.assertTrue(wait_for(lambda: (stored("lunobe-todos-v2") or [{}])[0].get("title") == "只在快照里", 10))
        self.assertEqual(stored("lunobe-theme-style"), "cyber")
        self.assertEqual(stored("lunobe-theme-mode"), "light")
        self.assertEqual(stored("lunobe-selected-note"), 1)   # read before the snapshot arrived
        self.assertEqual(stored("lunobe-volume"), 0.68)
        self.assertEqual(p.quit_through_tray(), 0)


# Sends WM_DELETE_WINDOW, as a window manager's close button does.
CLOSE_SNIPPET = r"""
import sys
from Xlib import X, display, protocol
d = display.Display()
w = d.create_resource_object('window', int(sys.argv[1], 0))
proto = d.intern_atom('WM_PROTOCOLS'); delete = d.intern_atom('WM_DELETE_WINDOW')
ev = protocol.event.ClientMessage(window=w, client_type=proto, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
w.send_event(ev, event_mask=0); d.flush()
"""

if __name__ == "__main__":
    unittest.main(verbosity=2)
