#!/usr/bin/python3
"""play_in_browser.py: plays the game's web page in a headless chromium, by
ear.

Serves a copy of the page's folder on localhost with Python's static web
server, opens it in a chromium of the test's own whose sound goes to a
PulseAudio of the test's own, hears the null sink's monitor with the by-ear
player of tests/e2e (its pack of distinct tones in place of the game's
recordings, and its ear) and answers with keys sent through the DevTools
protocol, which the page gets as a player's own. First, the browser's own
sound: a page looping a quiet tone through Web Audio (bench/floor.html) is
heard at the monitor once a key has started it, so that a fault of the
browser's set-up is told apart from one of the game.

Prints one line saying what was expected and what was heard or seen when
the page does not answer as a player would find it, and exits 1.

    play_in_browser.py --soundpack PATH [--site DIR|ZIP --run PATH]
                       [--only NAME] [--keep DIR]
    (--run: the desktop game, whose line for a damaged sounds.dat the
    page's must hold)
    (without --site, only the browser's own sound is checked)
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zipfile
import zlib

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
sys.path[:0] = [os.path.join(TOP, "tests", "e2e"),
                os.path.join(TOP, "tests", "harness"),
                os.path.join(TOP, "data", "recipe")]
from capture import Heard, decode, mono  # noqa: E402
from hearing import Hearing, describe  # noqa: E402
from scenarios import (check, exit_from_main_menu, step,  # noqa: E402
                       two_won_third_lost)
from tone_ear import TonePack  # noqa: E402
from window_game import KINDS  # noqa: E402
from zindrel_recipe import rules  # noqa: E402
import chromium  # noqa: E402
import sound_servers  # noqa: E402
from static_site import Site  # noqa: E402

FLOOR = os.path.join(TOP, "bench", "floor.html")
FLOOR_HZ = 441
LIVE = "document.querySelector('[aria-live]')"
PAGE_FACTS = """(() => {
  const e = document.activeElement, live = %s;
  return {title: document.title, role: e && e.getAttribute('role'),
          name: e && (e.getAttribute('aria-label') || ''),
          live: live && live.textContent};
})()""" % LIVE


class Run:
    """What every visit shares: the sound server, the page's folder served,
    the browser and a folder for the captures."""

    def __init__(self, work, audio):
        self.work, self.audio = work, audio
        self.server = self.site = self.browser = None
        try:
            self.server = sound_servers.start("pulseaudio", Heard, audio.rate)
            self.env = dict(self.server.env, PULSE_RUNTIME_PATH=os.path.join(
                self.server.runtime, "pulse"))
            self.browser = chromium.Browser(self.env, Heard)
        except BaseException:
            self.close()
            raise

    def serve(self, folder):
        if self.site:
            self.site.stop()
        self.site = Site(folder, Heard)
        return self.site.url

    def close(self):
        for part in (self.browser, self.site):
            if part:
                part.stop()
        if self.server:
            self.server.close()


def floor_heard(run, folder):
    """The browser's own sound: the floor page's tone at the monitor, once a
    key has started it."""
    os.makedirs(folder, exist_ok=True)
    shutil.copy(FLOOR, os.path.join(folder, "floor.html"))
    url = run.serve(folder)
    capture = os.path.join(run.work, "floor.raw")
    recorder = run.server.record(capture)
    page = run.browser.open(url + "floor.html")
    try:
        role = page.evaluate("document.activeElement.getAttribute('role')")
        if role != "application":
            raise Heard("the floor page: expected its application focused, "
                        "found %r" % role)
        time.sleep(0.5)
        page.press("space")
        deadline = time.monotonic() + 5
        while page.evaluate("document.title") != "floor running":
            if time.monotonic() > deadline:
                raise Heard("the floor page: a key did not start its sound "
                            "(title %r)" % page.evaluate("document.title"))
            time.sleep(0.05)
        time.sleep(1.5)
    finally:
        run.browser.send("Target.closeTarget", targetId=page.target)
        recorder.terminate()
        recorder.wait()
    rate = run.audio.rate
    with open(capture, "rb") as f:
        pcm = mono(f.read(), run.audio)
    last = pcm[-rate // 2:]
    if len(last) < rate // 2:
        raise Heard("the floor page: the monitor recorded %.2f s, expected "
                    "2 s" % (len(pcm) / rate))
    spectrum = np.abs(np.fft.rfft(last * np.hanning(len(last))))
    hz = (np.argmax(spectrum[1:]) + 1) * rate / len(last)
    loud = np.sqrt(np.mean(last ** 2)) * np.sqrt(2)
    if abs(hz - FLOOR_HZ) > 4 or not 0.005 < loud < 0.02:
        raise Heard("the floor page: expected a %d Hz tone at 0.01 at the "
                    "monitor, heard %.0f Hz at %.4f" % (FLOOR_HZ, hz, loud))
    print("browser: %s plays Web Audio to the monitor" % run.browser.version)


class WebGame(Hearing):
    """One visit of the page in a tab of the browser, heard at the
    monitor; keys go in as the page's own key events."""

    def __init__(self, args, pack, run, label, query=""):
        self.args, self.rules, self.run = args, args.rules, run
        super().__init__(pack, run.work, label, run.server)
        self.looked, self.over = 0.0, False  # over: the page says it ended
        self.page = None
        try:
            self.page = run.browser.open(run.site.url + "index.html" + query,
                                         watch_requests=True)
        except BaseException:
            self.close()
            raise

    def facts(self):
        return self.page.evaluate(PAGE_FACTS)

    def said(self):
        """The live region's text, stripped."""
        return (self.page.evaluate(LIVE + ".textContent") or "").strip()

    def ended(self):
        return not self.run.browser.alive()

    def alive(self, what):
        if self.ended():
            self.fail("the browser ended while %s: %s" % (
                what, self.run.browser.said()))
        if not self.over and time.monotonic() - self.looked > 0.25:
            self.looked = time.monotonic()
            said = self.said()
            if said:
                self.fail("the page said %r while %s" % (said, what))

    def press(self, key, kind=None):
        self.alive("%s was to be pressed" % key)
        start = time.monotonic()
        self.page.press(key)
        return self.pressed(kind or KINDS.get(key, key), start,
                            time.monotonic())

    def ends(self, within, what):
        """The page's end of a game: the line that says it ended; 0 once
        it is there, as the desktop game's exit status."""
        self.over = True
        said = self.until(what, self.said, within)
        if not said:
            self.fail("%s: expected the page to say the game ended, it said "
                      "nothing within %.0f s" % (what, within))
        return 0

    def close(self):
        if self.page:
            self.run.browser.send("Target.closeTarget",
                                  targetId=self.page.target)
        self.stop_listening()

    def music_level(self, start):
        """The menu music's loudness in the 0.4 s from capture frame
        `start`: the median magnitude of its tone's bin."""
        r = self.pack.names.index("menumusic")
        first = int(start // self.pack.hop)
        count = int(0.4 * self.rate // self.pack.hop)
        deadline = time.monotonic() + 5
        while len(self.ear.mags) < first + count:
            if time.monotonic() > deadline:
                self.fail("the capture stalled")
            time.sleep(0.02)
            self.ear.update()
        return float(np.median(self.ear.mags[first:first + count, r]))

    def until(self, what, test, within):
        """Waits for test() to give something true; gives it."""
        deadline = time.monotonic() + within
        while True:
            got = test()
            if got or time.monotonic() > deadline:
                return got
            time.sleep(0.05)


def page_opening(game):
    """The page as a player finds it, a first key that only starts the
    sound (a Space, which would cut the opening short), and the opening
    heard whole; gives its end."""
    facts = game.facts()
    check(game, facts["role"] == "application" and facts["name"],
          "expected a focused application with a name, found role %r "
          "named %r" % (facts["role"], facts["name"]))
    check(game, facts["live"] is not None and not facts["live"].strip(),
          "expected an empty live region, found %r" % facts["live"])
    time.sleep(0.5)
    game.press("space")
    (intro,), = game.hear(0, ["intro"], 10, "the first key", timed=False)
    caption, title = game.rules.facts["caption"], game.facts()["title"]
    check(game, title == caption,
          "expected the page's title %r, saw %r" % (caption, title))
    end = game.wait_end(intro, 5, "the opening")
    heard = (end - intro.onset) / game.rate
    check(game, heard > 0.8 * game.pack.lengths["intro"],
          "the first key: expected the opening heard whole, it stopped after "
          "%.2f s: the key reached the game" % heard)
    return end


def music_keys(game, after):
    """d and u in the main menu: the music a step quieter, then back."""
    def level_after(key):
        at = game.press(key)
        time.sleep(0.8)
        return game.music_level(at + 0.3 * game.rate)
    before = game.music_level(after)
    down = level_after("d")
    up = level_after("u")
    check(game, 0.7 < down / before < 0.9 and 0.9 < up / before < 1.1,
          "d then u in the main menu: expected the music at 0.8 of its level "
          "then back at 1, heard %.2f then %.2f" % (down / before,
                                                    up / before))


def page_visit(args, pack, run):
    """The opening, the music keys, two levels of a random game won and the
    third lost, the help item opening a tab, and the exit item: the page
    says the game ended and a key starts it again."""
    game = WebGame(args, pack, run, "visit")
    try:
        end = page_opening(game)
        (menu,), = game.hear(end - game.buffer, ["menuintro"], 3,
                             "after the opening", timed=False)
        check(game, game.ear.sounds("menumusic", menu.onset + game.rate // 10),
              "the main menu: expected menumusic under menuintro")
        game.hear_out(menu, 3, "the main menu")
        music_keys(game, game.ear.frames())

        groups, what = two_won_third_lost(game)
        game.hear_out(groups[-1][0], 3, what)

        help_tab(game)
        game_ended(game)
        own_files_only(game)
    finally:
        game.close()


def help_tab(game):
    """The help item opens the help, the pack's readme, in a tab of its
    own (a page of the site that shows it), and the menu comes back."""
    browser = game.run.browser

    def new_tab(e):
        if e.get("method") not in ("Target.targetCreated",
                                   "Target.targetInfoChanged"):
            return False
        info = e["params"]["targetInfo"]
        return (info["type"] == "page" and info["targetId"] !=
                game.page.target and info["url"].startswith(game.run.site.url))
    step(game, "down", "helpfile", "the main menu")
    after = game.press("return")
    opened = browser.event(new_tab, 5)
    check(game, opened, "the help item: expected a new tab of the page's "
          "site, none opened")
    target = opened["params"]["targetInfo"]["targetId"]
    session = browser.send("Target.attachToTarget", targetId=target,
                           flatten=True)["sessionId"]
    help_page = chromium.Page(browser, target, session)
    with open(os.path.join(game.run.site_folder, "readme.txt")) as f:
        wanted = f.read().strip()
    seen = []  # what the tab shows, look by look: it may be loading first

    def shows_help():
        seen.append(help_page.evaluate(
            "document.body && document.body.innerText.trim()"))
        return seen[-1] == wanted
    game.until("the help", shows_help, 5)
    shown = seen[-1]
    browser.send("Target.closeTarget", targetId=target)
    check(game, shown == wanted, "the help tab: expected %r, it showed %r"
          % (wanted, shown))
    # The page's tab takes a moment to open: "enter" sounds a little before
    # menuintro cuts it short, and the cut splashes into the bin of the
    # intro's tone, between the two; an intro heard whole would be the game
    # started over.
    (menu,), = game.hear(after, ["menuintro"], 5, "the help item: Return",
                         skip=("enter", "intro"))
    game.hear_out(menu, 3, "the help item")
    splash = 0.1 * game.rate
    whole = [o for o in game.ear.foreground(after) if o.name == "intro" and
             (o.end is None or o.end - o.onset > splash)]
    check(game, not whole, "the help item: the game started over")


def own_files_only(game):
    """Nothing but the page's own files was asked for: no font, script or
    counter of anyone else's."""
    site = game.run.site.url
    asked = game.run.browser.requested
    others = [u for u in asked if not u.startswith((site, "data:", "blob:"))]
    check(game, asked and not others, "expected only the page's own files "
          "asked for, it asked for %s" % (others or "nothing"))


def game_ended(game):
    """The exit item, as the by-ear player takes it, then the page saying
    that the game ended, and a key starting it again."""
    exit_from_main_menu(game)
    said = game.said()
    print("  the page at the end: %r" % said)
    after = game.press("a")
    game.hear(after, ["intro"], 10, "a key once the game ended",
              timed=False)
    game.over = False
    check(game, not game.said(), "a key once the game ended: the game "
          "started again, the page still says %r" % game.said())


def damaged_archive(args, pack, run):
    """A sounds.dat cut in half: one line in the live region naming it,
    and the page still answers keys."""
    path = os.path.join(run.site_folder, "sounds.dat")
    with open(path, "rb") as f:
        whole = f.read()
    with open(path, "wb") as f:
        f.write(whole[:len(whole) // 2])
    game = WebGame(args, pack, run, "damaged")
    try:
        time.sleep(0.5)
        game.press("space")
        said = game.until("the error", game.said, 10)
        desktop = desktop_says(args.run, run.site_folder)
        check(game, said and desktop in said and "\n" not in said,
              "a damaged sounds.dat: expected one line saying %r, as the "
              "desktop game does, the page said %r" % (desktop, said))
        print("  the page on a damaged sounds.dat: %r" % said)
        # Each key tries again, and the page says the line again.
        for key in ("down", "return", "space"):
            game.page.press(key)
            time.sleep(0.3)
        time.sleep(0.5)
        game.ear.update()
        check(game, game.said() == said and
              game.facts()["role"] == "application",
              "a damaged sounds.dat: after three keys the page said %r"
              % game.said())
        check(game, not game.ear.foreground(0),
              "a damaged sounds.dat: expected silence, heard %s"
              % describe([[o.name] for o in game.ear.foreground(0)]))
    finally:
        game.close()
        with open(path, "wb") as f:
            f.write(whole)


def desktop_says(program, folder):
    """What the desktop game says when it ends on an error, started in
    `folder`, less its name before the first colon."""
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    ended = subprocess.run([program], cwd=folder, env=env, timeout=30,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, text=True)
    lines = ended.stderr.strip().splitlines()
    if ended.returncode == 0 or not lines:
        raise Heard("%s in %s: expected it to end on an error, it ended with "
                    "%d" % (program, folder, ended.returncode))
    return lines[-1].split(": ", 1)[-1]


def voices(args, pack, run):
    """?voice=es plays the Spanish pack: the opening is its own intro;
    ?voice=NAME of no pack says so in the live region."""
    game = WebGame(args, pack, run, "unknown-voice", "?voice=nosuch")
    try:
        time.sleep(0.5)
        game.page.press("space")
        said = game.until("the answer", game.said, 10)
        check(game, said and "nosuch" in said,
              "?voice=nosuch: expected a line naming it, the page said %r"
              % said)
        print("  the page on ?voice=nosuch: %r" % said)
    finally:
        game.close()
    spanish = os.path.join(run.site_folder, "voices", "es", "sounds.dat")
    with zipfile.ZipFile(spanish) as z:
        spanish_intro = z.read("intro.dat")
    game = WebGame(args, pack, run, "voice-es", "?voice=es")
    try:
        time.sleep(0.5)
        game.page.press("space")
        time.sleep(3)
        game.ear.update()
        # The default voice is the test's tones: only the Spanish pack
        # sounds like its own intro.
        check(game, speech_matches(game, spanish_intro),
              "?voice=es: expected the Spanish pack's intro, it was not heard")
        check(game, not game.said(), "?voice=es: the page said %r"
              % game.said())
    finally:
        game.close()


def speech_matches(game, compressed):
    """Whether the first 2 s of a recording (a zlib stream of Ogg Vorbis,
    as the archive holds it) are in the capture, at any offset."""
    mono = game.ear.mono
    with tempfile.NamedTemporaryFile(suffix=".ogg") as f:
        f.write(zlib.decompress(compressed))
        f.flush()
        ref = decode(f.name, game.audio)[:2 * game.rate]
    if len(mono) < len(ref):
        return False
    n = 1 << int(np.ceil(np.log2(len(mono) + len(ref))))
    corr = np.fft.irfft(np.fft.rfft(mono, n) *
                        np.conj(np.fft.rfft(ref, n)), n)[:len(mono) - len(ref)]
    lag = int(np.argmax(corr))
    seg = mono[lag:lag + len(ref)]
    ncc = corr[lag] / (np.sqrt((seg ** 2).sum() * (ref ** 2).sum()) + 1e-12)
    return ncc > 0.6


def page_folder(site, work):
    """A copy of the page's folder in `work`: of the folder given, or of
    the one folder a zip of it holds, as a player unpacks it."""
    folder = os.path.join(work, "site")
    if not site.endswith(".zip"):
        shutil.copytree(site, folder)
        return folder
    unpacked = os.path.join(work, "unpacked")
    with zipfile.ZipFile(site) as z:
        z.extractall(unpacked)
    found = os.listdir(unpacked)
    if len(found) != 1 or not os.path.isdir(os.path.join(unpacked, found[0])):
        raise Heard("%s: expected one folder in it, found %s" % (site, found))
    os.rename(os.path.join(unpacked, found[0]), folder)
    return folder


SCENARIOS = [page_visit, damaged_archive, voices]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--soundpack", required=True)
    parser.add_argument("--run", help="the desktop game, for what it says of "
                        "a damaged sounds.dat")
    parser.add_argument("--site", help="the page's folder, as built, or "
                        "its zip")
    parser.add_argument("--keep", help="keep the captures here")
    parser.add_argument("--only", action="append", choices=[
        f.__name__ for f in SCENARIOS], help="run only this scenario")
    args = parser.parse_args()
    args.soundpack = os.path.abspath(args.soundpack)
    if args.site and not args.run:
        parser.error("--site needs --run")
    args.run = args.run and os.path.abspath(args.run)
    try:
        args.rules = rules.ask(args.soundpack)
    except rules.RulesError as e:
        print("FAIL: %s" % e)
        return 1
    work = args.keep or tempfile.mkdtemp(prefix="zindrel-web-")
    os.makedirs(work, exist_ok=True)
    started = time.monotonic()
    run = None
    scenarios = [f for f in SCENARIOS if not args.only or
                 f.__name__ in args.only] if args.site else []
    try:
        run = Run(work, args.rules.audio)
        floor_heard(run, os.path.join(work, "floor"))
        if scenarios:
            # The page's own folder, with the test's tones for its sounds.
            pack = TonePack(args.rules, None, args.soundpack,
                            os.path.join(work, "pack"))
            run.site_folder = page_folder(args.site, work)
            for name in ("sounds.dat", "countdown.ogg", "readme.txt"):
                shutil.copy(os.path.join(pack.folder, name), run.site_folder)
            run.serve(run.site_folder)
            wasm = [n for n in os.listdir(run.site_folder)
                    if n.endswith(".wasm")]
            for name in wasm:
                kind = run.site.content_type(name)
                if kind != "application/wasm":
                    raise Heard("%s is served as %s" % (name, kind))
        for scenario in scenarios:
            scenario(args, pack, run)
    except Heard as e:
        print("FAIL: %s" % e)
        return 1
    finally:
        if run:
            run.close()
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    # No key-to-sound lines: the player's ear files an answer at the head of
    # the desktop mixer's buffer, which Web Audio does not keep; the heard
    # latency is bench/latency --only heard --site's.
    print("web: the browser's sound and %d scenarios passed in %.0f s" % (
        len(scenarios), time.monotonic() - started))
    return 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
