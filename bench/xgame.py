"""xgame.py: the game on a virtual display of its own, for the benchmarks.

Display starts an Xvfb on a display it finds free; game_env
gives the environment that runs the game on it with a real X connection
and SDL's dummy audio driver, whose thread paces itself as a sound card's
would. find_window and close_request reach the game's window as a desktop
does; fact asks the build's sound-pack tool for one of the game's facts.
"""

import os
import subprocess
import sys

# The helpers the benchmarks share with the by-ear tests.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "tests", "harness"))
import xwindow  # noqa: E402
from xwindow import start_xvfb  # noqa: E402

# The benchmarks reach the game's window through this module alone.
close_request = xwindow.close_request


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


def fact(build, name):
    """One of the game's facts (its caption, its audio rate, ...), as the
    sound-pack tool of `build` tells it (`soundpack list --tsv`)."""
    tool = os.path.join(build, "tools", "soundpack")
    listed = subprocess.run([tool, "list", "--tsv"], text=True,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    facts = dict(line.split("\t")[1:3] for line in listed.stdout.splitlines()
                 if line.startswith("fact\t"))
    if listed.returncode != 0 or name not in facts:
        raise Failed(f"{tool} list --tsv: no {name}: {listed.stderr.strip()}")
    return facts[name]


def caption(build):
    """The game's window caption."""
    return fact(build, "caption")


def find_window(env, proc, caption, within=15):
    """The game's window id, focused, once it is shown with `caption`."""
    def alive():
        if proc.poll() is not None:
            raise Failed(f"the game ended (status {proc.returncode}) "
                         "before its window was shown")
    window = xwindow.find_window(env, caption, alive, within)
    if window is None:
        raise Failed(f"the game's window was not shown within {within} s")
    return int(window)
