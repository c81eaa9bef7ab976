"""check-recordings catches the faults it is meant to catch.

Each case copies the committed data folder, breaks it in one way (with sox),
runs the checker on the copy, and expects the checker to fail with a fault
line for exactly the broken file(s); the intact copy must pass.  The cases
of the reproduce check need flite and oggenc too.  The cases run side by
side.  The sound-pack tool is ZINDREL_SOUNDPACK, or the build's.
"""
import os
import shutil
import subprocess
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor

from zindrel_recipe import audio_tools, rules

RECIPE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.abspath(os.path.join(RECIPE, ".."))
CHECK = os.path.join(RECIPE, "check-recordings")
SOUNDPACK = os.environ.get("ZINDREL_SOUNDPACK", rules.DEFAULT_SOUNDPACK)


def sox(folder, name, *effects, out_args=()):
    """Rewrite sounds/<name>.ogg (or countdown.ogg) through sox effects."""
    rel = name if name.endswith(".ogg") else os.path.join("sounds", name + ".ogg")
    path = os.path.join(folder, rel)
    tmp = path + ".new.ogg"
    audio_tools.sox(path, *out_args, tmp, *effects)
    os.replace(tmp, path)


def remove(folder, rel):
    os.remove(os.path.join(folder, rel))


def copy(folder, src, dst):
    shutil.copy(os.path.join(folder, src), os.path.join(folder, dst))


def write(folder, rel, data):
    with open(os.path.join(folder, rel), "wb") as f:
        f.write(data)


# (case, how to break the copy, files whose faults are expected,
#  words each fault line must hold)
CASES = [
    ("intact data passes", lambda d: None, [], []),
    ("a missing key name", lambda d: remove(d, "sounds/7.ogg"), ["7.ogg"], ["missing"]),
    ("stray files",
     lambda d: (copy(d, "sounds/a.ogg", "sounds/extra.ogg"), write(d, "sounds/notes.txt", b"x")),
     ["extra.ogg", "notes.txt"], ["unexpected"]),
    ("speech 6 dB too quiet", lambda d: sox(d, "play", "vol", "0.5"), ["play.ogg"], ["loudness"]),
    ("speech 1.5 dB too loud", lambda d: sox(d, "hundred", "vol", "1.19"),
     ["hundred.ogg"], ["loudness"]),
    ("an effect far over the speech", lambda d: sox(d, "boing", "gain", "5.5"),
     ["boing.ogg"], ["too far over"]),
    ("speech clipping", lambda d: sox(d, "b", "gain", "8"), ["b.ogg"], ["peak"]),
    ("50 ms of silence before a key name", lambda d: sox(d, "a", "pad", "0.05"),
     ["a.ogg"], ["leading silence"]),
    ("a late click", lambda d: sox(d, "move", "pad", "0.02"), ["move.ogg"], ["leading silence"]),
    ("stereo speech", lambda d: sox(d, "seconds", "channels", "2"), ["seconds.ogg"], ["mono"]),
    ("speech at 22.05 kHz", lambda d: sox(d, "exit", "rate", "22050"),
     ["exit.ogg"], ["sample rate"]),
    ("an undecodable file", lambda d: write(d, "sounds/c.ogg", b"OggS" + b"\0" * 200),
     ["c.ogg"], ["decoded"]),
    ("a long enter sound", lambda d: sox(d, "enter", "pad", "0", "0.1"), ["enter.ogg"], ["lasts"]),
    ("music cut off mid-loop", lambda d: sox(d, "menumusic", "trim", "0", "21.37"),
     ["menumusic.ogg"], ["loop seam"]),
    ("music as loud as speech", lambda d: sox(d, "menumusic", "gain", "10"), ["menumusic.ogg"],
     ["clearly under"]),
    ("mono music", lambda d: sox(d, "menumusic", "remix", "1"), ["menumusic.ogg"], ["stereo"]),
    ("music shorter than the game's loops", lambda d: sox(d, "menumusic", "trim", "0", "15"),
     ["menumusic.ogg"], ["at least 20.0 s"]),
    ("a short countdown", lambda d: sox(d, "countdown.ogg", "trim", "0", "95"),
     ["countdown.ogg"], ["lasts"]),
    ("ticks on the whole seconds", lambda d: sox(d, "countdown.ogg", "pad", "0.75"),
     ["countdown.ogg"], ["begin in silence"]),
    ("a silent stretch of countdown",
     lambda d: sox(d, "countdown.ogg", "trim", "0", "40", "pad", "0", "62"),
     ["countdown.ogg"], ["no tick"]),
    ("no countdown track", lambda d: remove(d, "countdown.ogg"), ["countdown.ogg"], ["missing"]),
]

# With --voice-pack: a pack for zindrel --voice may leave the countdown track
# to the default one, and is held to everything else.
VOICE_PACK_CASES = [
    ("voice pack: no countdown track passes", lambda d: remove(d, "countdown.ogg"), [], []),
    ("voice pack: still a missing key name",
     lambda d: (remove(d, "countdown.ogg"), remove(d, "sounds/7.ogg")),
     ["7.ogg"], ["missing"]),
]

REPRODUCE_CASES = [
    ("reproduce: committed data matches the recipe", lambda d: None, [], []),
    ("reproduce: changed, missing and stray files",
     lambda d: (copy(d, "sounds/exit.ogg", "sounds/play.ogg"), remove(d, "sounds/z.ogg"),
                copy(d, "sounds/a.ogg", "sounds/extra.ogg")),
     ["sounds/play.ogg", "sounds/z.ogg", "sounds/extra.ogg"], ["recipe"]),
]


def run_case(breaker, files, words, extra_args=()):
    """-> what is wrong with the checker's answer for the broken copy, as lines."""
    with tempfile.TemporaryDirectory(prefix="zindrel-checktest-") as tmp:
        d = os.path.join(tmp, "data")
        os.makedirs(os.path.join(d, "sounds"))
        for f in os.listdir(os.path.join(DATA, "sounds")):
            shutil.copy(os.path.join(DATA, "sounds", f), os.path.join(d, "sounds", f))
        shutil.copy(os.path.join(DATA, "countdown.ogg"), d)
        breaker(d)
        r = subprocess.run([CHECK, "--data", d, "--soundpack", SOUNDPACK, *extra_args],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    out = r.stdout.decode(errors="replace")
    faults = [line for line in out.splitlines() if line.startswith("FAULT")]
    problems = []
    if files and r.returncode != 1:
        problems.append("exit %d, expected 1" % r.returncode)
    if not files and (r.returncode != 0 or faults):
        problems.append("exit %d with %d fault(s), expected a clean pass"
                        % (r.returncode, len(faults)))
    for f in files:
        mine = [line for line in faults if line.startswith("FAULT %s:" % f)]
        if not mine:
            problems.append("no fault reported for %s" % f)
        for w in words:
            if mine and not any(w in line for line in mine):
                problems.append("the fault for %s does not mention %r" % (f, w))
    for line in faults:
        if not any(line.startswith("FAULT %s:" % f) for f in files):
            problems.append("unexpected fault: %s" % line)
    if problems:
        problems.append("checker output:\n" + out)
    return problems


class CheckRecordingsCatchesFaults(unittest.TestCase):
    def run_all(self, cases):
        with ThreadPoolExecutor(max_workers=min(8, len(os.sched_getaffinity(0)))) as pool:
            outcomes = list(pool.map(lambda c: run_case(*c[0][1:], extra_args=c[1]), cases))
        for ((title, *_), _), problems in zip(cases, outcomes):
            with self.subTest(title):
                self.assertEqual(problems, [], "\n".join(problems))

    def setUp(self):
        if audio_tools.missing(["sox"]):
            self.skipTest("sox is not installed")

    def test_each_broken_file_is_named_and_nothing_else(self):
        self.run_all([(case, ()) for case in CASES]
                     + [(case, ("--voice-pack",)) for case in VOICE_PACK_CASES])

    def test_reproduce_names_changed_missing_and_stray_files(self):
        if audio_tools.missing(["flite", "oggenc"]):
            self.skipTest("flite or oggenc is not installed")
        self.run_all([(case, ("--reproduce",)) for case in REPRODUCE_CASES])


if __name__ == "__main__":
    unittest.main()
