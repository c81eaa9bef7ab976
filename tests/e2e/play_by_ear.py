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

Its parts, one job a module: capture, tone_ear and speech_ear hear the
game's mix; hearing waits for what a player expects to hear; window_game
drives the game's window; scenarios are what the player does; by_ear_cli
is the command line and the run around them.

    play_by_ear.py --run PATH --soundpack PATH [--keep DIR] [--only NAME]
                   [--server pulseaudio|pipewire [--audio-driver NAME]]
                   [--window-class NAME]
    play_by_ear.py --run PATH --soundpack PATH --voice NAME --install BUILD
                   --cmake PATH --bindir DIR
"""
import os
import signal
import subprocess
import sys
import time

import by_ear_cli
import hearing
from scenarios import SCENARIOS, voice_game
from speech_ear import SpeechPack
from tone_ear import TonePack


def make_pack(args):
    folder = os.path.join(args.work, "pack")
    if not args.voice:
        return TonePack(args.rules, args.run, args.soundpack, folder)
    # The launcher keeps its verdicts on packs in the player's cache: here,
    # the run's own.
    os.environ["XDG_CACHE_HOME"] = os.path.join(args.work, "cache")
    prefix = os.path.join(args.work, "prefix")
    subprocess.run([args.cmake, "--install", args.install, "--prefix", prefix],
                   check=True, stdout=subprocess.DEVNULL)
    return SpeechPack(args.rules, args.soundpack, folder,
                      os.path.join(prefix, args.bindir, "zindrel"), args.voice)


def main():
    parser = by_ear_cli.parser(__doc__)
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
    args = parser.parse_args()
    if bool(args.voice) != bool(args.install):
        parser.error("--voice and --install go together")
    scenarios = [voice_game] if args.voice else [
        f for f in SCENARIOS if not args.only or f.__name__ in args.only]
    started = time.monotonic()

    def play(args, pack, display):
        timings = []
        for scenario in scenarios:
            timings += scenario(args, pack, display)
        hearing.report(timings, args.audio)
        print("e2e: %d scenarios passed in %.0f s" % (
            len(scenarios), time.monotonic() - started))
        return 0
    return by_ear_cli.run(args, "zindrel-e2e-", make_pack, play)


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
