#!/usr/bin/env python3
"""Boots the real program and uses the whiteboard and workflow pages with the
pointer: a stroke, a rectangle and a text drawn on a board, undone and
redone, the board exported into Downloads; a three-node workflow built by
connecting its nodes and presented to its end; then a restart finds both as
they were. Positions follow the pages' fixed layout in the 1380 × 860 main
window."""
import json
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_case import APP, ProgramCase, sh, wait_for  # noqa: E402


# The main window's layout (wide, more than 1220 px): sidebar 230, content
# padded 22 / 26, top bar 76; the list 238 wide, 14 apart from the page.
NAV = {"whiteboard": (70, 276), "workflow": (75, 322)}
PAGE_LEFT = 230 + 26 + 238 + 14      # the canvas or workflow page
PAGE_TOP = 76 + 22
PAGE_WIDTH = 1380 - 230 - 2 * 26 - 238 - 14
PAGE_HEIGHT = 860 - 76 - 22 - 24
HEAD = 65
STAGE_TOP = PAGE_TOP + HEAD
STAGE_WIDTH, STAGE_HEIGHT = PAGE_WIDTH, PAGE_HEIGHT - HEAD

# Whiteboard: the canvas area (18 px in, 66 px below the stage top) and the
# tool bar of seven 32 px tools, a separator, undo and redo, centred 12 px
# below the stage top.
AREA = (PAGE_LEFT + 18, STAGE_TOP + 66, STAGE_WIDTH - 36, STAGE_HEIGHT - 66 - 18)
TOOLS = ["选择", "画笔", "文字", "箭头", "矩形", "圆形", "橡皮", "|", "撤销", "重做"]
EXPORT = (PAGE_LEFT + PAGE_WIDTH - 16 - 34, PAGE_TOP + 33)


def shown_canvas():
    """Where the 1200 × 720 canvas is shown: fitted to the area's width, centred."""
    ax, ay, aw, ah = AREA
    w = min(aw, 1200)
    h = w * 720 / 1200
    return ax + (aw - w) / 2, ay + max(h, ah) / 2 - h / 2, w, h


def on_canvas(cx, cy):
    """A window point for a point in canvas units."""
    x, y, w, h = shown_canvas()
    return round(x + cx / 1200 * w), round(y + cy / 720 * h)


def tool_at(name):
    widths = [1 if t == "|" else 32 for t in TOOLS]
    total = sum(widths) + 2 * (len(widths) - 1) + 12
    left = PAGE_LEFT + STAGE_WIDTH / 2 - total / 2 + 6
    for t, w in zip(TOOLS, widths):
        if t == name:
            return round(left + w / 2), STAGE_TOP + 12 + 21
        left += w + 2
    raise KeyError(name)


# Workflows: the world (1400 × 900) fitted into the stage.
def fitted():
    s = min(1, max(0.48, min((STAGE_WIDTH - 70) / 1400, (STAGE_HEIGHT - 70) / 900)))
    return (STAGE_WIDTH - 1400 * s) / 2, (STAGE_HEIGHT - 900 * s) / 2, s


def node_point(x_pct, y_pct, into=40):
    """A point on a node card at (x %, y %): `into` world pixels right of its left edge, on its middle."""
    ox, oy, s = fitted()
    return round(PAGE_LEFT + ox + s * (x_pct * 14 + into)), round(STAGE_TOP + oy + s * y_pct * 9)


@unittest.skipUnless(APP and os.environ.get("DISPLAY"), "needs the program and a display")
class TestCanvas(ProgramCase):
    # ---------------------------------------------------------------- helpers

    def start(self):
        self.start_program()
        time.sleep(1.0)

    def click(self, point, pause=0.35):
        sh("xdotool", "mousemove", "--window", self.main, str(point[0]), str(point[1]))
        sh("xdotool", "click", "1")
        time.sleep(pause)

    def drag(self, points, pause=0.35):
        sh("xdotool", "mousemove", "--window", self.main, str(points[0][0]), str(points[0][1]))
        sh("xdotool", "mousedown", "1")
        for p in points[1:]:
            time.sleep(0.03)
            sh("xdotool", "mousemove", "--window", self.main, str(p[0]), str(p[1]))
        time.sleep(0.05)
        sh("xdotool", "mouseup", "1")
        time.sleep(pause)

    def board_types(self):
        boards = self.stored("lunobe-boards-v2") or [{}]
        return [e.get("type") for e in boards[0].get("elements", [])]

    def wait_types(self, types):
        got = wait_for(lambda: self.board_types() == types, 5)
        self.assertTrue(got, f"board holds {self.board_types()}, not {types}")

    def pixels(self, x, y, w, h):
        """The brightness (0..255) of each pixel of a region of the main window."""
        from Xlib import X, display
        d = display.Display()
        try:
            win = d.create_resource_object("window", int(self.main))
            raw = win.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data
        finally:
            d.close()
        return [(raw[i] + raw[i + 1] + raw[i + 2]) / 3 for i in range(0, len(raw), 4)]

    def brightness(self, x, y, w, h):
        values = self.pixels(x, y, w, h)
        return sum(values) / len(values)

    def bright_pixels(self, x, y, w, h, level=120):
        return sum(1 for v in self.pixels(x, y, w, h) if v > level)

    # ---------------------------------------------------------------- the case

    def test_board_and_workflow_by_pointer_survive_a_restart(self):
        self.write_state_without_guide()
        self.start()

        # ------------------------------------------------ the whiteboard
        self.click(NAV["whiteboard"], 0.8)
        self.click(tool_at("画笔"))
        self.drag([on_canvas(150 + 20 * i, 500 - (i * i)) for i in range(15)])
        self.wait_types(["path"])
        self.click(tool_at("矩形"))
        self.drag([on_canvas(600, 150), on_canvas(700, 250), on_canvas(900, 400)])
        self.wait_types(["path", "rect"])
        self.click(tool_at("文字"))
        self.click(on_canvas(200, 120), 0.8)
        sh("xdotool", "type", "--delay", "40", "hello board")
        sh("xdotool", "key", "Return")
        self.wait_types(["path", "rect", "text"])
        time.sleep(0.6)  # the dialog leaves
        self.click(tool_at("撤销"))
        self.wait_types(["path", "rect"])
        self.click(tool_at("重做"))
        self.wait_types(["path", "rect", "text"])
        board = self.stored("lunobe-boards-v2")[0]
        path, rect, text = board["elements"]
        self.assertGreaterEqual(len(path["points"]), 10)
        self.assertEqual(text["text"], "hello board")
        self.assertAlmostEqual(rect["x"], 600, delta=2)
        self.assertAlmostEqual(rect["width"], 300, delta=3)
        self.assertAlmostEqual(rect["height"], 250, delta=3)

        self.click(EXPORT, 0.8)
        png = os.path.join(self.home, "Downloads", "想法草稿 01.png")
        self.assertTrue(wait_for(lambda: os.path.exists(png), 5), os.listdir(self.home))
        with open(png, "rb") as f:
            head = f.read(24)
        self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual((int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")), (1200, 720))

        # ------------------------------------------------ the workflow
        self.click(NAV["workflow"], 0.8)
        self.click((PAGE_LEFT - 14 - 16 - 15, PAGE_TOP + 36), 0.6)  # "+": 新工作流 2, start → end
        # A step from the library (its third row), placed at (42, 68).
        self.click((PAGE_LEFT + 14 + 77, STAGE_TOP + 14 + 10 + 14 + 26 + 44 + 20), 0.5)
        flows = self.stored("lunobe-workflows-v2")
        self.assertEqual(flows[-1]["title"], "新工作流 2")
        start, end, step = (n["id"] for n in flows[-1]["nodes"])
        # The start's route to the end goes (its exits panel, top right), then
        # start → step → end are connected with the pointer.
        self.click(node_point(18, 45))
        self.click((PAGE_LEFT + STAGE_WIDTH - 14 - 10 - 13, STAGE_TOP + 14 + 10 + 17 + 6 + 16))
        self.assertTrue(wait_for(lambda: not self.stored("lunobe-workflows-v2")[-1]["edges"], 3),
                        "the start's route was not deleted")
        for source, target in (((18, 45), (42, 68)), ((42, 68), (70, 45))):
            self.click(node_point(*source))
            self.click(self.connect_button(source))
            self.click(node_point(*target))
        edges = self.stored("lunobe-workflows-v2")[-1]["edges"]
        self.assertEqual([(e["source"], e["target"], e["isDefault"]) for e in edges],
                         [(start, step, True), (step, end, True)])

        # Dragged from the left edge of its card, the step moves.
        self.drag([node_point(42, 68, 5), node_point(42, 60, 5), node_point(40, 75, 0)])
        moved = [n for n in self.stored("lunobe-workflows-v2")[-1]["nodes"] if n["id"] == step][0]
        self.assertAlmostEqual(moved["x"], 40, delta=1)
        self.assertAlmostEqual(moved["y"], 75, delta=1)

        # "一键演示": three nodes, two waits of 1.5 s; the end node ends up bright, the start dimmed.
        self.click((PAGE_LEFT + PAGE_WIDTH - 16 - 30 - 8 - 44, PAGE_TOP + 33))
        time.sleep(4.0)
        # Its border and title are bright; the dimmed start's are not.
        end_card = node_point(70, 45, 0)
        start_card = node_point(18, 45, 0)
        lit = self.bright_pixels(end_card[0], end_card[1] - 30, 84, 60)
        dim = self.bright_pixels(start_card[0], start_card[1] - 30, 84, 60)
        self.assertGreater(lit, 100, f"end {lit} bright pixels vs start {dim}")
        self.assertLess(dim, lit / 10, f"end {lit} bright pixels vs start {dim}")

        before = {k: self.stored(k) for k in ("lunobe-boards-v2", "lunobe-workflows-v2", "lunobe-selected-workflow")}
        self.assertEqual(self.program.quit_through_tray(), 0)
        self.start()
        after = {k: self.stored(k) for k in before}
        self.assertEqual(after, before)
        with open(os.path.join(self.data, "state.json"), encoding="utf-8") as f:
            snap = json.load(f)
        self.assertEqual(snap["boards"], before["lunobe-boards-v2"])
        self.assertEqual(snap["workflows"], before["lunobe-workflows-v2"])
        # The board shows its drawing again: the rectangle's edge is lit.
        self.click(NAV["whiteboard"], 1.0)
        x, y = on_canvas(600, 300)
        self.assertGreater(self.brightness(x - 1, y - 8, 3, 16), self.brightness(x + 20, y - 8, 3, 16) + 20)
        self.assertEqual(self.program.quit_through_tray(), 0)

    def connect_button(self, node_pct):
        """"连接" in the node tools (centred at the stage's top): a dot, the
        node's title, then "连接", "编辑", "删除"."""
        title = {(18, 45): 2, (42, 68): 4}[node_pct] * 12 + 4  # "开始", "新的步骤" at 12 px, padded
        button = 10 + 13 + 6 + 24 + 10
        width = 8 + title + 3 * button + 4 * 6 + 16
        left = PAGE_LEFT + STAGE_WIDTH / 2 - width / 2
        return round(left + 8 + 8 + 6 + title + 6 + button / 2), STAGE_TOP + 14 + 22


if __name__ == "__main__":
    unittest.main()
