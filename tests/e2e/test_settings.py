#!/usr/bin/env python3
"""Boots the real program on the test display and goes through the guide at a
first start, the live weather of the settings page against a local server
that plays the weather services, and a backup restored through the file
dialog. The windows are driven with the pointer and the keyboard; what the
program did is read from its window titles, its pixels, its store and the
state.json it writes."""
import datetime
import http.server
import json
import os
import sys
import threading
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_case import AccessibilityBus, ProgramCase, dbus, geometry, pixels, program_windows, sh, wait_for  # noqa: E402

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


def distance(a, b):
    return sum(abs(p - q) for p, q in zip(a, b))


def all_titles(pid):
    """The titles of the program's mapped windows."""
    return [name for i, name in program_windows(pid, ".") if geometry(i)[2] > 64]


class TestSettings(ProgramCase):
    def setUp(self):
        super().setUp()
        self.server = WeatherServer()
        self.addCleanup(self.server.stop)

    # ---------------------------------------------------------------- helpers

    @property
    def proc(self):
        return self.program.proc

    def start(self):
        # The tree on the accessibility bus too, as with a screen reader running.
        self.start_program(env={"LUNOBE_WEATHER_GEOCODING_URL": self.server.base,
                                "LUNOBE_WEATHER_FORECAST_URL": self.server.base,
                                "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        self.activate(1.2)  # the first frame, then the page and the effects

    def quit(self):
        """Quits through the tray menu's last entry, as the user does."""
        self.assertEqual(self.program.quit_through_tray("."), 0)
        self.forget(self.program)

    def click(self, point, pause=0.5):
        super().click(point, pause)

    def scroll_to_end(self):
        x, y, _, _ = geometry(self.main)
        sh("xdotool", "mousemove", str(x + 800), str(y + 500))
        for _ in range(40):
            sh("xdotool", "click", "5")
        time.sleep(0.8)

    def pixel(self, point):
        return pixels(self.main, point[0], point[1], 1, 1)[0]

    def start_without_guide(self):
        self.write_state_without_guide()
        self.start()

    # ---------------------------------------------------------------- cases

    def test_guide_at_first_start_names_the_workspace(self):
        self.start()
        card = (25, 26, 35)  # the card's solid surface in the default theme
        self.assertTrue(wait_for(lambda: distance(self.pixel(GUIDE_FOOTER), card) < 12, 5), "no guide at first start")

        self.click(GUIDE_NAME_FIELD, 0.3)
        self.key("ctrl+a", settle=0)
        self.type("Quiet Orbit", delay=30, settle=0)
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

    def test_weather_chip_from_a_searched_city(self):
        self.start_without_guide()
        before = pixels(self.main, *CHIP_AREA)
        self.click(SETTINGS_ENTRY, 0.8)
        self.click(PLACE_FIELD, 0.3)
        self.type("Hangzhou", delay=30, settle=0)
        self.key("Return", settle=0)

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

    def test_backup_restored_through_the_file_dialog(self):
        self.start_without_guide()
        first = wait_for(lambda: (self.snapshot() or {}).get("todos"), 5)
        self.assertTrue(first, "no first state.json")
        self.assertFalse(first[0].get("completed"))

        self.click(SETTINGS_ENTRY, 0.8)
        self.scroll_to_end()
        if dbus:
            # The data folder row names the folder the files are really in.
            bus = AccessibilityBus()
            service = wait_for(lambda: bus.application(self.program.pid), 10, 0.2)
            self.assertTrue(service, "the program never joined the accessibility bus")
            folder = os.path.join(self.home, "com.quillbay.personal")
            self.assertTrue(os.path.isfile(os.path.join(folder, "state.json")))
            shown = wait_for(lambda: folder in [n for n, _ in bus.names(service)], 8, 0.3)
            self.assertTrue(shown, f"the settings page does not name {folder}")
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
        dialog = wait_for(lambda: next((i for i, name in program_windows(self.proc.pid, ".") if name == "从备份恢复"), None), 5)
        self.assertTrue(dialog, "no file dialog")
        sh("xdotool", "windowactivate", "--sync", dialog)
        time.sleep(0.3)
        self.type(backup, delay=20, settle=0)
        self.key("Return", settle=0)
        restored = wait_for(lambda: ((self.snapshot() or {}).get("todos") or [{}])[0].get("completed") is not True, 5)
        self.assertTrue(restored, "the backup was not restored")
        self.assertEqual(self.snapshot()["todos"], first)
        self.assertEqual(self.stored("lunobe-todos-v2"), first)


if __name__ == "__main__":
    unittest.main(verbosity=2)
