"""window_game.py: the built game run on an X display of our own and driven
through its window, as a player's desktop would: started in a pack's
folder, its window found and checked, real key events typed into it with
xdotool, a close request sent to it, its exit status awaited. What it
sounds like is heard through hearing.Hearing.
"""
import os
import re
import subprocess
import sys
import time

from hearing import Hearing

# The helpers the by-ear tests share with the benchmarks.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "harness"))
from xwindow import close_request, find_window, start_xvfb  # noqa: E402

# Key names of the game -> what xdotool is given. The modifiers go by
# keycode: by name xdotool picks the left-hand key for either side.
X_KEYS = {"up": "Up", "down": "Down", "left": "Left", "right": "Right",
          "return": "Return", "tab": "Tab", "space": "space",
          "escape": "Escape"}
# How the timing report files the keys pressed, unless told otherwise.
KINDS = {"down": "menu move", "up": "menu move", "return": "Return",
         "space": "Space", "escape": "Escape"}
MODIFIERS = {"lshift": "Shift_L", "rshift": "Shift_R", "lctrl": "Control_L",
             "rctrl": "Control_R", "alt": "Alt_L", "ralt": "Alt_R"}


class Display:
    """An Xvfb of our own, on a display it finds free; `failure` is raised
    when it does not start."""

    def __init__(self, failure):
        self.proc, self.name = start_xvfb(failure)
        self._keycodes()

    def _keycodes(self):
        from Xlib import XK, display
        d = display.Display(self.name)
        self.keycode = {k: d.keysym_to_keycode(XK.string_to_keysym(k))
                        for k in MODIFIERS.values()}
        d.close()

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


class Game(Hearing):
    """One run of the game under the display, with its ear. `args` are
    the by-ear command line's (by_ear_cli): the work folder, the game's
    rules, the sound server and audio driver, the window's class."""

    def __init__(self, args, pack, display, label):
        self.args, self.rules, self.display = args, args.rules, display
        self.server = args.server
        super().__init__(pack, args.work, label, self.server)
        self.env = dict(os.environ, DISPLAY=display.name)
        for k in list(self.env):
            if k.startswith("SDL_"):
                del self.env[k]
        if self.server:
            # Heard as a player hears it: through the server, recorded at
            # its sink's monitor, with the backend SDL picks or the one given.
            game_env = dict(self.server.env, DISPLAY=display.name,
                            SDL_VIDEODRIVER="x11")
            game_env.pop("SDL_AUDIODRIVER", None)
            if args.audio_driver:
                game_env["SDL_AUDIODRIVER"] = args.audio_driver
        else:
            game_env = dict(self.env, SDL_VIDEODRIVER="x11",
                            SDL_AUDIODRIVER="disk",
                            SDL_DISKAUDIOFILE=self.capture,
                            SDL_DISKAUDIODELAY="46")
        self.stderr = open(os.path.join(args.work, label + ".err"), "w+")
        self.proc = subprocess.Popen(pack.command, cwd=pack.folder,
                                     env=game_env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL,
                                     stderr=self.stderr)
        try:
            self.window = self._find_window()
        except BaseException:
            self.close()
            raise

    def relisten(self, label):
        """After the server came back: a new recorder on its monitor, and
        an ear on what it records."""
        self.listen_to(self.server, label)

    def alive(self, what):
        status = self.proc.poll()
        if status is not None:
            self.stderr.seek(0)
            err = self.stderr.read().strip().splitlines()
            self.fail("the game ended with status %s while %s%s" % (
                status, what, (": " + err[-1]) if err else ""))

    def ended(self):
        return self.proc.poll() is not None

    def _find_window(self):
        caption = self.rules.facts["caption"]
        window = find_window(self.env, caption,
                             lambda: self.alive("its window was awaited"))
        if window is None:
            self.fail("expected a window named %r within 15 s, found none"
                      % caption)
        return window

    def window_facts(self):
        name = subprocess.run(["xdotool", "getwindowname", self.window],
                              env=self.env, stdout=subprocess.PIPE,
                              text=True, check=True).stdout.strip()
        info = subprocess.run(["xwininfo", "-id", self.window], env=self.env,
                              stdout=subprocess.PIPE, text=True,
                              check=True).stdout
        width = re.search(r"Width: (\d+)", info).group(1)
        height = re.search(r"Height: (\d+)", info).group(1)
        # Docks and window switchers name the window by its class.
        wm_class = subprocess.run(["xprop", "-id", self.window, "WM_CLASS"],
                                  env=self.env, stdout=subprocess.PIPE,
                                  text=True, check=True).stdout.strip()
        return name, "%sx%s" % (width, height), wm_class

    def press(self, key, kind=None):
        """Types `key` (a key name of the game) into the focused window;
        `kind` files its timing (menu move, Return, level key, ...).
        Gives the capture position no answer can come before."""
        self.alive("%s was to be pressed" % key)
        xkey = X_KEYS.get(key, key)
        if key in MODIFIERS:
            xkey = str(self.display.keycode[MODIFIERS[key]])
        start = time.monotonic()
        subprocess.run(["xdotool", "key", xkey], env=self.env, check=True,
                       timeout=10, stderr=subprocess.DEVNULL)
        return self.pressed(kind or KINDS.get(key, key), start,
                            time.monotonic())

    def close_request(self):
        """What a window manager sends when the player closes the window."""
        from Xlib import display
        d = display.Display(self.display.name)
        close_request(d, self.window)
        d.close()

    def ends(self, within, what):
        """Waits for the process to end; gives its exit status."""
        try:
            status = self.proc.wait(within)
        except subprocess.TimeoutExpired:
            self.fail("%s: expected the game to end within %.0f s, it ran on"
                      % (what, within))
        return status

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.stop_listening()
        self.stderr.close()
