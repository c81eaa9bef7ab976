"""stamps.py: what libplay_stamps.so writes from inside the game (bench/
play_stamps.cpp), one line a stamp: CLOCK_MONOTONIC seconds, what happened
(play, wake, decode, decoded) and the channel; read as it grows."""

import os
import time

from xgame import Failed


class Stamps:
    """The shim's stamps, read as they come: (seconds, what, channel)."""

    def __init__(self, path):
        self.path, self.seen, self.rest, self.offset = path, [], "", 0

    def update(self):
        if not os.path.exists(self.path):
            return self.seen
        with open(self.path) as f:
            f.seek(self.offset)
            text = f.read()
            self.offset = f.tell()
        lines = (self.rest + text).split("\n")
        self.rest = lines.pop()
        for line in lines:
            t, what, channel = line.split()
            self.seen.append((float(t), what, int(channel)))
        return self.seen

    def first(self, after, what="play", channels=None, within=10.0,
              count=1, proc=None):
        """The count-th stamp of `what` (on one of `channels`) after time
        `after`, waiting for it."""
        deadline = time.monotonic() + within
        while True:
            found = [s for s in self.update() if s[0] > after and
                     s[1] == what and (channels is None or s[2] in channels)]
            if len(found) >= count:
                return found[count - 1]
            if proc is not None and proc.poll() is not None:
                raise Failed(f"the game ended (status {proc.returncode}) "
                             f"while a {what} stamp was awaited")
            if time.monotonic() > deadline:
                raise Failed(f"no {what} stamp on {channels} within "
                             f"{within:.0f} s")
            time.sleep(0.001)
