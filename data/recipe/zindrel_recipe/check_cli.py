"""check-recordings: the command line, and the summary it closes with.

The modules that analyse recordings need numpy, so they are imported only
once numpy is known to load: without it the checks fail with one line and
the reproduce check is skipped."""
import argparse
import importlib
import os

from zindrel_recipe import rules

RECIPE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIP = 77


def summary(c):
    speech = c.speech_lufs
    countdown = c.game.facts["countdown"]
    lengths = {k: v for k, v in c.lengths.items() if k != countdown}
    parts = ["%d recordings" % len(lengths)]
    if lengths:
        longest = max(lengths, key=lengths.get)
        mean = sum(lengths.values()) / len(lengths)
        parts.append("mean %.2f s, longest %s %.2f s" % (mean, longest, lengths[longest]))
    if speech:
        parts.append("speech loudness %.2f to %.2f LUFS (%d files)"
                     % (min(speech.values()), max(speech.values()), len(speech)))
    sounds = os.path.join(c.data, "sounds")
    if os.path.isdir(sounds):
        size = sum(os.path.getsize(os.path.join(sounds, f)) for f in os.listdir(sounds))
        parts.append("sounds/ %.2f MB" % (size / 1e6))
    if countdown in c.lengths:
        parts.append("countdown %.1f s" % c.lengths[countdown])
    print("check-recordings: " + "; ".join(parts))
    best = None
    whole = {n for n in c.game.may_be_whole() if "%d.ogg" % n in c.lengths}
    for lv in c.game.levels:
        names = c.game.announcement(lv.number, lv.seconds, lv.items, whole)
        if all(n + ".ogg" in c.lengths for n in names):
            t = sum(c.lengths[n + ".ogg"] for n in names)
            if best is None or t > best[0]:
                best = (t, lv, names)
    if best:
        t, lv, names = best
        print("check-recordings: longest level announcement %.2f s (level %d, %d seconds: %s)"
              % (t, lv.number, lv.seconds, " ".join(names)))
    print("check-recordings: %s" % ("%d fault(s)" % len(c.faults) if c.faults else "all good"))


def main(argv):
    ap = argparse.ArgumentParser(prog="check-recordings",
                                 description="Check Zindrel's recordings.")
    ap.add_argument("--data", default=os.path.join(RECIPE, ".."),
                    help="data folder (default: %(default)s)")
    ap.add_argument("--soundpack", default=rules.DEFAULT_SOUNDPACK,
                    help="the built sound-pack tool, which tells the game's recordings and rules "
                         "(default: %(default)s)")
    ap.add_argument("--table", default=os.path.join(RECIPE, "speech.tsv"),
                    help="the wording table (default: %(default)s)")
    ap.add_argument("--voice-pack", action="store_true",
                    help="a pack for zindrel --voice: the countdown track may be left out")
    ap.add_argument("--reproduce", action="store_true",
                    help="regenerate everything with make-sounds in a temporary folder "
                    "and compare bytes")
    args = ap.parse_args(argv)
    data, table = os.path.abspath(args.data), os.path.abspath(args.table)
    try:
        importlib.import_module("numpy")  # whether it loads, before any check needs it
    except ImportError:
        if args.reproduce:
            print("check-recordings: reproduce check skipped: "
                  "numpy for /usr/bin/python3 not installed")
            return SKIP
        print("FAULT numpy: not installed for /usr/bin/python3 (apt-get install python3-numpy)")
        return 1
    try:
        game = rules.ask(args.soundpack)
    except OSError as e:
        print("FAULT soundpack: cannot learn the game's recordings: %s" % e)
        return 1
    if args.reproduce:
        from zindrel_recipe.reproduce import reproduce
        return reproduce(data, table, game, args.soundpack, args.voice_pack)
    try:
        from zindrel_recipe.audio_tools import RATE
        from zindrel_recipe.loudness import lufs
        lufs([0.0] * 10, RATE)
    except OSError as e:
        print("FAULT loudness: %s" % e)
        return 1
    from zindrel_recipe.checks import Checker
    c = Checker(data, game, table, args.soundpack, args.voice_pack)
    c.run()
    summary(c)
    return 1 if c.faults else 0
