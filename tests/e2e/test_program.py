#!/usr/bin/env python3
"""Boots the real program with a fresh LUNOBE_HOME on the test display and
checks what a new user sees and what lands on disk."""
import json
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_case import ProgramCase, geometry, mapped_files, sh, visible_windows, wait_for  # noqa: E402
# Other test programs still take these from here.
from e2e_case import APP, Program  # noqa: E402,F401


class TestProgram(ProgramCase):
    def start(self):
        return self.launch()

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
        state = self.state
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
        self.assertEqual(self.qml_errors(), [])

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
        mine = {"version": 7, "themeMode": "light", "themeStyle": "cyber",
                "todos": [{"id": 5, "title": "只在快照里", "priority": "high"}],
                "notes": [{"id": 8, "title": "快照笔记", "folder": "f", "content": "", "updated": "刚刚"}]}
        self.write_state(mine)
        p = self.start()
        self.assertTrue(p.main_window())
        self.assertTrue(wait_for(lambda: (self.stored("lunobe-todos-v2") or [{}])[0].get("title") == "只在快照里", 10))
        self.assertEqual(self.stored("lunobe-theme-style"), "cyber")
        self.assertEqual(self.stored("lunobe-theme-mode"), "light")
        self.assertEqual(self.stored("lunobe-selected-note"), 1)   # read before the snapshot arrived
        self.assertEqual(self.stored("lunobe-volume"), 0.68)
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
