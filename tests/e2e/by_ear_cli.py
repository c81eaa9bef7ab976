"""by_ear_cli.py: the command line the by-ear tests share, and the run
around their scenarios: the game's rules asked of the sound-pack tool, a
work folder, the sound server and the display started and stopped, and a
failure told in one line with the exit status ctest reads (1 a failure,
77 a skip: a sound server that cannot start at all)."""
import argparse
import os
import shutil
import sys
import tempfile

from capture import Heard
from window_game import Display
from zindrel_recipe import rules

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "harness"))
import sound_servers  # noqa: E402

SKIPPED = 77  # the exit status that tells ctest a test was skipped


def parser(doc, server_required=False):
    """The options every by-ear test takes; a test adds its own."""
    p = argparse.ArgumentParser(
        description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--run", required=True, help="the game program")
    p.add_argument("--soundpack", required=True, help="the sound-pack tool")
    p.add_argument("--keep", help="keep the pack and captures here")
    p.add_argument("--server", dest="server_name", required=server_required,
                   choices=sorted(sound_servers.SERVERS),
                   help="play through a sound server of our own, heard at "
                   "its sink's monitor, instead of SDL's disk driver")
    p.add_argument("--audio-driver", help="with --server: the SDL audio "
                   "driver to ask for (by default SDL chooses)")
    p.add_argument("--window-class", default="zindrel", help="the window's "
                   "class: Wine names it after the program")
    return p


def run(args, work_prefix, make_pack, play, failing=""):
    """Asks the rules (args.rules), makes the work folder (args.work),
    starts the sound server if one is named (args.server), makes the pack
    with make_pack(args) and a display, and gives play(args, pack,
    display)'s exit status; 1 on a failure, printed after `failing`, and
    SKIPPED when the server cannot start. Everything it started is stopped
    by its PID, and the folder removed unless --keep names it."""
    args.run, args.soundpack = map(os.path.abspath, (args.run, args.soundpack))
    try:
        args.rules = rules.ask(args.soundpack)
        args.audio = args.rules.audio
    except rules.RulesError as e:
        print("FAIL: %s" % e)
        return 1
    args.work = args.keep or tempfile.mkdtemp(prefix=work_prefix)
    os.makedirs(args.work, exist_ok=True)
    display = args.server = None
    try:
        if args.server_name:
            try:
                args.server = sound_servers.start(
                    args.server_name, Heard, rate=args.rules.audio.rate)
            except Heard as e:
                print("SKIP: %s" % e)
                return SKIPPED
        pack = make_pack(args)
        display = Display(Heard)
        return play(args, pack, display)
    except Heard as e:
        print("FAIL: %s%s" % (failing, e))
        return 1
    finally:
        if display:
            display.stop()
        if args.server:
            args.server.close()
        if not args.keep:
            shutil.rmtree(args.work, ignore_errors=True)
