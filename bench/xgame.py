"""xgame.py: the game on a virtual display of its own, for the benchmarks.

Display starts an Xvfb on a display it finds free; game_env
gives the environment that runs the game on it with a real X connection
and SDL's dummy audio driver, whose thread paces itself as a sound card's
would. find_window and close_request reach the game's window as a desktop
does.
"""

import os
import sys

# The helpers the benchmarks share with the by-ear tests.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "tests", "harness"))
import xwindow  # noqa: E402
from xwindow import close_request, start_xvfb  # noqa: E402,F401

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
    def alive():
        if proc.poll() is not None:
            raise Failed(f"the game ended (status {proc.returncode}) "
                         "before its window was shown")
    window = xwindow.find_window(env, CAPTION, alive, within)
    if window is None:
        raise Failed(f"the game's window was not shown within {within} s")
    return int(window)
