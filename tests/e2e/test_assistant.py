#!/usr/bin/env python3
"""The assistant page and the desktop companion in the real program: a
question typed on the page and its answer read back through the
accessibility bus; the companion shown from the tray menu, clicked (its card
opens with today's to-dos, read through the accessibility bus) and dragged by
more than 7 px (the window moves, the card stays as it was)."""
import datetime
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_case import APP, AccessibilityBus, ProgramCase, dbus, geometry, sh, tray_icons, visible_windows, wait_for  # noqa: E402

COMPACT = (190, 250)
EXPANDED = (420, 510)

# Where things are in the main window at its first size: the sidebar's
# entries 46 px apart from the to-do entry, the console's input 74 px above
# the page's bottom, right of the core.
NAV_ASSISTANT = (70, 138 + 46 * 6)
QUESTION = "今天有什么待办"

@unittest.skipUnless(APP and os.environ.get("DISPLAY") and os.environ.get("DBUS_SESSION_BUS_ADDRESS") and dbus,
                     "needs the program, a display and a session bus")
class TestAssistant(ProgramCase):
    # ---------------------------------------------------------------- helpers

    def start(self, todos):
        self.write_state_without_guide(todos=todos)
        # The program exposes its tree on the accessibility bus, as with a
        # screen reader running.
        self.start_program(env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        self.activate(1.0)
        self.a11y = AccessibilityBus()
        self.service = wait_for(lambda: self.a11y.application(self.program.pid), 10, 0.2)
        self.assertTrue(self.service, "the program never joined the accessibility bus")

    def names(self):
        return [n for n, _ in self.a11y.names(self.service)]

    def click_in(self, win, point, settle=0.4):
        self.click(point, settle, win=win)

    def companion(self):
        return next((i for title, i in visible_windows(self.program.proc.pid).items() if title.endswith("桌面伙伴")),
                    None)

    def tray_entry(self, downs):
        icon = wait_for(lambda: tray_icons(self.program.pid), 10)
        self.assertTrue(icon, "no tray icon")
        x, y, w, h = geometry(icon[0])
        sh("xdotool", "mousemove", str(x + w // 2), str(y + h // 2))
        sh("xdotool", "click", "3")
        time.sleep(0.8)
        for _ in range(downs):
            sh("xdotool", "key", "Down")
            time.sleep(0.1)
        sh("xdotool", "key", "Return")

    # ---------------------------------------------------------------- the cases

    def test_ask_todos_on_the_page(self):
        today = datetime.date.today().isoformat()
        todos = [
            {"id": i + 1, "title": title, "completed": done, "planDate": today, "time": "18:00"}
            for i, (title, done) in enumerate([("写周报", False), ("回邮件", True), ("买牛奶", False), ("读论文", False),
                                               ("跑步", False)])
        ]
        self.start(todos)
        self.click_in(self.main, NAV_ASSISTANT, 1.0)
        self.assertTrue(wait_for(lambda: "发送" in self.names(), 5), "the assistant page never showed")

        # The input: found by its place in the tree, typed into and sent.
        field = next(((n, e) for n, e in self.a11y.names(self.service) if n.startswith("问") and n.endswith("关于今天的安排…")), None)
        self.assertTrue(field and field[1], "no input field in the tree")
        fx, fy, fw, fh = field[1]
        sh("xdotool", "mousemove", str(fx + fw // 2), str(fy + fh // 2))
        sh("xdotool", "click", "1")
        time.sleep(0.3)
        sh("xdotool", "type", "--delay", "250", QUESTION)
        time.sleep(0.3)
        sh("xdotool", "key", "Return")

        answer = "今天还有 4 项待办。优先看这几项：写周报、买牛奶、读论文。"
        got = wait_for(lambda: answer in self.names(), 6, 0.3)
        self.assertTrue(got, f"no answer in the tree: {[n for n in self.names() if '待办' in n]}")
        self.assertIn(QUESTION, self.names())

    def test_companion_from_the_tray_click_and_drag(self):
        today = datetime.date.today()
        other = (today + datetime.timedelta(days=1)).isoformat()
        todos = [
            {"id": 1, "title": "今天的第一件", "completed": False, "planDate": today.isoformat(), "time": "09:00"},
            {"id": 2, "title": "明天的那件", "completed": False, "planDate": other, "time": "10:00"},
        ]
        self.start(todos)
        self.assertIsNone(self.companion())
        self.tray_entry(3)
        win = wait_for(self.companion, 6)
        self.assertTrue(win, "the companion never showed")
        self.assertEqual(geometry(win)[2:], COMPACT)
        time.sleep(0.6)

        # A click on the character opens the card with today's to-dos.
        self.click_in(win, (COMPACT[0] // 2, COMPACT[1] // 2), 0.8)
        self.assertTrue(wait_for(lambda: geometry(win)[2:] == EXPANDED, 4), f"still {geometry(win)[2:]}")
        names = wait_for(lambda: (lambda n: n if "今天的第一件" in n else None)(self.names()), 5, 0.3)
        self.assertTrue(names, "today's to-do is not in the card")
        self.assertNotIn("明天的那件", names)

        # A drag by 40 px from the character (the lower left corner while the
        # card is open) moves the window; the card stays open.
        x, y, w, h = geometry(win)
        start = (x + 85, y + h - 120)
        sh("xdotool", "mousemove", str(start[0]), str(start[1]))
        sh("xdotool", "mousedown", "1")
        time.sleep(0.1)
        for step in range(1, 9):
            sh("xdotool", "mousemove", str(start[0] + 5 * step), str(start[1] + 5 * step))
            time.sleep(0.05)
        sh("xdotool", "mouseup", "1")
        time.sleep(0.6)
        nx, ny, nw, nh = geometry(win)
        self.assertEqual((nw, nh), EXPANDED, "the drag toggled the card")
        self.assertGreater(abs(nx - x) + abs(ny - y), 20, f"the window did not move: {(x, y)} -> {(nx, ny)}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
