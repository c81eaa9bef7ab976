"""xgame.py: the game on a virtual display of its own, for the benchmarks.

Display starts an Xvfb on a display it finds free; game_env
gives the environment that runs the game on it with a real X connection
and SDL's dummy audio driver, whose thread paces itself as a sound card's
would. find_window and close_request reach the game's window as a desktop
does.
"""

import os
import re
import subprocess
import sys
import time

# The helpers the benchmarks share with the by-ear tests.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "tests", "harness"))
from xvfb import start_xvfb  # noqa: E402

CAPTION = "Zindrel. By Corvath."


class Failed(Exception):
    pass


class Display:
    def __init__(self):
        self.proc, self.name = start_xvfb(Failed)

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


def game_env(display, **more):
    env = dict(os.environ, DISPLAY=display.name, SDL_VIDEODRIVER="x11",
               SDL_AUDIODRIVER="dummy")
    env.update(more)
    return env


def find_window(env, proc, within=15):
    """The game's window id, focused, once it is shown."""
    deadline = time.monotonic() + within
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            raise Failed(f"the game ended (status {proc.returncode}) "
                         "before its window was shown")
        found = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name",
             "^" + re.escape(CAPTION) + "$"], env=env, text=True,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        if found.stdout.split():
            window = int(found.stdout.split()[0])
            subprocess.run(["xdotool", "windowfocus", "--sync", str(window)],
                           env=env, check=True, timeout=10,
                           stderr=subprocess.DEVNULL)
            return window
        time.sleep(0.05)
    raise Failed("the game's window was not shown within 15 s")


def close_request(d, window):
    """What a window manager sends when the player closes the window, on
    the Xlib display `d`; returns once the server has handled it."""
    from Xlib import X
    from Xlib.protocol import event
    w = d.create_resource_object("window", window)
    w.send_event(event.ClientMessage(
        window=w, client_type=d.intern_atom("WM_PROTOCOLS"),
        data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0,
                   0])), event_mask=X.NoEventMask)
    d.sync()
