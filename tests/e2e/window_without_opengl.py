#!/usr/bin/python3
"""window_without_opengl.py: the game's window costs no OpenGL on X.

The window is never drawn in. Started on an Xvfb of the test's own, as a
player starts it (no SDL variable set, SDL's dummy audio driver aside), the
game shows its window with no OpenGL or EGL library mapped
(/proc/PID/maps), and a close request still ends it with status 0. A
player who asks SDL for its OpenGL renderer gets it: that run shows the
check sees OpenGL where it is loaded (skipped, saying so, where Mesa's
OpenGL is not installed).

    window_without_opengl.py --run PATH --play DIR --soundpack PATH

Prints one line saying what was mapped, or what failed, and exits 1.
"""
import argparse
import ctypes.util
import glob
import os
import subprocess
import sys

from zindrel_recipe import rules

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "harness"))
from opengl_maps import opengl_libraries  # noqa: E402
from xwindow import close_request, find_window, start_xvfb  # noqa: E402

# (what, the environment's additions, whether OpenGL is to be mapped)
CASES = [
    ("as a player starts it", {}, False),
    ("with the player's SDL_RENDER_DRIVER=opengl",
     {"SDL_RENDER_DRIVER": "opengl"}, True),
]


class Failed(Exception):
    pass


def mesa_installed():
    return (ctypes.util.find_library("GL") is not None and
            bool(glob.glob("/usr/lib/*/dri/swrast_dri.so")))


def run_case(args, display, caption, extra):
    """The OpenGL libraries mapped once the window is shown."""
    from Xlib import display as xdisplay
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("SDL_", "SDL12COMPAT_"))
           and k != "WAYLAND_DISPLAY"}
    env.update(DISPLAY=display, SDL_AUDIODRIVER="dummy", **extra)
    proc = subprocess.Popen([os.path.abspath(args.run)], cwd=args.play,
                            env=env,
                            stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    try:
        def alive():
            if proc.poll() is not None:
                raise Failed(f"the game ended (status {proc.returncode}) "
                             f"before its window was shown: "
                             f"{proc.stderr.read().strip()}")
        window = find_window(env, caption, alive)
        if window is None:
            raise Failed("the game's window was not shown within 15 s")
        mapped = opengl_libraries(proc.pid)
        x = xdisplay.Display(display)
        close_request(x, window)
        x.close()
        try:
            status = proc.wait(10)
        except subprocess.TimeoutExpired:
            raise Failed("a close request did not end the game within 10 s")
        if status != 0:
            raise Failed(f"a close request ended the game with status "
                         f"{status}: {proc.stderr.read().strip()}")
        return mapped
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        proc.stderr.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--run", required=True)
    parser.add_argument("--play", required=True)
    parser.add_argument("--soundpack", required=True)
    args = parser.parse_args()
    caption = rules.ask(args.soundpack).facts["caption"]
    xvfb, display = start_xvfb(Failed)
    try:
        for what, extra, wanted in CASES:
            if wanted and not mesa_installed():
                print(f"{what}: skipped, Mesa's OpenGL is not installed")
                continue
            mapped = run_case(args, display, caption, extra)
            if bool(mapped) != wanted:
                raise Failed(f"{what}: " + (
                    f"OpenGL mapped under X: {', '.join(mapped)}" if mapped
                    else "no OpenGL mapped, though the player asked for it"))
            print(f"{what}: " + (", ".join(mapped) or "no OpenGL mapped"))
    finally:
        xvfb.terminate()
        xvfb.wait()
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failed as failure:
        print(f"window_without_opengl: {failure}", file=sys.stderr)
        sys.exit(1)
