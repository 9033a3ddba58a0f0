#!/usr/bin/env python3
"""Boots the real program with a to-do already due and follows the reminder
from the main window's scan to the reminder window and back: the window shows,
its buttons are pressed with the pointer, and the next state.json tells what
the main window's list holds."""
import datetime
import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_case import ProgramCase, geometry, mapped_files, pixels, program_windows, sh, wait_for  # noqa: E402

REMINDER_TITLE = "Lunobe · 提醒"
REMINDER_SIZE = (440, 318)
CARD_MARGIN = 5          # the card's transparent margin in a window this narrow
ISO_INSTANT = re.compile(r"^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$")


def x_display():
    from Xlib import display
    return display.Display()


def window_titled(pid, title):
    found = [i for i, name in program_windows(pid) if name == title]
    return found[0] if found else None


def pixel(win, x, y):
    """(r, g, b) of one pixel of the window's own contents."""
    return pixels(win, x, y, 1, 1)[0]


def x_facts(win):
    """What the window tells the X server: ancestors, size limits, states, decorations."""
    d = x_display()
    try:
        w = d.create_resource_object("window", int(win))
        ancestors, cur = [], w
        while True:
            tree = cur.query_tree()
            if tree.parent.id in (0, tree.root.id):
                break
            ancestors.append(tree.parent.id)
            cur = tree.parent
        hints = w.get_wm_normal_hints()
        state = w.get_full_property(d.intern_atom("_NET_WM_STATE"), 0)
        motif = w.get_full_property(d.intern_atom("_MOTIF_WM_HINTS"), 0)
        return {
            "ancestors": ancestors,
            "min": (hints.min_width, hints.min_height),
            "max": (hints.max_width, hints.max_height),
            "states": [d.get_atom_name(a) for a in (state.value if state else [])],
            # MWM_HINTS_DECORATIONS set and no decorations: frameless.
            "frameless": bool(motif) and bool(motif.value[0] & 2) and motif.value[2] == 0,
            "screen": (d.screen().width_in_pixels, d.screen().height_in_pixels),
        }
    finally:
        d.close()


def seed_todos(today):
    def todo(i, title, description, priority, at):
        return {"id": i, "title": title, "description": description, "priority": priority,
                "planDate": today, "time": at, "status": "action", "followUpSent": False,
                "reminderSent": False, "completed": False}
    return [todo(1, "整理今天最重要的三件事", "先完成重要且真正推动进度的事情", "high", "10:30"),
            todo(2, "整理本周笔记", "把零散想法归档到知识库", "medium", "14:00"),
            todo(3, "晚间复盘", "写下今天最值得记住的片段", "low", "21:30")]


class TestReminder(ProgramCase):
    def setUp(self):
        super().setUp()
        self.reminder = None
        self.today = datetime.date.today().isoformat()

    def screenshot(self):
        """The reminder window while it is on screen, else the whole screen."""
        shown = self.program and self.reminder in [i for i, _ in program_windows(self.program.proc.pid)]
        if shown:
            sh("import", "-window", self.reminder, os.path.join(self.home, "reminder-window.png"))
        else:
            super().screenshot()

    # ---------------------------------------------------------------- helpers

    def start_with(self, todos):
        self.write_state({"version": 7, "themeMode": "dark", "themeStyle": "tech", "todos": todos})
        self.start_program()

    def snapshot_todo(self, todo_id, pred, timeout=5):
        """The to-do from the first state.json whose copy of it satisfies pred."""
        def probe():
            snap = self.snapshot()
            found = [t for t in (snap or {}).get("todos", []) if t.get("id") == todo_id]
            return (snap, found[0]) if found and pred(found[0]) else None
        got = wait_for(probe, timeout)
        self.assertTrue(got, f"state.json never showed the expected to-do {todo_id}: {(self.snapshot() or {}).get('todos')}")
        return got

    def reminder_shows(self):
        pid = self.program.proc.pid
        self.reminder = wait_for(lambda: window_titled(pid, REMINDER_TITLE), 10)
        self.assertTrue(self.reminder, "the reminder window never showed")
        return self.reminder

    def check_reminder_window(self, win):
        x, y, w, h = geometry(win)
        self.assertEqual((w, h), REMINDER_SIZE)
        facts = x_facts(win)
        self.assertNotIn(int(self.main), facts["ancestors"], "drawn inside the main window")
        self.assertNotEqual(win, self.main)
        # Centred on the screen (a panel's strut may shift the available area up or down).
        sw, sh_ = facts["screen"]
        self.assertLessEqual(abs(x + w / 2 - sw / 2), 1)
        self.assertLessEqual(abs(y + h / 2 - sh_ / 2), 40)
        self.assertEqual(facts["min"], REMINDER_SIZE, "the user can resize it")
        self.assertEqual(facts["max"], REMINDER_SIZE, "the user can resize it")
        self.assertIn("_NET_WM_STATE_ABOVE", facts["states"])
        self.assertTrue(facts["frameless"], "the reminder window has a frame")

    def drawn(self, win):
        """Waits for the card's first frame: the footer's primary button stands out from the card."""
        w, h = REMINDER_SIZE
        def ready():
            button = pixel(win, *self.action_point())
            card = pixel(win, w // 2, h - CARD_MARGIN - 6)
            return sum(abs(a - b) for a, b in zip(button, card)) > 120
        self.assertTrue(wait_for(ready, 5), "the reminder card was never drawn")

    def action_point(self):
        # The rightmost footer button: footer 66 px, buttons 16 px from the card's right edge.
        w, h = REMINDER_SIZE
        return w - CARD_MARGIN - 16 - 20, h - CARD_MARGIN - 33

    def close_point(self):
        # The round close button: header 42 px high, 28 px wide, 12 px from the right edge.
        w, _ = REMINDER_SIZE
        return w - CARD_MARGIN - 12 - 14, CARD_MARGIN + 21

    def hides(self, win):
        gone = wait_for(lambda: win not in [i for i, _ in program_windows(self.program.proc.pid)], 5)
        self.assertTrue(gone, "the reminder window stayed on screen")

    # ---------------------------------------------------------------- cases

    def test_mark_done_in_the_reminder_window_completes_the_todo(self):
        due = {"id": 1700000000000, "title": "提交周报", "description": "", "priority": "medium",
               "planDate": self.today, "time": "09:00", "status": "action", "reminder": "2020-01-01T09:00",
               "reminderSent": False, "followUpSent": False, "completed": False}
        self.start_with(seed_todos(self.today) + [due])
        win = self.reminder_shows()
        self.check_reminder_window(win)
        # It rang: the sound output module was loaded for the chime.
        self.assertTrue(wait_for(lambda: "lunobe_chime.so" in mapped_files(self.program.proc.pid), 5),
                        "the chime's sound output never loaded")

        # Main raised it: the record names the to-do, and the to-do is marked as sent.
        record = self.stored("lunobe-active-reminder")
        self.assertEqual((record["kind"], record["todoId"], record["title"], record["description"]),
                         ("todo", due["id"], "提交周报", "计划时间 09:00"))
        before, raised = self.snapshot_todo(due["id"], lambda t: t.get("reminderSent") is True)
        self.assertFalse(raised["completed"])

        self.drawn(win)
        pressed = datetime.datetime.now(datetime.timezone.utc)
        self.click(self.action_point(), settle=0, win=win)
        self.hides(win)

        after, done = self.snapshot_todo(due["id"], lambda t: t.get("completed") is True)
        self.assertRegex(done.get("completedAt", ""), ISO_INSTANT)
        at = datetime.datetime.fromisoformat(done["completedAt"].replace("Z", "+00:00"))
        self.assertGreaterEqual(at, pressed - datetime.timedelta(seconds=1))
        self.assertLessEqual(at, datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(seconds=1))
        # Only completion changed: the rest of the to-do and the other to-dos stay as they were.
        self.assertEqual({k: v for k, v in done.items() if k not in ("completed", "completedAt")},
                         {k: v for k, v in raised.items() if k != "completed"})
        self.assertTrue(done["reminderSent"])
        self.assertEqual([t for t in after["todos"] if t["id"] != due["id"]],
                         [t for t in before["todos"] if t["id"] != due["id"]])
        # Nothing raised again, and main is still on screen.
        self.assertEqual(self.stored("lunobe-active-reminder")["id"], record["id"])
        self.assertIn(self.main, [i for i, _ in program_windows(self.program.proc.pid)])

    def test_close_button_hides_the_window_and_changes_nothing(self):
        due = {"id": 1700000000001, "title": "等报价", "description": "确认报价", "priority": "high",
               "planDate": self.today, "time": "18:00", "status": "waiting", "waitingOn": "客户",
               "followUpAt": "2020-01-01T09:00", "followUpSent": False, "reminderSent": False, "completed": False}
        self.start_with(seed_todos(self.today) + [due])
        win = self.reminder_shows()
        record = self.stored("lunobe-active-reminder")
        self.assertEqual((record["todoId"], record["description"]), (due["id"], "该跟进 客户 的反馈了。确认报价"))
        before, raised = self.snapshot_todo(due["id"], lambda t: t.get("followUpSent") is True)
        stored_before = self.stored("lunobe-todos-v2")

        self.drawn(win)
        self.click(self.close_point(), settle=0, win=win)
        self.hides(win)
        # A change would reach the store within moments and state.json 500 ms later.
        time.sleep(1.2)
        self.assertEqual(self.stored("lunobe-todos-v2"), stored_before)
        self.assertEqual(self.snapshot()["todos"], before["todos"])
        self.assertFalse(raised["completed"])
        self.assertNotIn("completedAt", raised)


if __name__ == "__main__":
    unittest.main(verbosity=2)
