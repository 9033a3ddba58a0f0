#!/usr/bin/env python3
"""Installs the build into a staging folder and runs the installed program as
a desktop would: with the build and source trees out of its sight (a private
mount namespace lays an empty folder over each), from its menu entry's
command and from the login entry it writes. The staged menu entry and
metainfo pass the desktop's own validators."""
import configparser
import datetime
import functools
import json
import os
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_program import geometry, mapped_files, sh, wait_for  # noqa: E402
from test_reminder import program_windows, seed_todos  # noqa: E402

BUILD = os.environ.get("LUNOBE_BUILD_DIR", "")
SOURCE = os.environ.get("LUNOBE_SOURCE_DIR", "")
CMAKE = os.environ.get("CMAKE_COMMAND", "cmake")
APP_ID = "com.quillbay.personal"
MAIN_SIZE = (1380, 860)
REMINDER_TITLE = "Lunobe · 提醒"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)


def hiding_prefix():
    """The command prefix that runs a program with BUILD and SOURCE covered by
    empty folders, or None when this machine allows no mount namespace."""
    probe = tempfile.mkdtemp(prefix="lunobe-ns-probe-")
    try:
        open(os.path.join(probe, "seen"), "w").close()
        for flags in (["-m"], ["-r", "-m"]):
            cmd = ["unshare", *flags, "--propagation", "private", "sh", "-c",
                   'mount -t tmpfs none "$1" && test ! -e "$1/seen"', "sh", probe]
            if subprocess.run(cmd, capture_output=True).returncode == 0:
                script = 'for d in "$1" "$2"; do mount -t tmpfs none "$d" || exit 97; done; shift 2; exec "$@"'
                return ["unshare", *flags, "--propagation", "private", "sh", "-c", script, "sh", BUILD, SOURCE]
        return None
    finally:
        shutil.rmtree(probe, ignore_errors=True)


def desktop_entry(path):
    parser = configparser.RawConfigParser(interpolation=None, strict=True)
    parser.optionxform = str
    with open(path, encoding="utf-8") as f:
        parser.read_file(f)
    return parser["Desktop Entry"]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


class SoundWatch(threading.Thread):
    """Watches the sound server for a stream of one process that plays (not
    corked); the chime's stream lives about a second."""

    def __init__(self, pid):
        super().__init__(daemon=True)
        self.tag = f'application.process.id = "{pid}"'
        self.played = threading.Event()
        self.done = threading.Event()
        self.start()

    def run(self):
        while not self.done.is_set() and not self.played.is_set():
            listing = subprocess.run(["pactl", "list", "sink-inputs"], capture_output=True, text=True).stdout
            if any(self.tag in block and "Corked: no" in block for block in listing.split("Sink Input #")):
                self.played.set()
            time.sleep(0.03)

    def stop(self):
        self.done.set()
        self.join(5)


def keeps_home_on_failure(test):
    @functools.wraps(test)
    def run(self):
        try:
            test(self)
        except BaseException:
            self.failed = True
            raise
    return run


@unittest.skipUnless(BUILD and SOURCE and os.environ.get("DISPLAY"), "needs the build tree and a display")
class TestInstall(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.stage = tempfile.mkdtemp(prefix="lunobe-stage-")
        done = subprocess.run([CMAKE, "--install", BUILD, "--prefix", cls.stage], capture_output=True, text=True)
        if done.returncode != 0:
            shutil.rmtree(cls.stage, ignore_errors=True)
            raise AssertionError("cmake --install failed:\n" + done.stdout + done.stderr)
        cls.program = os.path.join(cls.stage, "bin", "lunobe")
        # The program's own folder, which bin/lunobe links to.
        cls.app_dir = os.path.dirname(os.path.realpath(cls.program))
        cls.hide = hiding_prefix()
        if cls.hide is None:
            print("\nno mount namespace here: the trees stay in sight, only the files the program maps are checked",
                  file=sys.stderr)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.stage, ignore_errors=True)

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="lunobe-e2e-install-")
        self.data = os.path.join(self.home, APP_ID)
        self.proc = None
        self.log = None
        self.sound = None
        self.failed = False

    def tearDown(self):
        if self.sound:
            self.sound.stop()
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(5)
        if self.log:
            self.log.close()
        if self.failed:
            print(f"\nkept for a look: {self.home}", file=sys.stderr)
        else:
            shutil.rmtree(self.home, ignore_errors=True)

    # ---------------------------------------------------------------- helpers

    def staged(self, *parts):
        return os.path.join(self.stage, *parts)

    def beside_program(self, *parts):
        return os.path.join(self.app_dir, *parts)

    def run_staged(self, *args):
        env = dict(os.environ, LUNOBE_HOME=self.home)
        return subprocess.run([self.program, *args], env=env, capture_output=True, text=True, timeout=30)

    def start(self, command, due_todo):
        """Starts `command` out of sight of the trees with a to-do already due."""
        os.makedirs(self.data, exist_ok=True)
        today = datetime.date.today().isoformat()
        with open(os.path.join(self.data, "state.json"), "w", encoding="utf-8") as f:
            json.dump({"version": 7, "todos": seed_todos(today) + [due_todo]}, f, ensure_ascii=False)
        env = dict(os.environ, LUNOBE_HOME=self.home)
        env.pop("QT_QPA_PLATFORM", None)
        self.log = open(os.path.join(self.home, "program.log"), "ab")
        self.proc = subprocess.Popen((self.hide or []) + command, env=env, stdout=self.log, stderr=self.log)
        self.sound = SoundWatch(self.proc.pid)

    def windows(self):
        """(id, title, width, height) of the program's mapped windows."""
        out = []
        for win, title in program_windows(self.proc.pid):
            _, _, w, h = geometry(win)
            out.append((win, title, w, h))
        return out

    def main_window(self):
        return next((w for w, t, *size in self.windows() if t == "Lunobe" and tuple(size) == MAIN_SIZE), None)

    def tray_icon(self):
        # The tray icon is the program's small window docked in the tray.
        return next((w for w, _, width, height in self.windows() if 1 < width <= 64 and 1 < height <= 64), None)

    def reminder_window(self):
        return next((w for w, t, *_ in self.windows() if t == REMINDER_TITLE), None)

    def due_todo(self, todo_id):
        return {"id": todo_id, "title": "提交周报", "description": "", "priority": "medium",
                "planDate": datetime.date.today().isoformat(), "time": "09:00", "status": "action",
                "reminder": "2020-01-01T09:00", "reminderSent": False, "followUpSent": False, "completed": False}

    def check_chime_played(self):
        chime = self.beside_program("lunobe_chime.so")
        self.assertTrue(wait_for(lambda: chime in mapped_files(self.proc.pid), 10),
                        "the staged chime module never loaded")
        self.assertTrue(self.sound.played.wait(10), "no chime reached the sound server")

    def check_out_of_the_trees(self):
        """Nothing the program maps comes from the build or the source tree."""
        self.assertIsNone(self.proc.poll(), "the program ended")
        mapped = mapped_files(self.proc.pid)
        for tree in (BUILD, SOURCE):
            self.assertNotIn(os.path.realpath(tree) + "/", mapped)
        self.assertIn(self.beside_program("lunobe") + "\n", mapped)

    # ---------------------------------------------------------------- cases

    @keeps_home_on_failure
    def test_staged_tree_is_a_desktop_program(self):
        # The command links to the program in a private folder, with its modules and models beside it.
        self.assertTrue(os.path.islink(self.program))
        self.assertTrue(self.app_dir.startswith(self.staged("lib") + "/"), self.app_dir)
        self.assertEqual(os.path.basename(self.app_dir), "lunobe")
        for module in ("lunobe_chime.so", "lunobe_music_output.so", "lunobe_camera.so"):
            self.assertTrue(os.path.isfile(self.beside_program(module)), module)
        models = sorted(os.listdir(self.beside_program("mediapipe", "models")))
        self.assertEqual(models, ["hand_landmark_full.tflite", "hand_landmark_lite.tflite",
                                  "palm_detection_full.tflite", "palm_detection_lite.tflite"])
        self.assertTrue(os.path.realpath(self.beside_program("mediapipe")).startswith(
            self.staged("share", "lunobe") + "/"))

        entry_path = self.staged("share", "applications", APP_ID + ".desktop")
        metainfo = self.staged("share", "metainfo", APP_ID + ".metainfo.xml")
        checked = subprocess.run(["desktop-file-validate", entry_path], capture_output=True, text=True)
        self.assertEqual((checked.returncode, checked.stdout + checked.stderr), (0, ""))
        checked = subprocess.run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo],
                                 capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

        entry = desktop_entry(entry_path)
        self.assertEqual(entry["Name"], "Lunobe")
        self.assertEqual(shlex.split(entry["Exec"]), ["lunobe"])  # a second start shows the first
        self.assertTrue(os.path.exists(self.staged("bin", entry["TryExec"])))
        self.assertEqual(entry["Icon"], APP_ID)
        # The windows' WM_CLASS is ("lunobe", "Lunobe"); the running program test reads it.
        self.assertEqual(entry["StartupWMClass"], "Lunobe")
        for size in ICON_SIZES:
            png = self.staged("share", "icons", "hicolor", f"{size}x{size}", "apps", APP_ID + ".png")
            self.assertEqual(png_size(png), (size, size), png)
        self.assertTrue(os.path.isfile(self.staged("share", "icons", "hicolor", "scalable", "apps", APP_ID + ".svg")))

    @keeps_home_on_failure
    def test_installed_program_starts_from_its_menu_entry(self):
        entry = desktop_entry(self.staged("share", "applications", APP_ID + ".desktop"))
        command = [self.staged("bin", shlex.split(entry["Exec"])[0])]
        self.start(command, self.due_todo(1700000000101))
        main = wait_for(self.main_window, 15)
        self.assertTrue(main, "main window never showed")
        self.assertEqual(sh("xprop", "-id", main, "WM_CLASS"),
                         f'WM_CLASS(STRING) = "lunobe", "{entry["StartupWMClass"]}"')
        self.assertTrue(wait_for(self.tray_icon, 10), "no tray icon")
        self.assertTrue(wait_for(self.reminder_window, 10), "the due reminder never showed")
        self.check_chime_played()
        self.check_out_of_the_trees()

        # The menu entry again while it runs: the running program answers and the second one ends.
        env = dict(os.environ, LUNOBE_HOME=self.home)
        env.pop("QT_QPA_PLATFORM", None)
        second = subprocess.run((self.hide or []) + command, env=env, capture_output=True, timeout=20)
        self.assertEqual(second.returncode, 0, second.stderr)
        self.assertIsNone(self.proc.poll())
        self.assertEqual([w for w, t, *size in self.windows() if tuple(size) == MAIN_SIZE], [main])

    @keeps_home_on_failure
    def test_login_entry_starts_in_the_tray(self):
        done = self.run_staged("--autostart", "on")
        self.assertEqual(done.returncode, 0, done.stderr)
        path = os.path.join(self.home, "autostart", APP_ID + ".desktop")
        self.assertTrue(os.path.isfile(path), done.stdout)
        checked = subprocess.run(["desktop-file-validate", path], capture_output=True, text=True)
        self.assertEqual((checked.returncode, checked.stdout + checked.stderr), (0, ""))
        command = shlex.split(desktop_entry(path)["Exec"])
        self.assertEqual(command, [self.beside_program("lunobe"), "--hidden"])

        self.start(command, self.due_todo(1700000000102))
        # The tray comes up and the reminder still rings, with main never on screen.
        self.assertTrue(wait_for(self.tray_icon, 15), "no tray icon")
        seen_main = []
        self.assertTrue(wait_for(lambda: seen_main.append(self.main_window()) or self.reminder_window(), 10),
                        "the due reminder never showed")
        self.check_chime_played()
        time.sleep(0.5)
        self.assertEqual([m for m in seen_main + [self.main_window()] if m], [], "main showed at a hidden start")
        self.check_out_of_the_trees()

        # A click on the tray icon shows main.
        x, y, w, h = geometry(self.tray_icon())
        sh("xdotool", "mousemove", str(x + w // 2), str(y + h // 2))
        sh("xdotool", "click", "1")
        self.assertTrue(wait_for(self.main_window, 10), "the tray did not show main")

        # Switched off, the entry is gone; switching off again is fine.
        for _ in range(2):
            done = self.run_staged("--autostart", "off")
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertFalse(os.path.exists(path))


if __name__ == "__main__":
    unittest.main(verbosity=2)
