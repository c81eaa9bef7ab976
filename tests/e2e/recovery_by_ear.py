#!/usr/bin/python3
"""recovery_by_ear.py: the game's sound comes back after its server restarts.

Plays the built game through a PulseAudio or a PipeWire of the test's own,
heard at the null sink's monitor, and kills the server as a crash would,
then starts it again 3 s later: once in the main menu, where the menu music
must be heard again and the next move answered, and once in a level, where
the countdown must be heard again from where the level has got to (it ends
when it would have ended without the outage) and the next key answered.
Sound must be back within 2 s of the server, and the game must have said
what happened in one line on standard error. Prints each recovery time;
exits 1 with one line when the game does not sound as expected, 77 when
the server cannot start at all.

    recovery_by_ear.py --run PATH --soundpack PATH --server NAME
                       [--audio-driver NAME] [--keep DIR]
"""
import os
import signal
import sys
import time

import by_ear_cli
from scenarios import check, closed_by_request, into_level_one, opening, step
from tone_ear import TonePack
from window_game import Game

OUTAGE = 3.0  # seconds the server stays away
BACK_WITHIN = 2.0  # seconds from the server's return to the game's sound
COUNTDOWN = 10  # seconds of the test's countdown track
ENDS_WITHIN = 0.5  # how near its due end the resumed countdown must end


class ShortCountdown(TonePack):
    COUNTDOWN = COUNTDOWN


def outage(game):
    """Kills the server, starts it again after OUTAGE and listens at the
    new monitor; gives when the server answered again."""
    game.server.kill()
    time.sleep(OUTAGE)
    game.server.start()
    back = time.monotonic()
    game.relisten(game.label + "-after")
    return back


def heard_again(game, name, back, what):
    """Waits for `name` in the capture after the outage and checks that it
    came within BACK_WITHIN of the server's return; gives its occurrence
    and the seconds it took."""
    deadline = back + BACK_WITHIN + 3
    while time.monotonic() < deadline:
        game.ear.update()
        found = [o for o in game.ear.heard if o.name == name]
        if found:
            heard = game.ear.written(int(found[0].onset))
            while heard is None and time.monotonic() < deadline:
                time.sleep(0.005)
                game.ear.update()
                heard = game.ear.written(int(found[0].onset))
            if heard is not None:
                took = heard - back
                check(game, took <= BACK_WITHIN, "%s: %s came back %.2f s after the server, "
                      "not within %.0f s" % (what, name, took, BACK_WITHIN))
                return found[0], took
        game.alive(what)
        time.sleep(0.01)
    game.fail("%s: expected %s heard again within %.0f s of the server's "
              "return, heard %s" % (what, name, BACK_WITHIN + 3,
                                    [o.name for o in game.ear.heard] or
                                    "nothing"))


def said_once(game, what):
    """The game's standard error: one line, about the sound output."""
    game.stderr.flush()
    game.stderr.seek(0)
    lines = [line for line in game.stderr.read().splitlines() if line.strip()]
    check(game, len(lines) == 1 and "sound" in lines[0],
          "%s: expected one line about the sound output on standard error, "
          "saw %r" % (what, lines))


def in_the_menu(args, pack, display):
    game = Game(args, pack, display, "menu")
    try:
        opening(game)
        after = game.press("space")
        game.hear(after, ["menuintro"], 3, "Space in the opening")
        back = outage(game)
        what = "the main menu after the server's restart"
        _, took = heard_again(game, "menumusic", back, what)
        step(game, "down", "helpfile", what)
        said_once(game, what)
        closed_by_request(game, "after the server's restart")
        return took
    finally:
        game.close()


def in_a_level(args, pack, display):
    game = Game(args, pack, display, "level")
    try:
        items, begin = into_level_one(game)
        countdown = [o for o in game.ear.heard if o.name == "countdown" and
                     o.onset > begin.onset - game.rate // 2]
        check(game, bool(countdown), "the level: expected the countdown "
              "track under begin")
        due = game.ear.written(int(countdown[0].onset)) + COUNTDOWN
        back = outage(game)
        what = "the level after the server's restart"
        resumed, took = heard_again(game, "countdown", back, what)
        game.wait_end(resumed, COUNTDOWN, what)
        ended = game.ear.written(int(resumed.end))
        check(game, ended is not None and abs(ended - due) <= ENDS_WITHIN,
              "%s: expected the countdown to end %.1f s after the level "
              "began, as without the outage; it ended %.1f s after" % (
                  what, COUNTDOWN, COUNTDOWN + (ended or due) - due))
        after = game.press(items[0], "level key")
        game.hear(after, ["enter"], 3, what + ": the first item typed")
        said_once(game, what)
        closed_by_request(game, "in a level after the server's restart")
        return took
    finally:
        game.close()


def main():
    args = by_ear_cli.parser(__doc__, server_required=True).parse_args()
    driver = args.audio_driver or "SDL's choice"

    def play(args, pack, display):
        for scenario in (in_the_menu, in_a_level):
            took = scenario(args, pack, display)
            print("%s, %s: sound back %.2f s after the server (%s)" % (
                args.server_name, driver, took, scenario.__name__))
        return 0
    return by_ear_cli.run(
        args, "zindrel-recovery-", lambda args: ShortCountdown(
            args.rules, args.run, args.soundpack,
            os.path.join(args.work, "pack")),
        play, failing="%s, %s: " % (args.server_name, driver))


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
