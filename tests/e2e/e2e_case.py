"""What the whole-program tests share: starting the real program on a fresh
home, finding its windows, driving them with xdotool and reading what it
wrote (state.json and the store).

A case derives from ProgramCase. Each test gets its own home folder; under
LUNOBE_E2E_WORK it is WORK/<test name>, and a failed test keeps it with the
program's log and a screenshot taken at the moment of the failure."""
import functools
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
WORK = os.environ.get("LUNOBE_E2E_WORK", "")
MAIN_SIZE = (1380, 860)
DATA_DIR = "com.quillbay.personal"


try:
    import dbus
except ImportError:  # the accessibility bus is read over D-Bus
    dbus = None

A11Y_ROOT = "/org/a11y/atspi/accessible/root"
A11Y_ACCESSIBLE = "org.a11y.atspi.Accessible"
A11Y_COMPONENT = "org.a11y.atspi.Component"


class AccessibilityBus:
    """The names in the program's accessibility tree, read over the bus the
    desktop's assistive technology uses."""

    def __init__(self):
        session = dbus.SessionBus()
        bus = session.get_object("org.a11y.Bus", "/org/a11y/bus")
        self.bus = dbus.bus.BusConnection(bus.GetAddress(dbus_interface="org.a11y.Bus"))

    def application(self, pid):
        daemon = self.bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus", introspect=False)
        for name in self.bus.list_names():
            if not name.startswith(":"):
                continue
            try:
                if daemon.GetConnectionUnixProcessID(name, dbus_interface="org.freedesktop.DBus") == pid:
                    return name
            except dbus.DBusException:
                continue
        return None

    def names(self, service, path=A11Y_ROOT, depth=0, out=None):
        """Every (name, x, y, w, h) under path, on screen coordinates."""
        out = [] if out is None else out
        if depth > 60:
            return out
        obj = self.bus.get_object(service, path, introspect=False)
        try:
            name = obj.Get(A11Y_ACCESSIBLE, "Name", dbus_interface="org.freedesktop.DBus.Properties")
            children = obj.GetChildren(dbus_interface=A11Y_ACCESSIBLE)
        except dbus.DBusException:
            return out
        extents = None
        try:
            extents = tuple(int(v) for v in obj.GetExtents(dbus.UInt32(0), dbus_interface=A11Y_COMPONENT))
        except dbus.DBusException:
            pass
        out.append((str(name), extents))
        for child_service, child_path in children:
            self.names(str(child_service), str(child_path), depth + 1, out)
        return out


def sh(*args):
    return subprocess.run(args, capture_output=True, text=True).stdout.strip()


def wait_for(pred, timeout=10.0, step=0.05):
    end = time.time() + timeout
    while time.time() < end:
        value = pred()
        if value:
            return value
        time.sleep(step)
    return None


def mapped_files(pid):
    """The files mapped into a process, as one text."""
    try:
        with open(f"/proc/{pid}/maps", encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def geometry(win):
    out = sh("xwininfo", "-id", win)
    vals = {}
    for line in out.splitlines():
        line = line.strip()
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            if line.startswith(key + ":"):
                vals[key] = int(line.split(":")[1])
    return vals["Absolute upper-left X"], vals["Absolute upper-left Y"], vals["Width"], vals["Height"]


def window_ids(pid, name="."):
    """The process's mapped windows whose title matches `name` (a pattern)."""
    return sh("xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", name).split()


def program_windows(pid, name="Lunobe"):
    """(id, title) of the program's mapped windows. The title comes from
    getwindowname: xdotool's --name does not match non-ASCII text reliably."""
    return [(i, sh("xdotool", "getwindowname", i)) for i in window_ids(pid, name)]


def tray_icons(pid, name="Lunobe"):
    """The tray icon: the program's small window embedded in the tray. By its
    title: other small windows of the program carry none or another."""
    return [w for w in window_ids(pid, name) if 1 < geometry(w)[2] <= 64 and 1 < geometry(w)[3] <= 64]


def pixels(win, x, y, w, h):
    """The window's own pixels of a rectangle as (r, g, b) rows."""
    from Xlib import X, display
    d = display.Display()
    try:
        raw = d.create_resource_object("window", int(win)).get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data
        return [(raw[i + 2], raw[i + 1], raw[i]) for i in range(0, len(raw), 4)]
    finally:
        d.close()


def read_stored(db, key):
    """The committed value of a key, as a reader of the file sees it. A long
    list is kept one row per element: its kv value is the row ids, comma
    separated, with kind 1, and the elements are in table `rows`."""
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
    except (sqlite3.Error, ValueError, KeyError):
        return None


class Program:
    """One run of the program on a home folder, its output in program.log.
    `env` adds variables, `unset` drops some of the test's own."""

    def __init__(self, home, env=None, unset=()):
        self.home = home
        run_env = dict(os.environ, LUNOBE_HOME=home, **(env or {}))
        for var in ("QT_QPA_PLATFORM", *unset):
            run_env.pop(var, None)
        self.log = open(os.path.join(home, "program.log"), "ab")
        self.proc = subprocess.Popen([APP], env=run_env, stdout=self.log, stderr=self.log)

    @property
    def pid(self):
        return self.proc.pid

    def main_window(self):
        """Main by its title, whatever its size."""
        return wait_for(lambda: visible_windows(self.pid).get("Lunobe"), 15)

    def main_by_size(self, timeout=15):
        """Main by its size: the tray icon and the tray's message balloon
        carry its title too, and a user may rename the workspace."""
        return wait_for(lambda: next((i for i in window_ids(self.pid) if geometry(i)[2:] == MAIN_SIZE), None), timeout)

    def quit_through_tray(self, title="Lunobe"):
        """`title`: the tray icon's, which follows the workspace's name."""
        # A right click on the tray icon opens the menu, and the last entry
        # ("退出Lunobe") is one key press away.
        icon = wait_for(lambda: tray_icons(self.pid, title), 10)
        assert icon, "no tray icon"
        x, y, w, h = geometry(icon[0])
        sh("xdotool", "mousemove", str(x + w // 2), str(y + h // 2))
        sh("xdotool", "click", "3")
        time.sleep(0.8)
        sh("xdotool", "key", "Up")
        time.sleep(0.2)
        sh("xdotool", "key", "Return")
        code = self.proc.wait(10)
        self.log.close()
        return code

    def ended(self, timeout=15):
        """Waits for the end; the exit status."""
        code = self.proc.wait(timeout)
        self.log.close()
        return code

    def kill(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
            self.proc.wait(5)
        self.log.close()


def visible_windows(pid):
    """The program's windows on screen, by title; the tray icon (a tiny embedded window) aside."""
    return {sh("xdotool", "getwindowname", i): i for i in window_ids(pid, "Lunobe") if geometry(i)[2] > 64}


def shoots_on_failure(test):
    """Marks the case failed and takes a screenshot while the screen still
    shows what went wrong (tearDown comes too late for that)."""
    @functools.wraps(test)
    def run(self):
        try:
            test(self)
        except unittest.SkipTest:
            raise
        except BaseException:
            self.failed = True
            self.screenshot()
            raise
    return run


@unittest.skipUnless(APP and os.environ.get("DISPLAY"), "needs the program and a display")
class ProgramCase(unittest.TestCase):
    """A fresh home per test, its programs killed at the end and the home
    removed unless the test failed."""

    def __init_subclass__(cls, **kwargs):
        super().__init_subclass__(**kwargs)
        for name, member in list(vars(cls).items()):
            if name.startswith("test") and callable(member):
                setattr(cls, name, shoots_on_failure(member))

    def setUp(self):
        if WORK:
            self.home = os.path.join(WORK, self.id().rsplit(".", 1)[-1])
            shutil.rmtree(self.home, ignore_errors=True)
            os.makedirs(self.home)
        else:
            self.home = tempfile.mkdtemp(prefix="lunobe-e2e-")
        self.data = os.path.join(self.home, DATA_DIR)
        self.state = os.path.join(self.data, "state.json")
        self.db = os.path.join(self.data, "store.sqlite3")
        self.programs = []
        self.program = None
        self.main = None
        self.failed = False

    def tearDown(self):
        for p in self.programs:
            p.kill()
        if self.failed:
            print(f"\nkept for a look: {self.home}", file=sys.stderr)
        else:
            shutil.rmtree(self.home, ignore_errors=True)

    # ---------------------------------------------------------------- the program

    def launch(self, env=None, unset=()):
        """Starts the program on this home; it becomes self.program."""
        self.program = Program(self.home, env, unset)
        self.programs.append(self.program)
        return self.program

    def start_program(self, env=None, unset=(), timeout=15):
        """Starts the program and waits for its main window (self.main)."""
        p = self.launch(env, unset)
        self.main = p.main_by_size(timeout)
        self.assertTrue(self.main, "main window never showed")
        return p

    def forget(self, program):
        """A program that has ended."""
        self.programs.remove(program)
        if self.program is program:
            self.program = None

    def write_state(self, snap):
        """A state.json for the next start to take in."""
        os.makedirs(self.data, exist_ok=True)
        with open(self.state, "w", encoding="utf-8") as f:
            json.dump(snap, f, ensure_ascii=False)

    def write_state_without_guide(self, **areas):
        self.write_state({"version": 7, "settings": {"showOnboarding": False}, **areas})

    def screenshot(self):
        sh("import", "-window", "root", os.path.join(self.home, "screen.png"))

    def qml_errors(self):
        """Lines of the program's log that name a QML file: a view that failed to load."""
        with open(os.path.join(self.home, "program.log"), encoding="utf-8", errors="replace") as f:
            return [line for line in f if "qrc:/" in line or ".qml:" in line]

    # ---------------------------------------------------------------- what it wrote

    def snapshot(self):
        try:
            with open(self.state, encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return None

    def stored(self, key):
        return read_stored(self.db, key)

    def until(self, what, pred, timeout=8.0):
        """pred's first true value within the time; fails with `what` otherwise."""
        value = wait_for(pred, timeout)
        self.assertTrue(value, what)
        return value

    # ---------------------------------------------------------------- the pointer and the keyboard

    def click(self, point, settle=0.4, win=None, hover=0.0, away=None, sync=False):
        """A left click at a point of a window (main by default); `away` moves
        the pointer on to a point of the screen afterwards."""
        x, y, _, _ = geometry(win or self.main)
        sh("xdotool", "mousemove", *(["--sync"] if sync else []), str(x + int(point[0])), str(y + int(point[1])))
        if hover:
            time.sleep(hover)
        sh("xdotool", "click", "1")
        if settle:
            time.sleep(settle)
        if away:
            sh("xdotool", "mousemove", str(away[0]), str(away[1]))

    def type(self, text, delay=40, settle=0.3):
        sh("xdotool", "type", "--delay", str(delay), text)
        if settle:
            time.sleep(settle)

    def key(self, *keys, settle=0.2):
        sh("xdotool", "key", *keys)
        if settle:
            time.sleep(settle)

    def activate(self, settle):
        """Main in front, then time for its first frame and the page's effects."""
        sh("xdotool", "windowactivate", "--sync", self.main)
        time.sleep(settle)
