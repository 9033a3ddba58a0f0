#!/usr/bin/env python3
"""Boots the real program with three generated music files in the user's
music folder, imports them through the open-file dialog (answered from a
list file), and plays them through the null sound sink: the floating window
steps, pauses and seeks as a remote control of the main window's player, the
end of a track moves on in `loop` and starts again in `repeat-one`, a file
outside the user's folders does not play and a corrupt one does not stop the
queue. The sink's monitor must carry sound, not only the player's state.

Pointer positions are the card's and the page's fixed layout at their
default sizes (main 1380 x 860, floating 340 x 500)."""
import array
import math
import os
import shutil
import signal
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_case import APP, ProgramCase, geometry, program_windows, wait_for  # noqa: E402

SECONDS = 6                 # length of each generated file
FLOATING_SIZE = (340, 500)

# Main window (1380 wide: sidebar 230, content padded 26, library 428 px).
MUSIC_ENTRY = (70, 367)      # sidebar "音乐"
ADD_FIRST = (741, 568)       # empty state "添加本地音乐"
ADD_MORE = (1252, 137)       # library heading "添加音乐 ＋"
OPEN_FLOATING = (1289, 37)   # top bar "打开悬浮待办"
MINI_PLAY = (629, 832)       # mini player play / pause

# Floating card (8 px margin; head 41, day row 30, timer strip 58, list of
# two rows, then the music section).
CARD = 8
TIMER_BUTTON = (CARD + 283, CARD + 108)
FIRST_CHECK = (CARD + 23, CARD + 193)
MUSIC_TOP = CARD + 253
PREVIOUS = (CARD + 221, MUSIC_TOP + 85)
PLAY = (CARD + 259, MUSIC_TOP + 85)
NEXT = (CARD + 297, MUSIC_TOP + 85)
MODE_REPEAT_ONE = (CARD + 55, MUSIC_TOP + 85)
SLIDER_Y = MUSIC_TOP + 54
SLIDER_LEFT = CARD + 12 + 6   # the handle's centre at value 0
SLIDER_SPAN = 300 - 12        # its travel


def sox(path, seconds, hz):
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", path, "synth", str(seconds), "sine", str(hz), "gain", "-6"],
                   check=True, capture_output=True)


def sink_inputs_of(pid):
    """The sink inputs the process has open, as (corked, text) pairs."""
    out = subprocess.run(["pactl", "list", "sink-inputs"], capture_output=True, text=True).stdout
    found = []
    for block in out.split("Sink Input #")[1:]:
        if f'application.process.id = "{pid}"' in block:
            found.append(("Corked: yes" in block, block))
    return found


def monitor_level(path, wanted=0.5, timeout=6.0):
    """The RMS level in dB of `wanted` seconds of what reaches the null sink
    (-inf: silence). The recorder's data arrives late and in bursts, so it
    writes to a file until enough has come."""
    need = int(44100 * 4 * wanted)
    with open(path, "wb") as out:
        rec = subprocess.Popen(["parec", "-d", "nullsink.monitor", "--format=s16le", "--rate=44100", "--channels=2",
                                "--latency-msec=20"], stdout=out)
        wait_for(lambda: os.path.getsize(path) >= need, timeout)
        rec.send_signal(signal.SIGINT)
        rec.wait(5)
    with open(path, "rb") as f:
        raw = f.read()
    os.remove(path)
    samples = array.array("h", raw[: len(raw) // 2 * 2])
    if not samples:
        return float("-inf")
    rms = math.sqrt(sum(s * s for s in samples) / len(samples)) / 32768
    return 20 * math.log10(rms) if rms > 0 else float("-inf")


@unittest.skipUnless(APP and os.environ.get("DISPLAY") and shutil.which("sox") and shutil.which("parec"),
                     "needs the program, a display, sox and the sound server")
class TestMusic(ProgramCase):
    def setUp(self):
        super().setUp()
        self.music = os.path.join(self.home, "Music")
        os.makedirs(self.music)
        self.files = [os.path.join(self.music, n) for n in ("晨光.mp3", "雨天.flac", "夜航.ogg")]
        for path, hz in zip(self.files, (440, 550, 660)):
            sox(path, SECONDS, hz)
        # A file the host does not serve, and one that is not audio.
        elsewhere = os.path.join(self.home, "elsewhere")
        os.makedirs(elsewhere)
        self.outside = os.path.join(elsewhere, "外面.ogg")
        sox(self.outside, SECONDS, 330)
        self.corrupt = os.path.join(self.music, "坏的.mp3")
        with open(self.corrupt, "w", encoding="utf-8") as f:
            f.write("this is not audio\n" * 50)
        self.picks = os.path.join(self.home, "picks.txt")
        self.pick(self.files)
        self.write_state_without_guide(todos=[
            {"id": 1, "title": "写周报", "priority": "high", "planDate": "2025-05-12", "time": "09:00",
             "status": "action"},
            {"id": 2, "title": "买咖啡豆", "priority": "low", "planDate": "2025-05-12", "time": "18:00",
             "status": "action"}])

    # ---------------------------------------------------------------- helpers

    def pick(self, paths):
        with open(self.picks, "w", encoding="utf-8") as f:
            f.write("\n".join(paths) + "\n")

    @property
    def proc(self):
        return self.program.proc

    def press(self, win, point):
        # Off the card afterwards, so no hover lingers over what the next step reads.
        self.click(point, settle=0.15, win=win, hover=0.05, away=(5, 1070))

    def start(self):
        self.start_program(env={"HOME": self.home, "LUNOBE_PICKER_LIST": self.picks}, unset=("XDG_MUSIC_DIR",))
        time.sleep(1.0)  # the page and its effects come in after the first frame

    def tracks(self):
        return self.stored("lunobe-tracks-v2") or []

    def current_title(self):
        current = self.stored("lunobe-current-track")
        return next((t["title"] for t in self.tracks() if t["id"] == current), None)

    def playing(self):
        return self.stored("lunobe-music-playing")

    def progress(self):
        p = self.stored("lunobe-music-progress")
        return p if isinstance(p, (int, float)) else -1

    def steady_progress(self):
        """The position once it has stopped moving (paused)."""
        last = [None]

        def still():
            p = self.progress()
            same = last[0] is not None and abs(p - last[0]) < 1e-6
            last[0] = p
            return same
        self.until("the position never came to rest", lambda: (time.sleep(0.3), still())[1], 5)
        return last[0]

    def sounds(self, what):
        """The program has an uncorked sink input and the sink carries sound."""
        self.until(f"{what}: no playing sink input of the program",
                   lambda: any(not corked for corked, _ in sink_inputs_of(self.proc.pid)), 5)
        before = self.progress()
        level = monitor_level(os.path.join(self.home, "monitor.raw"))
        self.assertGreater(level, -40, f"{what}: the sink is silent ({level:.1f} dB); position {before} then "
                           f"{self.progress()}, playing {self.playing()}, inputs {sink_inputs_of(self.proc.pid)}")

    def seek_floating(self, seconds):
        """Drags the floating card's progress slider to a position (its range is the 6 s file)."""
        duration = self.stored("lunobe-music-duration") or SECONDS
        x = SLIDER_LEFT + round(seconds / max(duration, 1) * SLIDER_SPAN)
        self.press(self.floating, (x, SLIDER_Y))

    # ---------------------------------------------------------------- the run

    def test_import_play_and_remote_control(self):
        self.start()
        pid = self.proc.pid

        # Import through the dialog: three tracks, the first plays.
        self.press(self.main, MUSIC_ENTRY)
        time.sleep(0.5)
        self.press(self.main, ADD_FIRST)
        self.until("the import never reached the library", lambda: len(self.tracks()) == 3)
        self.assertEqual([t["title"] for t in self.tracks()], ["晨光", "雨天", "夜航"])
        self.assertEqual([t["color"] for t in self.tracks()], ["#8c7cf7", "#58c8b4", "#e488a5"])
        self.assertEqual(self.current_title(), "晨光")
        self.until("the first track never played", lambda: self.playing() is True and self.progress() > 0.2)
        self.sounds("first track")
        self.until("the duration was never learnt", lambda: abs((self.stored("lunobe-music-duration") or 0) - SECONDS) < 0.3)

        # The floating window as the remote control.
        self.press(self.main, OPEN_FLOATING)
        self.floating = self.until("the floating window never showed",
                                   lambda: next((i for i, n in program_windows(pid) if n.endswith("悬浮待办")), None))
        self.assertEqual(geometry(self.floating)[2:], FLOATING_SIZE)
        time.sleep(0.8)

        self.press(self.floating, NEXT)
        self.until("next from the floating window did not move main", lambda: self.current_title() == "雨天")
        self.sounds("second track")

        self.press(self.floating, PLAY)  # pause
        self.until("pause from the floating window did not stop main", lambda: self.playing() is False)
        self.until("main's sound did not stop",
                   lambda: all(corked for corked, _ in sink_inputs_of(pid)) or not sink_inputs_of(pid), 5)
        p0 = self.steady_progress()

        # A seek of 2 s from the floating window is applied by main...
        self.seek_floating(p0 + 2)
        self.until("the seek was not written", lambda: abs(self.progress() - (p0 + 2)) < 0.15, 3)
        self.press(self.floating, PLAY)
        self.until("play from the floating window did not start main", lambda: self.playing() is True)
        self.until("main did not resume from the new position", lambda: self.progress() > p0 + 2.1, 3)
        self.assertLess(self.progress(), p0 + 3.5)
        self.press(self.floating, PLAY)
        self.until("pause again", lambda: self.playing() is False)
        p1 = self.steady_progress()

        # ... one well under 1.1 s is not: main goes on from where its output
        # is. (The stored position trails the paused output by up to a report,
        # so a seek of exactly 1 s can land either side of the threshold.)
        self.seek_floating(p1 + 0.6)
        self.until("the small seek was not written", lambda: abs(self.progress() - (p1 + 0.6)) < 0.15, 3)
        self.press(self.floating, PLAY)
        self.until("main took the small seek", lambda: p1 - 0.2 <= self.progress() < p1 + 0.45, 3)

        # The end of the track in `loop` moves on to the next one.
        self.until("the end of the track did not move on", lambda: self.current_title() == "夜航", SECONDS + 4)
        self.assertIs(self.playing(), True)
        self.sounds("third track")

        # In `repeat-one` the same track starts again at its end.
        self.press(self.floating, MODE_REPEAT_ONE)
        self.until("the mode was not set", lambda: self.stored("lunobe-music-play-mode") == "repeat-one")
        self.seek_floating(SECONDS - 1.5)
        self.until("the seek near the end was not applied", lambda: self.progress() >= SECONDS - 1.6, 3)
        # Any position well before the end means it began again (on a loaded
        # machine the first written position can come late).
        self.until("repeat-one did not restart the track", lambda: 0 <= self.progress() < min(3, SECONDS - 2.5), 5)
        self.assertEqual(self.current_title(), "夜航")
        self.assertIs(self.playing(), True)

        # Main's change shows in the card: main pauses, and the card's
        # button then plays (it would pause if it had not seen it).
        self.press(self.main, MINI_PLAY)
        self.until("the mini player did not pause", lambda: self.playing() is False)
        time.sleep(0.3)
        self.press(self.floating, PLAY)
        self.until("the card did not follow main's pause", lambda: self.playing() is True)

        # The timer and a to-do from the card.
        self.press(self.floating, TIMER_BUTTON)
        self.until("the timer did not start in main", lambda: (self.stored("lunobe-focus-v2") or {}).get("running") is True)
        self.press(self.floating, FIRST_CHECK)
        done = self.until("the to-do was not completed",
                          lambda: next((t for t in self.stored("lunobe-todos-v2") or [] if t.get("completed")), None))
        self.assertEqual(done["id"], 1)
        self.assertRegex(done.get("completedAt", ""), r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$")

        # A file outside the user's folders and a corrupt one: neither plays,
        # and the queue still moves on to a good track.
        self.pick([self.outside, self.corrupt])
        self.press(self.main, ADD_MORE)
        self.until("the second import never reached the library", lambda: len(self.tracks()) == 5)
        self.assertEqual(self.current_title(), "外面")
        self.until("a file outside the folders played", lambda: self.playing() is False, 5)
        self.press(self.floating, NEXT)
        self.until("next did not reach the corrupt file", lambda: self.current_title() == "坏的")
        self.until("the corrupt file played", lambda: self.playing() is False, 5)
        self.press(self.floating, NEXT)
        self.until("the queue did not wrap to the first track", lambda: self.current_title() == "晨光")
        self.until("the first track did not play again", lambda: self.playing() is True and self.progress() > 0.2, 5)
        self.sounds("after the bad files")
        self.assertEqual(len(self.tracks()), 5)  # nothing was dropped


if __name__ == "__main__":
    unittest.main(verbosity=2)
