"""heard.py: key-down to the answer heard at a sound server's sink monitor.

The game runs through a PulseAudio or a PipeWire of our own (its null sink
recorded at the monitor) with a data folder of its own: silent menu music,
and every other recording a short tone, so that the first loud frame after
a key is the answer's onset. Down and Up alternate in the main menu, sent
through XTEST at random moments in the mixer's period; each is timed from
just before it is sent to the moment its onset reached the monitor: when
the recorder got the block holding it, less the frames after it in that
block.
"""

import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import numpy as np

from xgame import Failed, caption, fact, find_window

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "tests", "harness"))
import sound_servers  # noqa: E402

LOUD = 0.05  # of full scale: the tones reach 0.3, the monitor's floor is 0


def data_folder(build, folder, rate):
    """The game's three files, with tones for recordings at `rate`."""
    soundpack = os.path.join(build, "tools", "soundpack")
    names = subprocess.run([soundpack, "list", "--names"], check=True,
                           stdout=subprocess.PIPE, text=True).stdout.split()
    sounds = os.path.join(folder, "sounds")
    os.makedirs(sounds)
    for name in names:
        effect = (["trim", "0", "1"] if name == "menumusic" else
                  ["synth", "0.15", "sine", "880", "vol", "0.3"])
        subprocess.run(["sox", "-n", "-r", str(rate), "-c", "2",
                        os.path.join(sounds, name + ".ogg")] + effect,
                       check=True)
    subprocess.run(["sox", "-n", "-r", str(rate), "-c", "2",
                    os.path.join(folder, "countdown.ogg"), "trim", "0", "1"],
                   check=True)
    subprocess.run([soundpack, "pack", sounds,
                    os.path.join(folder, "sounds.dat")], check=True,
                   stdout=subprocess.DEVNULL)
    shutil.rmtree(sounds)
    with open(os.path.join(folder, "readme.txt"), "w") as f:
        f.write("Zindrel: tones for timing.\n")


class Monitor:
    """The recording as it grows: samples, and when each block came."""

    def __init__(self, path, rate):
        self.path, self.rate, self.lock = path, rate, threading.Lock()
        self.raw, self.blocks = bytearray(), []  # (monotonic, frames by then)
        self.done = threading.Event()
        self.thread = threading.Thread(target=self._follow, daemon=True)
        self.thread.start()

    def _follow(self):
        with open(self.path, "rb") as f:
            while not self.done.is_set():
                data = f.read()
                if not data:
                    time.sleep(0.0005)
                    continue
                now = time.monotonic()
                with self.lock:
                    self.raw += data
                    self.blocks.append((now, len(self.raw) // 4))

    def onset_after(self, sent, within=2.0):
        """When the first loud frame recorded after monotonic `sent` reached
        the monitor, or None."""
        deadline = time.monotonic() + within
        while time.monotonic() < deadline:
            with self.lock:
                blocks = list(self.blocks)
                pcm = np.frombuffer(bytes(self.raw[:len(self.raw) // 4 * 4]),
                                    "<i2").reshape(-1, 2)
            start = next((n for t, n in reversed(blocks) if t <= sent), 0)
            loud = np.flatnonzero(np.abs(pcm[start:]).max(axis=1) >
                                  LOUD * 32768)
            if len(loud):
                frame = start + int(loud[0])
                came, by = next((t, n) for t, n in blocks if n > frame)
                return came - (by - frame) / self.rate
            time.sleep(0.005)
        return None

    def stop(self):
        self.done.set()
        self.thread.join()


def heard(build, display, server_name, keys):
    """Heard latencies in ms for `keys` menu moves through the server, or
    None (with the reason printed) where the server cannot start."""
    from Xlib import X, XK, display as xdisplay
    from Xlib.ext import xtest
    work = tempfile.mkdtemp(prefix="zindrel-heard-")
    server = proc = monitor = None
    try:
        rate = int(fact(build, "rate"))
        data_folder(build, os.path.join(work, "play"), rate)
        try:
            server = sound_servers.start(server_name, Failed, rate, quantum=None)
        except Failed as failure:
            print(f"  {server_name}: skipped: {failure}")
            return None
        capture = os.path.join(work, "monitor.raw")
        server.record(capture)
        monitor = Monitor(capture, rate)
        env = dict(server.env, DISPLAY=display.name, SDL_VIDEODRIVER="x11",
                   ZINDREL_KEYS="32@0.5")  # Space ends the introduction
        env.pop("SDL_AUDIODRIVER", None)
        proc = subprocess.Popen(
            [os.path.join(build, "tests", "harness", "scripted_game")],
            cwd=os.path.join(work, "play"), env=env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        find_window(env, proc, caption(build))
        time.sleep(2.0)  # the menu's introduction is over
        x = xdisplay.Display(display.name)
        times = []
        for i in range(keys):
            code = x.keysym_to_keycode(XK.string_to_keysym(
                "Down" if i % 2 == 0 else "Up"))
            sent = time.monotonic()
            xtest.fake_input(x, X.KeyPress, code)
            x.sync()
            xtest.fake_input(x, X.KeyRelease, code)
            x.sync()
            onset = monitor.onset_after(sent)
            if onset is None:
                raise Failed(f"{server_name}: no answer heard within 2 s")
            times.append((onset - sent) * 1000.0)
            time.sleep(0.25 + random.uniform(0, 0.05))  # the tones are over
        x.close()
        return times
    finally:
        if proc and proc.poll() is None:
            proc.kill()
            proc.wait()
        if monitor:
            monitor.stop()
        if server:
            server.close()
        shutil.rmtree(work, ignore_errors=True)
