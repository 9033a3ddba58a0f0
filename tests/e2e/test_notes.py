#!/usr/bin/env python3
"""Notes and the diary in the real program, driven with the pointer and the
keyboard on the test display: a new note linked to a seed note by typing "[["
and choosing the suggestion, exported to Downloads; the target renamed and
the link following it; the relation graph opened and a note opened from it;
a diary entry written. What the program did is read from the next
state.json and the store."""
import datetime
import json
import math
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_case import ProgramCase, wait_for  # noqa: E402

# Where things are in the main window at its first size (sidebar 230 px, top
# bar 76 px, the page padded 22 px above and 26 px at the sides).
PAGE = (256, 98, 1098, 738)
NAV_NOTES = (70, 230)
NAV_DIARY = (70, 184)
NEW_NOTE = (PAGE[0] + 221, PAGE[1] + 28)
TREE_ROW = lambda i: (PAGE[0] + 124, PAGE[1] + 106 + 34 * i)  # noqa: E731  rows under the first folder
TITLE_FIELD = (PAGE[0] + 400, PAGE[1] + 83)
EXPORT = (PAGE[0] + 1003, PAGE[1] + 82)
WRITING = (PAGE[0] + 640, PAGE[1] + 400)
FIRST_SUGGESTION = (PAGE[0] + 282 + 15 + 115, PAGE[1] + 158 + 55 + 6 + 15)
OPEN_GRAPH = (PAGE[0] + 124, PAGE[1] + 712)
GRAPH_STAGE = (PAGE[0], PAGE[1] + 88, PAGE[2], PAGE[3] - 88)
DIARY_TEXT = (PAGE[0] + 700, PAGE[1] + 420)

WIKI_LINK = re.compile(r"\[\[([^\]]+)\]\]")


def graph_layout(notes):
    """The relation graph's layout, computed here from its formulas: positions
    in percent of the stage."""
    n = len(notes)
    pos = []
    for k, note in enumerate(notes):
        angle = k * 2.399963 + (note["id"] % 17) * 0.03
        radius = 0.15 + 0.56 * math.sqrt((k + 1) / n)
        pos.append([math.cos(angle) * radius, math.sin(angle) * radius])
    links = []
    for i, note in enumerate(notes):
        for m in WIKI_LINK.finditer(note["content"]):
            target = next((j for j, other in enumerate(notes) if other["title"] == m.group(1)), None)
            if target is not None:
                links.append((i, target))
    for t in range(220):
        force = [[0.0, 0.0] for _ in range(n)]
        for i in range(n):
            for j in range(i + 1, n):
                dx, dy = pos[i][0] - pos[j][0], pos[i][1] - pos[j][1]
                f = 0.0018 / max(0.0025, dx * dx + dy * dy)
                force[i][0] += dx * f
                force[i][1] += dy * f
                force[j][0] -= dx * f
                force[j][1] -= dy * f
        for s, e in links:
            if s == e:
                continue
            dx, dy = pos[e][0] - pos[s][0], pos[e][1] - pos[s][1]
            length = max(0.01, math.sqrt(dx * dx + dy * dy))
            f = (length - 0.24) * 0.014
            force[s][0] += dx / length * f
            force[s][1] += dy / length * f
            force[e][0] -= dx / length * f
            force[e][1] -= dy / length * f
        limit = 0.07 * (1 - t / 260)
        for i in range(n):
            fx = force[i][0] - pos[i][0] * 0.0018
            fy = force[i][1] - pos[i][1] * 0.0018
            pos[i][0] = min(0.92, max(-0.92, pos[i][0] + max(-limit, min(limit, fx))))
            pos[i][1] = min(0.86, max(-0.86, pos[i][1] + max(-limit, min(limit, fy))))
    return [(50 + x * 42, 50 + y * 42) for x, y in pos]


class TestNotes(ProgramCase):
    # ---------------------------------------------------------------- helpers

    def start(self):
        self.write_state_without_guide()
        self.start_program()
        self.activate(1.0)

    def snapshot_where(self, pred, what, timeout=6):
        got = wait_for(lambda: (lambda s: s if s and pred(s) else None)(self.snapshot()), timeout)
        self.assertTrue(got, f"state.json never showed {what}: {json.dumps(self.snapshot(), ensure_ascii=False)[:600]}")
        return got

    # ---------------------------------------------------------------- the case

    def test_link_rename_graph_export_and_diary(self):
        self.start()
        self.click(NAV_NOTES, 0.8)

        # A new note lands in the first folder, under the first seed note.
        self.click(NEW_NOTE)
        snap = self.snapshot_where(lambda s: len(s.get("notes", [])) == 4, "the new note")
        new = snap["notes"][3]
        self.assertEqual((new["title"], new["folder"], new["content"]), ("无标题笔记", "思考", ""))

        # "[[" lists the other notes; the first is the seed note 个人知识系统.
        self.click(WRITING)
        self.type("see [[")
        self.click(FIRST_SUGGESTION)
        snap = self.snapshot_where(lambda s: s["notes"][3]["content"] == "see [[个人知识系统]]", "the chosen link")

        # Export: the note's text in Downloads under its title.
        self.click(EXPORT)
        exported = os.path.join(self.home, "Downloads", "无标题笔记.md")
        self.assertTrue(wait_for(lambda: os.path.exists(exported), 5), "no exported file in Downloads")
        with open(exported, encoding="utf-8") as f:
            self.assertEqual(f.read(), "see [[个人知识系统]]")

        # Renaming the target rewrites the link at each keystroke.
        self.click(TREE_ROW(0))
        self.click(TITLE_FIELD)
        self.key("End")
        self.type("Z")
        snap = self.snapshot_where(lambda s: s["notes"][3]["content"] == "see [[个人知识系统Z]]",
                                   "the link following the rename")
        self.assertEqual(snap["notes"][0]["title"], "个人知识系统Z")
        self.assertIn("[[个人知识系统Z]]", snap["notes"][1]["content"])

        # The graph: a press on the node of 项目构想 opens that note.
        self.click(OPEN_GRAPH, 1.0)
        spots = graph_layout(snap["notes"])
        x, y = spots[1]
        sx, sy, sw, shh = GRAPH_STAGE
        self.click((sx + x / 100 * sw, sy + y / 100 * shh), 0.8)
        self.assertTrue(wait_for(lambda: self.stored("lunobe-selected-note") == 2, 5),
                        f"the graph did not open 项目构想: {self.stored('lunobe-selected-note')}")

        # A diary entry for today reaches the next state.json.
        self.click(NAV_DIARY, 0.8)
        self.click(DIARY_TEXT)
        self.type("hello diary")
        today = datetime.date.today().isoformat()
        snap = self.snapshot_where(lambda s: s.get("diaries", {}).get(today, {}).get("content") == "hello diary",
                                   "the diary entry")
        self.assertEqual(snap["diaries"][today]["mood"], "")

        self.assertEqual(self.qml_errors(), [])


if __name__ == "__main__":
    unittest.main()
