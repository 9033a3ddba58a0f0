#!/usr/bin/env python3
"""Boots the real program on the test display and goes through the guide at a
first start, the live weather of the settings page against a local server
that plays the weather services, and a backup restored through the file
dialog. The windows are driven with the pointer and the keyboard; what the
program did is read from its window titles, its pixels, its store and the
state.json it writes."""
import datetime
import functools
import http.server
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_program import APP, geometry, sh, wait_for  # noqa: E402

WORK = os.environ.get("LUNOBE_E2E_WORK", "")
MAIN_SIZE = (1380, 860)

# Places on the main window at its defined size (the wide layout).
SETTINGS_ENTRY = (70, 750)       # the sidebar's "设置"
TODOS_ENTRY = (70, 137)          # the sidebar's "待办"
FLOATING_BUTTON = (1290, 38)     # the top bar's "打开悬浮待办"
PLACE_FIELD = (690, 600)         # the weather form's text box, page scrolled to the top
BACKUP_BUTTON = (431, 322)       # "创建完整备份", page scrolled to the end
RESTORE_BUTTON = (543, 322)      # "从备份恢复", page scrolled to the end
FIRST_TODO_CHECK = (282, 326)    # the first to-do's completion box
# The guide's card: 940 × 630 in the middle of the window.
GUIDE_NAME_FIELD = (900, 450)
GUIDE_TICK = (250, 706)
GUIDE_PRIMARY = (1110, 706)      # the right-aligned main button, whatever its text
GUIDE_FOOTER = (700, 690)        # a plain spot of the card's footer
CHIP_AREA = (1040, 18, 150, 40)  # where the weather chip sits, left of the save mark

SEARCH_ANSWER = {"results": [{"id": 1808926, "name": "杭州", "latitude": 30.29365, "longitude": 120.16142,
                              "country": "中国", "admin1": "浙江"}]}
FORECAST_ANSWER = {"latitude": 30.25, "longitude": 120.125, "timezone": "Asia/Shanghai",
                   "current": {"time": "2025-03-01T14:00", "interval": 900, "temperature_2m": 24.6,
                               "apparent_temperature": 26.2, "relative_humidity_2m": 61, "weather_code": 2}}


class WeatherServer:
    """The two weather services on a local port, answering recorded bodies and
    keeping every request target."""

    def __init__(self):
        self.targets = []
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):  # noqa: N802
                outer.targets.append(self.path)
                path = urllib.parse.urlsplit(self.path).path
                body = {"/v1/search": SEARCH_ANSWER, "/v1/forecast": FORECAST_ANSWER}.get(path)
                data = json.dumps(body, ensure_ascii=False).encode() if body else b"{}"
                self.send_response(200 if body else 404)
                self.send_header("Content-Type", "application/json; charset=utf-8")
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.base = f"http://127.0.0.1:{self.server.server_address[1]}"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()

    def queries(self, path):
        return [urllib.parse.urlsplit(t).query for t in self.targets if urllib.parse.urlsplit(t).path == path]


def pixels(win, x, y, w, h):
    """The window's own pixels of a rectangle as (r, g, b) rows."""
    from Xlib import X, display
    d = display.Display()
    try:
        raw = d.create_resource_object("window", int(win)).get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data
        return [(raw[i + 2], raw[i + 1], raw[i]) for i in range(0, len(raw), 4)]
    finally:
        d.close()


def distance(a, b):
    return sum(abs(p - q) for p, q in zip(a, b))


def all_titles(pid):
    """The titles of the program's mapped windows."""
    ids = sh("xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", ".").split()
    return [sh("xdotool", "getwindowname", i) for i in ids if geometry(i)[2] > 64]


def shoots_on_failure(test):
    @functools.wraps(test)
    def run(self):
        try:
            test(self)
        except BaseException:
            self.failed = True
            sh("import", "-window", "root", os.path.join(self.home, "screen.png"))
            raise
    return run


@unittest.skipUnless(APP and os.environ.get("DISPLAY"), "needs the program and a display")
class TestSettings(unittest.TestCase):
    def setUp(self):
        if WORK:
            self.home = os.path.join(WORK, self.id().rsplit(".", 1)[-1])
            shutil.rmtree(self.home, ignore_errors=True)
            os.makedirs(self.home)
        else:
            self.home = tempfile.mkdtemp(prefix="lunobe-e2e-settings-")
        self.data = os.path.join(self.home, "com.quillbay.personal")
        self.state = os.path.join(self.data, "state.json")
        self.server = WeatherServer()
        self.proc = None
        self.log = None
        self.failed = False

    def tearDown(self):
        self.stop()
        self.server.stop()
        if self.failed:
            print(f"\nkept for a look: {self.home}", file=sys.stderr)
        else:
            shutil.rmtree(self.home, ignore_errors=True)

    # ---------------------------------------------------------------- helpers

    def start(self):
        env = dict(os.environ, LUNOBE_HOME=self.home,
                   LUNOBE_WEATHER_GEOCODING_URL=self.server.base, LUNOBE_WEATHER_FORECAST_URL=self.server.base)
        env.pop("QT_QPA_PLATFORM", None)
        self.log = open(os.path.join(self.home, "program.log"), "ab")
        self.proc = subprocess.Popen([APP], env=env, stdout=self.log, stderr=self.log)
        pid = self.proc.pid
        self.main = wait_for(lambda: next((i for i in sh("xdotool", "search", "--onlyvisible", "--pid", str(pid),
                                                          "--name", ".").split()
                                           if geometry(i)[2:] == MAIN_SIZE), None), 15)
        self.assertTrue(self.main, "main window never showed")
        sh("xdotool", "windowactivate", "--sync", self.main)
        time.sleep(1.2)  # the first frame, then the page and the effects

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(5)
        if self.log:
            self.log.close()
            self.log = None
        self.proc = None

    def quit(self):
        """Quits through the tray menu's last entry, as the user does."""
        pid = str(self.proc.pid)
        icon = wait_for(lambda: [w for w in sh("xdotool", "search", "--onlyvisible", "--pid", pid, "--name", ".").split()
                                 if 1 < geometry(w)[2] <= 64 and 1 < geometry(w)[3] <= 64], 10)
        self.assertTrue(icon, "no tray icon")
        x, y, w, h = geometry(icon[0])
        sh("xdotool", "mousemove", str(x + w // 2), str(y + h // 2))
        sh("xdotool", "click", "3")
        time.sleep(0.8)
        sh("xdotool", "key", "Up")
        time.sleep(0.2)
        sh("xdotool", "key", "Return")
        self.assertEqual(self.proc.wait(10), 0)
        self.log.close()
        self.log = None
        self.proc = None

    def click(self, point, pause=0.5):
        x, y, _, _ = geometry(self.main)
        sh("xdotool", "mousemove", str(x + point[0]), str(y + point[1]))
        sh("xdotool", "click", "1")
        time.sleep(pause)

    def scroll_to_end(self):
        x, y, _, _ = geometry(self.main)
        sh("xdotool", "mousemove", str(x + 800), str(y + 500))
        for _ in range(40):
            sh("xdotool", "click", "5")
        time.sleep(0.8)

    def pixel(self, point):
        return pixels(self.main, point[0], point[1], 1, 1)[0]

    def stored(self, key):
        db = os.path.join(self.data, "store.sqlite3")
        try:
            con = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
            try:
                row = con.execute("SELECT value FROM kv WHERE key = ?", (key,)).fetchone()
            finally:
                con.close()
            return json.loads(row[0]) if row else None
        except sqlite3.Error:
            return None

    def snapshot(self):
        try:
            with open(self.state, encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return None

    def start_without_guide(self):
        os.makedirs(self.data, exist_ok=True)
        with open(self.state, "w", encoding="utf-8") as f:
            json.dump({"version": 7, "settings": {"showOnboarding": False}}, f)
        self.start()

    # ---------------------------------------------------------------- cases

    @shoots_on_failure
    def test_guide_at_first_start_names_the_workspace(self):
        self.start()
        card = (25, 26, 35)  # the card's solid surface in the default theme
        self.assertTrue(wait_for(lambda: distance(self.pixel(GUIDE_FOOTER), card) < 12, 5), "no guide at first start")

        self.click(GUIDE_NAME_FIELD, 0.3)
        sh("xdotool", "key", "ctrl+a")
        sh("xdotool", "type", "--delay", "30", "Quiet Orbit")
        self.click(GUIDE_TICK, 0.3)
        for _ in range(5):  # "就叫这个名字", "下一步" three times, "进入Quiet Orbit"
            self.click(GUIDE_PRIMARY, 0.6)
        self.assertTrue(wait_for(lambda: distance(self.pixel(GUIDE_FOOTER), card) > 12, 3), "the guide stayed")

        settings = wait_for(lambda: (s := self.stored("lunobe-settings-v2")) and not s["showOnboarding"] and s, 5)
        self.assertTrue(settings, f"not stored: {self.stored('lunobe-settings-v2')}")
        self.assertEqual(settings["displayName"], "Quiet Orbit")
        self.assertTrue(wait_for(lambda: all_titles(self.proc.pid) == ["Quiet Orbit"], 5), all_titles(self.proc.pid))
        self.click(FLOATING_BUTTON, 0.3)
        self.assertTrue(wait_for(lambda: sorted(all_titles(self.proc.pid)) == ["Quiet Orbit", "Quiet Orbit · 悬浮待办"], 5),
                        all_titles(self.proc.pid))
        self.quit()

        # The next start: the name everywhere at once, and no guide.
        self.start()
        self.assertIn("Quiet Orbit", all_titles(self.proc.pid))
        time.sleep(0.8)
        self.assertGreater(distance(self.pixel(GUIDE_FOOTER), card), 12, "the guide came back")
        self.click(FLOATING_BUTTON, 0.3)
        self.assertTrue(wait_for(lambda: sorted(all_titles(self.proc.pid)) == ["Quiet Orbit", "Quiet Orbit · 悬浮待办"], 5),
                        all_titles(self.proc.pid))
        self.assertEqual((self.snapshot() or {}).get("settings", {}).get("displayName"), "Quiet Orbit")

    @shoots_on_failure
    def test_weather_chip_from_a_searched_city(self):
        self.start_without_guide()
        before = pixels(self.main, *CHIP_AREA)
        self.click(SETTINGS_ENTRY, 0.8)
        self.click(PLACE_FIELD, 0.3)
        sh("xdotool", "type", "--delay", "30", "Hangzhou")
        sh("xdotool", "key", "Return")

        cache = wait_for(lambda: self.stored("lunobe-weather-cache-v1"), 8)
        self.assertTrue(cache, "no weather was fetched")
        self.assertEqual((cache["label"], cache["condition"], cache["temperature"], cache["apparentTemperature"],
                          cache["humidity"], cache["weatherCode"]), ("杭州 · 浙江 · 中国", "晴间多云", 24.6, 26.2, 61, 2))
        settings = self.stored("lunobe-settings-v2")
        self.assertTrue(settings["liveWeather"])
        self.assertEqual(settings["weatherLocation"], {"label": "杭州 · 浙江 · 中国", "latitude": 30.29365,
                                                       "longitude": 120.16142})
        # The requests as the services expect them.
        self.assertEqual(self.server.queries("/v1/search"), ["name=Hangzhou&count=1&language=zh&format=json"])
        self.assertEqual(self.server.queries("/v1/forecast")[0],
                         "latitude=30.29365&longitude=120.16142"
                         "&current=temperature_2m%2Capparent_temperature%2Crelative_humidity_2m%2Cweather_code"
                         "&timezone=auto")
        # The chip is drawn in the top bar where there was none.
        changed = wait_for(lambda: sum(distance(a, b) > 60 for a, b in zip(before, pixels(self.main, *CHIP_AREA))) > 200, 3)
        self.assertTrue(changed, "no weather chip in the top bar")
        sh("import", "-window", self.main, os.path.join(self.home, "weather.png"))

    @shoots_on_failure
    def test_backup_restored_through_the_file_dialog(self):
        self.start_without_guide()
        first = wait_for(lambda: (self.snapshot() or {}).get("todos"), 5)
        self.assertTrue(first, "no first state.json")
        self.assertFalse(first[0].get("completed"))

        self.click(SETTINGS_ENTRY, 0.8)
        self.scroll_to_end()
        downloads = os.path.join(self.home, "Downloads")
        self.click(BACKUP_BUTTON)
        files = wait_for(lambda: os.path.isdir(downloads) and os.listdir(downloads), 5)
        self.assertTrue(files, "no backup in Downloads")
        today = datetime.datetime.now(datetime.timezone.utc).date().isoformat()
        self.assertEqual(files, [f"Lunobe备份-{today}.json"])
        backup = os.path.join(downloads, files[0])
        with open(backup, encoding="utf-8") as f:
            self.assertEqual(json.load(f)["todos"], first)

        # A change after the backup.
        self.click(TODOS_ENTRY, 0.8)
        self.click(FIRST_TODO_CHECK, 0.3)
        done = wait_for(lambda: ((self.snapshot() or {}).get("todos") or [{}])[0].get("completed") is True, 5)
        self.assertTrue(done, "the to-do was not completed")

        # Restored through the system's open-file dialog.
        self.click(SETTINGS_ENTRY, 0.8)
        self.scroll_to_end()
        self.click(RESTORE_BUTTON, 1.0)
        # By title through getwindowname: xdotool's --name does not match non-ASCII text reliably.
        dialog = wait_for(lambda: next((i for i in sh("xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid),
                                                      "--name", ".").split()
                                        if sh("xdotool", "getwindowname", i) == "从备份恢复"), None), 5)
        self.assertTrue(dialog, "no file dialog")
        sh("xdotool", "windowactivate", "--sync", dialog)
        time.sleep(0.3)
        sh("xdotool", "type", "--delay", "20", backup)
        sh("xdotool", "key", "Return")
        restored = wait_for(lambda: ((self.snapshot() or {}).get("todos") or [{}])[0].get("completed") is not True, 5)
        self.assertTrue(restored, "the backup was not restored")
        self.assertEqual(self.snapshot()["todos"], first)
        self.assertEqual(self.stored("lunobe-todos-v2"), first)


if __name__ == "__main__":
    unittest.main(verbosity=2)
