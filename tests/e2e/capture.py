"""capture.py: the game's mix as SDL's disk audio driver or a sound server's
recorder writes it, read as it grows, and what the by-ear player knows of
the recordings in it. Frames and rates are the game's own audio format, as
the sound-pack tool states it (zindrel_recipe.rules.AudioFormat)."""
import bisect
import subprocess
import threading
import time

import numpy as np

BACKGROUND = ("menumusic", "countdown")  # sounds under everything else


def mono(raw, audio):
    """Captured or decoded frames of `audio`'s format, averaged to mono."""
    pcm = np.frombuffer(raw, "<i2").reshape(-1, audio.channels)
    return pcm.mean(axis=1) / 32768.0


def decode(path, audio):
    """A recording as the mixer plays it to every side, averaged to mono."""
    raw = subprocess.run(
        ["sox", path, "-t", "raw", "-e", "signed-integer",
         "-b", str(8 * audio.sample_bytes), "-c", str(audio.channels),
         "-r", str(audio.rate), "-"],
        check=True, stdout=subprocess.PIPE).stdout
    return mono(raw, audio)


class Heard(Exception):
    """The game did not sound as expected; the message says how."""


class Occurrence:
    """One recording sounding once in the capture, from onset to end
    (in capture frames; end is None while it still sounds)."""

    def __init__(self, name, first):
        self.name, self.first, self.last = name, first, None
        self.onset = self.end = None

    def __repr__(self):
        return self.name


class Capture:
    """Follows the capture file on a thread of its own, logging when it grew,
    and gives the new part as mono samples. The ears built on it fill
    `heard` with the Occurrences they recognise, in onset order."""

    def __init__(self, path, audio):
        self.path, self.audio = path, audio
        self.rate, self._frame = audio.rate, audio.frame_bytes
        self.lock = threading.Lock()
        self.raw = bytearray()
        self.log_time, self.log_frames = [], []  # when the file grew to n
        self.taken = 0  # frames already given by fresh()
        self.heard = []
        self.stopped = threading.Event()
        self.thread = threading.Thread(target=self._listen, daemon=True)
        self.thread.start()

    def _listen(self):
        f = None
        while not self.stopped.is_set():
            if f is None:
                try:
                    f = open(self.path, "rb")
                except FileNotFoundError:
                    time.sleep(0.001)
                    continue
            data = f.read()
            if data:
                now = time.monotonic()
                with self.lock:
                    self.raw += data
                    self.log_time.append(now)
                    self.log_frames.append(len(self.raw) // self._frame)
            else:
                time.sleep(0.001)
        if f:
            f.close()

    def stop(self):
        self.stopped.set()
        self.thread.join()

    def fresh(self):
        """The frames written since the last call, as mono samples."""
        with self.lock:
            n = len(self.raw) // self._frame
            new = bytes(self.raw[self.taken * self._frame:n * self._frame])
        self.taken = n
        return mono(new, self.audio)

    def frames(self):
        with self.lock:
            return len(self.raw) // self._frame

    def frames_at(self, when):
        """How much of the capture had been written at monotonic `when`."""
        with self.lock:
            i = bisect.bisect_right(self.log_time, when)
            return self.log_frames[i - 1] if i else 0

    def written(self, frame):
        """When the mixer buffer holding `frame` was written, or None."""
        with self.lock:
            i = bisect.bisect_right(self.log_frames, frame)
            return self.log_time[i] if i < len(self.log_time) else None

    def foreground(self, after):
        return [o for o in self.heard
                if o.onset >= after and o.name not in BACKGROUND]

    def sounds(self, name, frame):
        """Whether `name` sounds at capture `frame`."""
        return any(o.name == name and o.onset <= frame and
                   (o.end is None or o.end >= frame) for o in self.heard)
