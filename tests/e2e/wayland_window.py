#!/usr/bin/python3
"""wayland_window.py: the game's window on a Wayland desktop with no X.

Starts a compositor of the test's own (sway, on its headless backend with
its software renderer, in a runtime folder of its own; as root, sway runs
as the user nobody, since it refuses root), then the game with only
WAYLAND_DISPLAY to find a desktop by and SDL's dummy audio driver. The
window is shown with the game's caption and class (its app_id), and a close
request from the compositor ends the game with status 0. Prints which
OpenGL or EGL libraries the game mapped: on Wayland, SDL 2 has no
framebuffer but through them.

    wayland_window.py --run PATH --play DIR --soundpack PATH --class NAME

Exits 77 (a skip) when sway is not installed, saying so; prints one line
saying what failed and exits 1.
"""
import argparse
import glob
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from zindrel_recipe import rules

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "harness"))
from opengl_maps import opengl_libraries  # noqa: E402

SKIPPED = 77


class Failed(Exception):
    pass


def waited(what, look, within, alive=lambda: None):
    """look()'s first true answer, tried every 50 ms for `within` s."""
    deadline = time.monotonic() + within
    while time.monotonic() < deadline:
        alive()
        found = look()
        if found:
            return found
        time.sleep(0.05)
    raise Failed(f"{what} within {within} s")


class Compositor:
    def __init__(self, scratch):
        self.runtime = os.path.join(scratch, "runtime")
        os.mkdir(self.runtime, 0o700)
        config = os.path.join(scratch, "config")
        with open(config, "w") as f:
            f.write("xwayland disable\n")
        as_user = []
        if os.geteuid() == 0:
            os.chmod(scratch, 0o755)
            os.chmod(config, 0o644)
            shutil.chown(self.runtime, "nobody", "nogroup")
            as_user = ["setpriv", "--reuid=nobody", "--regid=nogroup",
                       "--clear-groups"]
        self.log = open(os.path.join(scratch, "sway.log"), "w+")
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
               "HOME": scratch, "XDG_RUNTIME_DIR": self.runtime,
               "WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman",
               "WLR_LIBINPUT_NO_DEVICES": "1"}
        self.proc = subprocess.Popen(as_user + ["sway", "-c", config],
                                     env=env, stdout=self.log,
                                     stderr=subprocess.STDOUT)

        def sockets():
            socket = glob.glob(os.path.join(self.runtime, "wayland-[0-9]"))
            ipc = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))
            return socket and ipc and (socket[0], ipc[0])
        self.socket, self.ipc = waited("sway made no socket", sockets, 10,
                                       self.alive)

    def alive(self):
        if self.proc.poll() is not None:
            self.log.seek(0)
            last = (self.log.read().strip().splitlines() or ["?"])[-1]
            raise Failed(f"sway ended (status {self.proc.returncode}): "
                         f"{last}")

    def msg(self, *words):
        out = subprocess.run(["swaymsg", "-s", self.ipc, *words],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             text=True, timeout=10)
        if out.returncode != 0:
            raise Failed(f"swaymsg {' '.join(words)}: {out.stderr.strip()}")
        return out.stdout

    def windows(self):
        """(app_id, title) of every window the compositor shows."""
        found, nodes = [], [json.loads(self.msg("-t", "get_tree"))]
        while nodes:
            node = nodes.pop()
            if node.get("app_id") is not None:
                found.append((node["app_id"], node.get("name")))
            nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        return found

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()


def play(args, compositor, caption):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("SDL_", "SDL12COMPAT_"))
           and k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(WAYLAND_DISPLAY=compositor.socket, SDL_AUDIODRIVER="dummy")
    err = tempfile.TemporaryFile(mode="w+")
    proc = subprocess.Popen([os.path.abspath(args.run)], cwd=args.play,
                            env=env,
                            stdout=subprocess.DEVNULL, stderr=err)
    try:
        def alive():
            compositor.alive()
            if proc.poll() is not None:
                err.seek(0)
                raise Failed(f"the game ended (status {proc.returncode}) "
                             f"before its window was shown: "
                             f"{err.read().strip()}")
        want, seen = (args.window_class, caption), []

        def shown():
            seen[:] = compositor.windows()
            return want in seen
        try:
            waited("shown", shown, 15, alive)
        except Failed:
            raise Failed(f"expected the window {want} within 15 s, saw "
                         f"{seen or 'none'}")
        mapped = opengl_libraries(proc.pid)
        compositor.msg(f'[app_id="{args.window_class}"]', "kill")
        try:
            status = proc.wait(10)
        except subprocess.TimeoutExpired:
            raise Failed("a close request did not end the game within 10 s")
        if status != 0:
            err.seek(0)
            raise Failed(f"a close request ended the game with status "
                         f"{status}: {err.read().strip()}")
        print(f"window {want} shown and closed; OpenGL/EGL mapped: "
              f"{', '.join(mapped) or 'none'}")
    finally:
        if proc.poll() is None:
            proc.send_signal(signal.SIGKILL)
            proc.wait()
        err.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--run", required=True)
    parser.add_argument("--play", required=True)
    parser.add_argument("--soundpack", required=True)
    parser.add_argument("--class", dest="window_class", required=True)
    args = parser.parse_args()
    if shutil.which("sway") is None or shutil.which("swaymsg") is None:
        print("skipped: sway is not installed")
        return SKIPPED
    caption = rules.ask(args.soundpack).facts["caption"]
    # As root, in /tmp: the user nobody must reach the compositor's folder.
    under = "/tmp" if os.geteuid() == 0 else None
    with tempfile.TemporaryDirectory(prefix="zindrel-wayland-",
                                     dir=under) as scratch:
        compositor = Compositor(scratch)
        try:
            play(args, compositor, caption)
        finally:
            compositor.stop()
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failed as failure:
        print(f"wayland_window: {failure}", file=sys.stderr)
        sys.exit(1)
