#!/usr/bin/python3
"""play_by_ear.py: plays the built game on a virtual display, by ear.

Starts its own Xvfb, runs the game in a folder holding a pack of distinct
tones, captures the real mix through SDL's disk audio driver, recognises the
recordings in the capture by their tones and answers with real X key events.
With --voice, the game is installed from the build and started with a voice
pack of real speech instead, through the launcher (`zindrel --voice NAME`),
and the recordings are recognised by their waveforms (speech_ear.py).
With --server, the game plays through a PulseAudio or a PipeWire of the
test's own instead, heard at its null sink's monitor (exit status 77, a
skip, when that server cannot start at all).
Prints one line saying what was expected and what was heard when the game
does not answer as a player would hear it, and exits 1.

    play_by_ear.py --run PATH --soundpack PATH [--keep DIR] [--only NAME]
                   [--server pulseaudio|pipewire [--audio-driver NAME]]
                   [--window-class NAME]
    play_by_ear.py --run PATH --soundpack PATH --voice NAME --install BUILD
                   --cmake PATH --bindir DIR
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import wave

import numpy as np

from capture import RATE, Capture, Heard, Occurrence, decode
from speech_ear import SpeechPack
from zindrel_recipe import rules

# The helpers the by-ear tests share with the benchmarks.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "harness"))
import sound_servers  # noqa: E402
from xwindow import close_request, find_window, start_xvfb  # noqa: E402

# The game's rules (caption, window, levels, announcements), asked of the
# sound-pack tool in main().
RULES = None

WINDOW = 2048  # analysis window: 46 ms, 21.5 Hz a bin
HOP = 441  # 10 ms between analysis frames
BUFFER = 2048  # the game's mixer buffer, in frames
SKIPPED = 77  # the exit status that tells ctest a test was skipped
SAME_PASS = 0.02 * RATE  # sounds started in one pass land this close,
# unless the mixer ran while the game decoded the next recording of the pass
# (a busy machine, a sanitizer build): then a buffer or two later. A player
# still hears one answer; sounds expected together may begin this far apart.
PASS = 3 * BUFFER
EDGE_SLACK = 256  # frames a heard edge may land before its buffer's head


def tone(bin_, seconds, amplitude, gap=0.08, fade=0.005):
    """A sine on an analysis bin's centre, faded in and out, then silence:
    the silence keeps two plays of one recording apart in the capture."""
    n = int(seconds * RATE)
    t = np.arange(n)
    x = amplitude * np.sin(2 * np.pi * bin_ * t / WINDOW)
    f = int(fade * RATE)
    ramp = 0.5 - 0.5 * np.cos(np.pi * np.arange(f) / f)
    x[:f] *= ramp
    x[n - f:] *= ramp[::-1]
    return np.concatenate([x, np.zeros(int(gap * RATE))])


def write_ogg(path, x):
    wav = path[:-4] + ".wav"
    pcm = (np.clip(x, -1, 1) * 32767).astype("<i2")
    with wave.open(wav, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(np.repeat(pcm, 2).tobytes())
    subprocess.run(["sox", wav, path], check=True)
    os.remove(wav)


def spectra(mono, bins=None):
    """Magnitudes of Hann-windowed frames, HOP apart: (frames, bins)."""
    if len(mono) < WINDOW:
        return np.zeros((0, WINDOW // 2 + 1 if bins is None else len(bins)))
    frames = np.lib.stride_tricks.sliding_window_view(mono, WINDOW)[::HOP]
    spec = np.abs(np.fft.rfft(frames * np.hanning(WINDOW), axis=1))
    return spec if bins is None else spec[:, bins]


def needed_recordings(soundpack):
    """The recordings the game needs, as the sound-pack tool lists them."""
    names = subprocess.run([soundpack, "list", "--names"], check=True,
                           stdout=subprocess.PIPE, text=True).stdout.split()
    if not names:
        raise Heard("soundpack list named no recordings")
    return names


class Pack:
    """The game's data folder: one tone per recording, and what the tones
    look like once decoded, which is what the ear listens for."""

    LENGTHS = {"intro": 0.6, "thanks": 0.5, "levelup": 0.3, "wrong": 0.3,
               "lose": 0.4}
    numbers = frozenset()  # no whole-number recordings: tens and units
    COUNTDOWN = 30  # seconds of the countdown track

    def __init__(self, run, soundpack, folder):
        self.folder = folder
        self.command = [run]
        sounds = os.path.join(folder, "sounds")
        os.makedirs(sounds)
        names = needed_recordings(soundpack)
        jobs = {}
        for i, name in enumerate(names):
            # Bins three apart, well clear of the low drones below them.
            if name == "menumusic":
                x = tone(6, 44032 / RATE, 0.25, gap=0, fade=0)
            else:
                x = tone(16 + 3 * i, self.LENGTHS.get(name, 0.15), 0.2)
            jobs[name] = os.path.join(sounds, name + ".ogg")
            jobs[name + "@"] = x
        countdown = os.path.join(folder, "countdown.ogg")
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            done = [pool.submit(write_ogg, jobs[n], jobs[n + "@"])
                    for n in names]
            done.append(pool.submit(write_ogg, countdown,
                                    tone(10, self.COUNTDOWN, 0.08, gap=0)))
            for d in done:
                d.result()
            decoded = dict(zip(names, pool.map(decode,
                                               [jobs[n] for n in names])))
            decoded["countdown"] = decode(countdown)
        subprocess.run([soundpack, "pack", sounds,
                        os.path.join(folder, "sounds.dat")],
                       check=True, stdout=subprocess.DEVNULL)
        checked = subprocess.run(
            [soundpack, "check", os.path.join(folder, "sounds.dat")],
            stdout=subprocess.PIPE, text=True, env=dict(
                os.environ, SDL_AUDIODRIVER="dummy"))
        if checked.returncode != 0:
            raise Heard("soundpack check refused the test pack: "
                        + checked.stdout.strip().splitlines()[-1])
        shutil.rmtree(sounds)
        with open(os.path.join(folder, "readme.txt"), "w") as f:
            f.write("Zindrel: a test pack of tones.\n")

        # Each recording is known by the strongest bin of its decoded tone,
        # how loud that bin gets, and how long it stays audible; `whole` is
        # its length with the silence after the tone, for which the mixer
        # still counts the channel as playing.
        self.names, self.bins, self.refs, self.lengths = [], [], [], {}
        self.whole = {}
        for name, mono in decoded.items():
            self.whole[name] = len(mono) / RATE
            spec = spectra(mono)
            bin_ = int(np.argmax(spec[:, 2:].sum(axis=0))) + 2
            ref = float(spec[:, bin_].max())
            self.names.append(name)
            self.bins.append(bin_)
            self.refs.append(ref)
            self.lengths[name] = (spec[:, bin_] >= 0.5 * ref).sum() * HOP / RATE
        order = sorted(self.bins)
        if len(set(order)) != len(order) or min(np.diff(order)) < 2:
            raise Heard("the decoded test tones share analysis bins")

    def ear(self, path):
        return Ear(path, self)


class Ear(Capture):
    """Tells which recordings of a pack of tones sound in the capture, and
    when."""

    def __init__(self, path, pack):
        self.pack = pack
        self.bins = np.array(pack.bins)
        self.thresholds = 0.25 * np.array(pack.refs)
        self.mono = np.zeros(0)
        self.mags = np.zeros((0, len(pack.bins)))
        self.sounding = {}  # recording index -> open Occurrence
        super().__init__(path)

    def update(self):
        new = self.fresh()
        if len(new):
            self.mono = np.concatenate([self.mono, new])
        done = len(self.mags)
        available = (len(self.mono) - WINDOW) // HOP + 1
        if available <= done:
            return
        part = spectra(self.mono[done * HOP:(available - 1) * HOP + WINDOW],
                       self.bins)
        self.mags = np.concatenate([self.mags, part])
        for j in range(done, available):
            active = self.mags[j] >= self.thresholds
            for r in np.flatnonzero(active):
                if r not in self.sounding:
                    o = Occurrence(self.pack.names[r], j)
                    self.sounding[r] = o
                    self.heard.append(o)
            for r in [r for r in self.sounding if not active[r]]:
                self.sounding.pop(r).last = j
        for r, o in list(self.sounding.items()) + [
                (self.pack.names.index(o.name), o) for o in self.heard[-64:]
                if o.last is not None and o.end is None]:
            self._edges(r, o)
        self.heard.sort(key=lambda o: o.onset)

    def _edges(self, r, o):
        """Onset and end where the tone's bin crosses half its peak: with a
        Hann window that is where the tone's edge sits mid-window."""
        col = self.mags[:, r]
        stop = o.last if o.last is not None else len(col)
        half = 0.5 * col[o.first:stop].max()
        j = o.first + int(np.argmax(col[o.first:stop] >= half))
        lo = col[j - 1] if j > 0 else 0.0
        frac = (half - lo) / max(col[j] - lo, 1e-12)
        o.onset = (j - 1 + frac) * HOP + WINDOW / 2
        if o.last is not None:
            k = stop - 1 - int(np.argmax(col[o.first:stop][::-1] >= half))
            hi = col[k + 1] if k + 1 < len(col) else 0.0
            frac = (col[k] - half) / max(col[k] - hi, 1e-12)
            o.end = (k + frac) * HOP + WINDOW / 2


def describe(groups):
    if not groups:
        return "nothing"
    return ", ".join("+".join(sorted(g)) if len(g) > 1 else g[0]
                     for g in groups)


def grouped(occurrences, want=()):
    """Occurrences in onset order, those of one pass of the game together.
    Where `want` (lists of names) expects more sounds of a pass than heard
    so far, the next one joins them if it began within PASS of the first."""
    groups = []
    for o in occurrences:
        if groups:
            i = len(groups) - 1
            room = i < len(want) and len(groups[-1]) < len(want[i])
            reach = groups[-1][0].onset + PASS if room else \
                groups[-1][-1].onset + SAME_PASS
            if o.onset < reach:
                groups[-1].append(o)
                continue
        groups.append([o])
    return groups


class Display:
    """An Xvfb of our own, on a display it finds free."""

    def __init__(self):
        self.proc, self.name = start_xvfb(Heard)
        self._keycodes()

    def _keycodes(self):
        from Xlib import XK, display
        d = display.Display(self.name)
        self.keycode = {k: d.keysym_to_keycode(XK.string_to_keysym(k))
                        for k in ("Shift_L", "Shift_R", "Control_L",
                                  "Control_R", "Alt_L", "Alt_R")}
        d.close()

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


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


class Game:
    """One run of the game under the display, with its ear."""

    def __init__(self, args, pack, display, label):
        self.args, self.pack, self.display, self.label = args, pack, display, label
        self.capture = os.path.join(args.work, label + ".raw")
        self.env = dict(os.environ, DISPLAY=display.name)
        for k in list(self.env):
            if k.startswith("SDL_"):
                del self.env[k]
        self.server, self.recorder = args.server, None
        if self.server:
            # Heard as a player hears it: through the server, recorded at
            # its sink's monitor, with the backend SDL picks or the one given.
            game_env = dict(self.server.env, DISPLAY=display.name,
                            SDL_VIDEODRIVER="x11")
            game_env.pop("SDL_AUDIODRIVER", None)
            if args.audio_driver:
                game_env["SDL_AUDIODRIVER"] = args.audio_driver
            self.recorder = self.server.record(self.capture)
        else:
            game_env = dict(self.env, SDL_VIDEODRIVER="x11",
                            SDL_AUDIODRIVER="disk",
                            SDL_DISKAUDIOFILE=self.capture,
                            SDL_DISKAUDIODELAY="46")
        self.stderr = open(os.path.join(args.work, label + ".err"), "w+")
        self.ear = pack.ear(self.capture)
        self.proc = subprocess.Popen(pack.command, cwd=pack.folder,
                                     env=game_env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL,
                                     stderr=self.stderr)
        self.last_press = None
        self.pending = []  # keys pressed and the answers heard, for timing
        try:
            self.window = self._find_window()
        except BaseException:
            self.close()
            raise

    def relisten(self, label):
        """After the server came back: a new recorder on its monitor, and
        an ear on what it records."""
        if self.recorder.poll() is None:
            self.recorder.terminate()
            self.recorder.wait()
        self.ear.stop()
        self.capture = os.path.join(self.args.work, label + ".raw")
        self.recorder = self.server.record(self.capture)
        self.ear = self.pack.ear(self.capture)

    def fail(self, message):
        raise Heard("%s: %s" % (self.label, message))

    def alive(self, what):
        status = self.proc.poll()
        if status is not None:
            self.stderr.seek(0)
            err = self.stderr.read().strip().splitlines()
            self.fail("the game ended with status %s while %s%s" % (
                status, what, (": " + err[-1]) if err else ""))

    def _find_window(self):
        window = find_window(self.env, RULES.facts["caption"],
                             lambda: self.alive("its window was awaited"))
        if window is None:
            self.fail("expected a window named %r within 15 s, found none"
                      % RULES.facts["caption"])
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
        after = self.ear.frames_at(start)
        subprocess.run(["xdotool", "key", xkey], env=self.env, check=True,
                       timeout=10, stderr=subprocess.DEVNULL)
        self.last_press = (kind or KINDS.get(key, key), start,
                           time.monotonic())
        return after

    def hear(self, after, expected, within, what, timed=True, skip=()):
        """Waits until the sounds expected after capture frame `after` have
        sounded and checks that they are the first ones heard there.
        `expected` is a list whose items are a recording's name or a tuple of
        names started together. Sounds named in `skip` are let pass: one
        that the next sound of its pass replaces is heard only when the
        mixer happens to run between the two. Gives the occurrences,
        grouped."""
        want = [list(e) if isinstance(e, tuple) else [e] for e in expected]
        count = sum(len(w) for w in want)
        deadline = time.monotonic() + within
        while True:
            self.ear.update()
            got = [o for o in self.ear.foreground(after) if o.name not in skip]
            settled = len(got) > count or (
                len(got) == count and
                self.ear.frames() > got[-1].onset + SAME_PASS + BUFFER)
            if settled or time.monotonic() > deadline:
                break
            if self.proc.poll() is not None:
                self.ear.update()
                got = [o for o in self.ear.foreground(after)
                       if o.name not in skip]
                break
            time.sleep(0.005)
        groups = grouped(got, want)[:len(want)]
        names = [[o.name for o in g] for g in groups]
        if [sorted(g) for g in names] != [sorted(w) for w in want]:
            self.alive("%s was awaited (heard %s)" % (describe(want), describe(names)))
            self.fail("%s: expected %s, heard %s" % (
                what, describe(want), describe(names)))
        if timed:
            self._time(what, groups[0][0])
        return groups

    def listen(self, after, count, within, what):
        """Waits for `count` sounds (or sounds started together) after
        capture frame `after`, whatever they are; gives them grouped."""
        deadline = time.monotonic() + within
        while True:
            self.ear.update()
            groups = grouped(self.ear.foreground(after))
            if len(groups) > count or (
                    len(groups) == count and self.ear.frames() >
                    groups[-1][-1].onset + SAME_PASS + BUFFER):
                return groups[:count]
            if time.monotonic() > deadline:
                self.fail("%s: expected %d sounds, heard %s" % (
                    what, count, describe([[o.name for o in g]
                                           for g in groups])))
            self.alive(what)
            time.sleep(0.005)

    def _time(self, what, answer):
        """Files the last key's answer, an Occurrence or a capture frame;
        an onset is read once the scenario is over, when it is final."""
        if self.last_press:
            self.pending.append((what,) + self.last_press + (answer,))
        self.last_press = None

    def key_timings(self):
        """(what, key kind, seconds from xdotool's start, from its return)
        to the writing of the mixer buffer carrying each key's answer."""
        self.ear.update()
        timings = []
        for what, kind, start, end, answer in self.pending:
            frame = answer.onset if isinstance(answer, Occurrence) else answer
            # A sound starts or stops at the head of a mixer buffer; the
            # edge found in the capture may land a little before that head.
            written = self.ear.written(
                int((frame + EDGE_SLACK) // BUFFER) * BUFFER)
            if written is not None:
                timings.append((what, kind, written - start, written - end))
        return timings

    def wait_end(self, occurrence, within, what):
        """Waits for `occurrence` to end, `within` seconds more than it
        lasts (the recordings of a voice pack last seconds)."""
        within += self.pack.whole[occurrence.name]
        deadline = time.monotonic() + within
        while occurrence.end is None:
            self.ear.update()
            if time.monotonic() > deadline:
                self.fail("%s: expected %s to end within %.1f s, it went on"
                          % (what, occurrence.name, within))
            self.alive("the end of %s was awaited" % occurrence.name)
            time.sleep(0.005)
        return occurrence.end

    def hear_out(self, occurrence, within, what):
        """Waits until `occurrence` has played out, its trailing silence too,
        and two mixer buffers more (the one holding its last frame, and the
        next): by then the mixer has let its channel go, as a player who
        heard it to its end would assume."""
        self.wait_end(occurrence, within, what)
        until = occurrence.onset + (self.pack.whole[occurrence.name] * RATE
                                    + 2 * BUFFER)
        deadline = time.monotonic() + within
        while self.ear.frames() < until:
            if time.monotonic() > deadline:
                self.fail("%s: the capture stalled" % what)
            self.alive("%s was heard out" % occurrence.name)
            time.sleep(0.005)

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
        if self.recorder and self.recorder.poll() is None:
            self.recorder.terminate()
            self.recorder.wait()
        self.ear.stop()
        self.stderr.close()


def check(game, cond, message):
    if not cond:
        game.fail(message)


def opening(game):
    """The window, and the opening introduction heard to its end."""
    name, size, wm_class = game.window_facts()
    caption, window = RULES.facts["caption"], RULES.facts["window"]
    check(game, name == caption,
          "expected the caption %r, saw %r" % (caption, name))
    check(game, size == window, "expected a %s window, saw %s" % (window, size))
    want = 'WM_CLASS(STRING) = "%s", "%s"' % (game.args.window_class, game.args.window_class)
    check(game, wm_class == want,
          "expected the window class %r, saw %r" % (want, wm_class))
    (intro,), = game.hear(0, ["intro"], 10, "the opening", timed=False)
    return intro


def closed_by_request(game, where):
    """One close request ends the game, with status 0."""
    what = "a close request " + where
    game.close_request()
    status = game.ends(3, what)
    check(game, status == 0,
          "%s: expected exit status 0, got %s" % (what, status))


def close_in_menu(args, pack, display):
    """Space cuts the opening short; a close request then ends the game
    with status 0."""
    game = Game(args, pack, display, "close-in-menu")
    try:
        intro = opening(game)
        after = game.press("space")
        end = game.wait_end(intro, 2, "Space during the opening")
        game._time("Space in the opening: the introduction stops", end)
        length = (end - intro.onset) / RATE
        check(game, length < pack.lengths["intro"] - 0.1,
              "Space during the opening: expected the introduction cut "
              "short, it sounded %.2f s of %.2f s" % (
                  length, pack.lengths["intro"]))
        check(game, end >= after - BUFFER,
              "Space during the opening: the introduction ended before the "
              "key was sent")
        closed_by_request(game, "in the menu")
        return game.key_timings()
    finally:
        game.close()


def announcement(level, seconds, items, whole=frozenset()):
    """What the game says before a level, for a pack whose whole-number
    recordings are `whole`."""
    return RULES.announcement(level, seconds, items, whole)


def limit(difficulty, number):
    """Level `number`'s seconds at `difficulty`, and its items."""
    (lv,) = [lv for lv in RULES.levels
             if lv.difficulty == difficulty and lv.number == number]
    return lv.seconds, lv.items


def step(game, key, spoken, what):
    """A menu move: the move sound with the item reached, both heard out, as
    a player does before moving on: a second move would run into them.
    Begun in one pass with the move sound, the item is told from it only
    once the item has sounded to its end, so the wait allows its length."""
    after = game.press(key)
    (heard,) = game.hear(after, [("move", spoken)],
                         3 + game.pack.lengths.get(spoken, 0),
                         "%s: %s" % (what, key.capitalize()))
    for o in heard:
        game.hear_out(o, 3, what)


def choose(game, moves, item, next_intro, what):
    """In a menu, steps down to `item` with `moves` presses and takes it;
    gives the next menu's introduction (or first sound) as heard."""
    for spoken in moves:
        step(game, "down", spoken, what)
    after = game.press("return")
    (intro,), = game.hear(after, [next_intro], 3, what + ": Return on " + item,
                          skip=("enter",))
    return intro


def announced(game, number, difficulty, start):
    """Hears level `number`'s announcement at `difficulty` from capture
    frame `start` and hears it out: a Return while it still sounds would
    only cut it short."""
    what = "level %d's announcement" % number
    seconds, items = limit(difficulty, number)
    # The "enter" of the Return that started the game may sound in the pass
    # that starts the first announcement, depending on when the mixer ran.
    groups = game.hear(start, announcement(number, seconds, items,
                                           game.pack.numbers), 20,
                       what, timed=False, skip=("enter",))
    game.hear_out(groups[-1][0], 3, what)


def start_level(game, count, what):
    """Return once no announcement sounds: enter and yoursequenceis, then
    the replay of `count` items and begin. Gives the items replayed and
    the begin heard."""
    after = game.press("return")
    (heard,) = game.hear(after, [("enter", "yoursequenceis")], 3,
                         "Return between levels")
    intro = [o for o in heard if o.name == "yoursequenceis"][0]
    replay = game.listen(game.wait_end(intro, 3, what), count + 1, 15,
                         what + "'s replay")
    names = [g[0].name for g in replay]
    check(game, names[-1] == "begin" and all(len(g) == 1 for g in replay),
          "%s: expected %d replayed items then begin, heard %s"
          % (what, count, describe([[o.name for o in g] for g in replay])))
    return names[:-1], replay[-1][0]


def level(game, number, difficulty, sequence, start):
    """Hears a level's announcement at `difficulty` (from capture frame
    `start`) out, starts the level with Return, hears its replay and types
    it back. Gives the new sequence and the levelup heard."""
    announced(game, number, difficulty, start)
    new, _ = start_level(game, limit(difficulty, number)[1],
                         "level %d" % number)
    check(game, new[:len(sequence)] == sequence,
          "level %d: expected the replay to begin with the earlier items %s, "
          "heard %s" % (number, sequence, new))
    for i, key in enumerate(new):
        what = "level %d, item %d (%s)" % (number, i + 1, key)
        after = game.press(key, "level key")
        if i < len(new) - 1:
            (enter,), = game.hear(after, ["enter"], 3, what)
            game.hear_out(enter, 3, what)
        else:
            (up,), = game.hear(after, ["levelup"], 3, what, skip=("enter",))
    return new, up


def exit_from_main_menu(game):
    """From the main menu's first item: down to exit, Return, thanks heard
    to its end, then status 0."""
    step(game, "down", "helpfile", "the main menu")
    step(game, "down", "exit", "the main menu")
    after = game.press("return")
    (bye,) = game.hear(after, [("enter", "thanks")], 5,
                       "the main menu: Return on exit")
    thanks = [o for o in bye if o.name == "thanks"][0]
    status = game.ends(10, "exit")
    check(game, status == 0, "exit: expected status 0, got %s" % status)
    deadline = time.monotonic() + 3  # the rest of the capture, told
    game.ear.update()
    while thanks.end is None and time.monotonic() < deadline:
        time.sleep(0.01)
        game.ear.update()
    check(game, thanks.end is not None and
          (thanks.end - thanks.onset) / RATE >
          0.8 * game.pack.lengths["thanks"],
          "exit: expected thanks heard to its end before the game ended")


def to_a_random_easy_game(game):
    """From the main menu's first item to a game of all keys on easy, each
    sequence replayed whole; gives its first announcement's first sound."""
    choose(game, [], "play", "modemenu", "the main menu")
    choose(game, ["letters", "numbers", "random"], "random",
           "gametype", "the mode menu")
    choose(game, [], "easy", "playmode", "the difficulty menu")
    return choose(game, [], "playhole", "thisislevel", "the replay-mode menu")


def win_two_levels_then_lose(args, pack, display):
    """A whole visit: the opening, the menus, levels 1 and 2 of a random
    game typed back by ear, then a game lost on a wrong key, and exit."""
    game = Game(args, pack, display, "two-levels")
    try:
        intro = opening(game)
        end = game.wait_end(intro, 5, "the opening")
        (menu,), = game.hear(end - BUFFER, ["menuintro"], 3,
                             "after the opening", timed=False)
        check(game, game.ear.sounds("menumusic", menu.onset + RATE // 10),
              "the main menu: expected menumusic under menuintro")
        first = to_a_random_easy_game(game)
        check(game, not game.ear.sounds("menumusic", first.onset + RATE // 10),
              "the game: expected the menu music halted, it played on")
        sequence, up = level(game, 1, "easy", [], first.onset - 1)
        # An onset heard while its tone still rises can only move later:
        # what follows levelup is listened for a little after it.
        sequence, up = level(game, 2, "easy", sequence,
                             up.onset + SAME_PASS)
        # Escape during the next announcement acts once it has ended.
        (third,), = game.hear(up.onset + SAME_PASS, ["thisislevel"], 10,
                              "level 3's announcement", timed=False)
        game.press("escape")
        game.hear(third.onset, announcement(3, *limit("easy", 3)) +
                  ["menuintro"], 20,
                  "Escape during level 3's announcement", timed=False)

        # A game lost: arrows, hard, only the last and the first replayed.
        choose(game, [], "play", "modemenu", "the main menu")
        choose(game, [], "arrows", "gametype", "the mode menu")
        choose(game, ["normal", "hard"], "hard", "playmode",
               "the difficulty menu")
        start = choose(game, ["playlast"], "playlast", "thisislevel",
                       "the replay-mode menu")
        announced(game, 1, "hard", start.onset - 1)
        (last, first), _ = start_level(game, limit("hard", 1)[1],
                                       "the lost level")
        after = game.press(first, "level key")
        (enter,), = game.hear(after, ["enter"], 3,
                              "the first item typed (%s)" % first)
        game.hear_out(enter, 3, "the first item typed")
        wrong = [k for k in ("up", "down", "left", "right") if k != last][0]
        after = game.press(wrong, "wrong key")
        what = "a wrong key (%s for %s)" % (wrong, last)
        groups = game.hear(after, ["wrong", "lose", "menuintro"], 10, what)
        check(game, not game.ear.sounds("countdown",
                                        groups[0][0].onset + RATE // 10),
              what + ": expected the countdown halted, it played on")
        lose = groups[1][0]
        check(game, lose.end is not None and
              (lose.end - lose.onset) / RATE > 0.8 * pack.lengths["lose"],
              what + ": expected lose heard to its end")

        exit_from_main_menu(game)
        return game.key_timings()
    finally:
        game.close()


def cut_short(game, first, expected, after, what):
    """Hears the announcement that began with `first` fall silent after the
    key sent at capture frame `after`, and stay silent for half a second;
    checks that it stopped before its end."""
    deadline = time.monotonic() + 5
    while True:
        game.ear.update()
        # Not the menu's enter, started in the same pass as `first`.
        heard = [o for o in game.ear.foreground(first.onset)
                 if o is first or o.onset > first.onset + SAME_PASS]
        ends = [o.end for o in heard]
        # The key may land in an item's trailing silence, after its tone.
        if None not in ends and game.ear.frames() > (
                max(ends + [after]) + 0.5 * RATE + WINDOW):
            break
        if time.monotonic() > deadline:
            game.fail("%s: expected the announcement cut short, heard %s"
                      % (what, describe([[o.name for o in g]
                                         for g in grouped(heard)])))
        game.alive(what)
        time.sleep(0.005)
    names = [o.name for o in heard]
    check(game, len(names) < len(expected) and
          names == expected[:len(names)],
          "%s: expected a part of %s, heard %s" % (
              what, ", ".join(expected), ", ".join(names)))
    # Cut mid-tone, the stop is heard (its edge may sit a little before the
    # buffer head); cut in a trailing silence, it is not.
    if max(ends) > after - EDGE_SLACK:
        game._time(what, max(ends))


def into_level_one(game):
    """From the opening into an easy first level of arrows: Space, the
    menus, and Return cutting the announcement short; returns start_level's
    items and begin."""
    opening(game)
    after = game.press("space")
    game.hear(after, ["menuintro"], 3, "Space in the opening")
    choose(game, [], "play", "modemenu", "the main menu")
    choose(game, [], "arrows", "gametype", "the mode menu")
    choose(game, [], "easy", "playmode", "the difficulty menu")
    first = choose(game, [], "playhole", "thisislevel",
                   "the replay-mode menu")
    after = game.press("return", "Return in an announcement")
    cut_short(game, first, announcement(1, *limit("easy", 1)), after,
              "Return during the announcement")
    return start_level(game, 2, "the level")


def close_in_level(args, pack, display):
    """Return cuts a level's announcement short and the next Return starts
    the level; a close request during the level ends the game with 0."""
    game = Game(args, pack, display, "close-in-level")
    try:
        _, begin = into_level_one(game)
        check(game, game.ear.sounds("countdown", begin.onset + RATE // 5),
              "the level: expected the countdown track under begin")
        closed_by_request(game, "in a level")
        return game.key_timings()
    finally:
        game.close()


def voice_game(args, pack, display):
    """A whole short game with a voice pack: the opening heard out, the
    menus, levels 1 and 2 of a random game on easy typed back by ear (their
    seconds said as whole numbers when the pack has them), level 3 lost on
    a wrong key, and exit."""
    game = Game(args, pack, display, "voice-game")
    try:
        intro = opening(game)
        end = game.wait_end(intro, 30, "the opening")
        game.hear(end - BUFFER, ["menuintro"], 5, "after the opening",
                  timed=False)
        first = to_a_random_easy_game(game)
        sequence, up = level(game, 1, "easy", [], first.onset - 1)
        sequence, up = level(game, 2, "easy", sequence,
                             up.onset + SAME_PASS)
        announced(game, 3, "easy", up.onset + SAME_PASS)
        new, _ = start_level(game, limit("easy", 3)[1], "level 3")
        check(game, new[:len(sequence)] == sequence,
              "level 3: expected the replay to begin with %s, heard %s"
              % (sequence, new))
        wrong = [k for k in ("up", "down") if k != new[0]][0]
        after = game.press(wrong, "wrong key")
        what = "a wrong key (%s for %s)" % (wrong, new[0])
        groups = game.hear(after, ["wrong", "lose", "menuintro"], 15, what)
        lose = groups[1][0]
        game.wait_end(lose, 10, what)
        check(game, (lose.end - lose.onset) / RATE >
              0.8 * pack.lengths["lose"], what + ": expected lose heard to "
              "its end")

        exit_from_main_menu(game)
        return game.key_timings()
    finally:
        game.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--run", required=True)
    parser.add_argument("--soundpack", required=True)
    parser.add_argument("--keep", help="keep the pack and captures here")
    parser.add_argument("--only", action="append", choices=[
        f.__name__ for f in SCENARIOS], help="run only this scenario")
    parser.add_argument("--voice", help="play a whole game with this "
                        "installed voice pack instead of the tones")
    parser.add_argument("--install", help="with --voice: the build folder "
                        "to install the game from")
    parser.add_argument("--cmake", default="cmake", help="the cmake that "
                        "installs it")
    parser.add_argument("--bindir", default="bin", help="where the launcher "
                        "installs, under the prefix")
    parser.add_argument("--server", dest="server_name", choices=sorted(sound_servers.SERVERS),
                        help="play through a sound server of our own, heard "
                        "at its sink's monitor, instead of SDL's disk driver")
    parser.add_argument("--audio-driver", help="with --server: the SDL audio "
                        "driver to ask for (by default SDL chooses)")
    parser.add_argument("--window-class", default="zindrel", help="the "
                        "window's class: Wine names it after the program")
    args = parser.parse_args()
    if bool(args.voice) != bool(args.install):
        parser.error("--voice and --install go together")
    scenarios = [voice_game] if args.voice else [
        f for f in SCENARIOS if not args.only or f.__name__ in args.only]
    args.run, args.soundpack = map(os.path.abspath, (args.run, args.soundpack))
    global RULES
    try:
        RULES = rules.ask(args.soundpack)
    except rules.RulesError as e:
        print("FAIL: %s" % e)
        return 1
    args.work = args.keep or tempfile.mkdtemp(prefix="zindrel-e2e-")
    os.makedirs(args.work, exist_ok=True)
    display = args.server = None
    started = time.monotonic()
    try:
        if args.server_name:
            try:
                args.server = sound_servers.start(args.server_name, Heard)
            except Heard as e:
                print("SKIP: %s" % e)
                return SKIPPED
        folder = os.path.join(args.work, "pack")
        if args.voice:
            # The launcher keeps its verdicts on packs in the player's
            # cache: here, the run's own.
            os.environ["XDG_CACHE_HOME"] = os.path.join(args.work, "cache")
            prefix = os.path.join(args.work, "prefix")
            subprocess.run([args.cmake, "--install", args.install,
                            "--prefix", prefix], check=True,
                           stdout=subprocess.DEVNULL)
            pack = SpeechPack(args.soundpack, folder, os.path.join(
                prefix, args.bindir, "zindrel"), args.voice)
        else:
            pack = Pack(args.run, args.soundpack, folder)
        display = Display()
        timings = []
        for scenario in scenarios:
            timings += scenario(args, pack, display)
    except Heard as e:
        print("FAIL: %s" % e)
        return 1
    finally:
        if display:
            display.stop()
        if args.server:
            args.server.close()
        if not args.keep:
            shutil.rmtree(args.work, ignore_errors=True)
    report(timings)
    print("e2e: %d scenarios passed in %.0f s" % (len(scenarios),
                                                  time.monotonic() - started))
    return 0


def report(timings):
    """Key-to-sound times by key kind: from xdotool's return (and from its
    start) to the writing of the first mixer buffer carrying the answer."""
    if not timings:
        return
    print("key-to-sound in ms, from xdotool's return (from its start); "
          "the capture comes in %.0f ms buffers:" % (1e3 * BUFFER / RATE))
    kinds = {}
    for _, kind, start, end in timings:
        kinds.setdefault(kind, []).append((start * 1e3, end * 1e3))
    for kind, times in kinds.items():
        starts, ends = np.array(times).T
        print("  %-26s %3d keys: median %6.1f (%6.1f), max %6.1f (%6.1f)" % (
            kind, len(times), np.median(ends), np.median(starts), ends.max(),
            starts.max()))


SCENARIOS = [close_in_menu, win_two_levels_then_lose, close_in_level]

if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
