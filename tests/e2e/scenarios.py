"""scenarios.py: what a player does with the game and hears it answer, as
the by-ear tests play it: the opening, the menus, levels typed back by ear,
a game lost, the close requests, and exit. Each scenario takes the by-ear
command line's arguments, a pack and a display, and gives the timings of
the keys it pressed (hearing.Hearing.key_timings).
"""
import time

from hearing import EDGE_SLACK, describe, grouped
from tone_ear import WINDOW
from window_game import Game


def check(game, cond, message):
    if not cond:
        game.fail(message)


def opening(game):
    """The window, and the opening introduction heard to its end."""
    name, size, wm_class = game.window_facts()
    caption, window = game.rules.facts["caption"], game.rules.facts["window"]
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
        game.answered("Space in the opening: the introduction stops", end)
        length = (end - intro.onset) / game.rate
        check(game, length < pack.lengths["intro"] - 0.1,
              "Space during the opening: expected the introduction cut "
              "short, it sounded %.2f s of %.2f s" % (
                  length, pack.lengths["intro"]))
        check(game, end >= after - game.buffer,
              "Space during the opening: the introduction ended before the "
              "key was sent")
        closed_by_request(game, "in the menu")
        return game.key_timings()
    finally:
        game.close()


def announcement(game, level, seconds, items):
    """What the game says before a level, for the game's pack."""
    return game.rules.announcement(level, seconds, items, game.pack.numbers)


def limit(game, difficulty, number):
    """Level `number`'s seconds at `difficulty`, and its items."""
    (lv,) = [lv for lv in game.rules.levels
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
    seconds, items = limit(game, difficulty, number)
    # The "enter" of the Return that started the game may sound in the pass
    # that starts the first announcement, depending on when the mixer ran.
    groups = game.hear(start, announcement(game, number, seconds, items), 20,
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
    new, _ = start_level(game, limit(game, difficulty, number)[1],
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
          (thanks.end - thanks.onset) / game.rate >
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
        (menu,), = game.hear(end - game.buffer, ["menuintro"], 3,
                             "after the opening", timed=False)
        check(game, game.ear.sounds("menumusic", menu.onset + game.rate // 10),
              "the main menu: expected menumusic under menuintro")
        first = to_a_random_easy_game(game)
        check(game, not game.ear.sounds("menumusic",
                                        first.onset + game.rate // 10),
              "the game: expected the menu music halted, it played on")
        sequence, up = level(game, 1, "easy", [], first.onset - 1)
        # An onset heard while its tone still rises can only move later:
        # what follows levelup is listened for a little after it.
        sequence, up = level(game, 2, "easy", sequence,
                             up.onset + game.same_pass)
        # Escape during the next announcement acts once it has ended.
        (third,), = game.hear(up.onset + game.same_pass, ["thisislevel"], 10,
                              "level 3's announcement", timed=False)
        game.press("escape")
        game.hear(third.onset, announcement(game, 3, *limit(game, "easy", 3)) +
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
        (last, first), _ = start_level(game, limit(game, "hard", 1)[1],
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
                                        groups[0][0].onset + game.rate // 10),
              what + ": expected the countdown halted, it played on")
        lose = groups[1][0]
        check(game, lose.end is not None and
              (lose.end - lose.onset) / game.rate > 0.8 * pack.lengths["lose"],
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
                 if o is first or o.onset > first.onset + game.same_pass]
        ends = [o.end for o in heard]
        # The key may land in an item's trailing silence, after its tone.
        if None not in ends and game.ear.frames() > (
                max(ends + [after]) + 0.5 * game.rate + WINDOW):
            break
        if time.monotonic() > deadline:
            game.fail("%s: expected the announcement cut short, heard %s"
                      % (what, describe([[o.name for o in g]
                                         for g in grouped(heard, game.audio)])))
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
        game.answered(what, max(ends))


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
    cut_short(game, first, announcement(game, 1, *limit(game, "easy", 1)), after,
              "Return during the announcement")
    return start_level(game, 2, "the level")


def close_in_level(args, pack, display):
    """Return cuts a level's announcement short and the next Return starts
    the level; a close request during the level ends the game with 0."""
    game = Game(args, pack, display, "close-in-level")
    try:
        _, begin = into_level_one(game)
        check(game, game.ear.sounds("countdown", begin.onset + game.rate // 5),
              "the level: expected the countdown track under begin")
        closed_by_request(game, "in a level")
        return game.key_timings()
    finally:
        game.close()


def two_won_third_lost(game):
    """From the main menu: levels 1 and 2 of a random game on easy typed
    back by ear, then level 3 lost on a wrong key. Gives what was heard
    after the wrong key (wrong, lose, menuintro) and what that key was."""
    first = to_a_random_easy_game(game)
    sequence, up = level(game, 1, "easy", [], first.onset - 1)
    sequence, up = level(game, 2, "easy", sequence, up.onset + game.same_pass)
    announced(game, 3, "easy", up.onset + game.same_pass)
    new, _ = start_level(game, limit(game, "easy", 3)[1], "level 3")
    check(game, new[:len(sequence)] == sequence,
          "level 3: expected the replay to begin with %s, heard %s"
          % (sequence, new))
    wrong = [k for k in ("up", "down") if k != new[0]][0]
    after = game.press(wrong, "wrong key")
    what = "a wrong key (%s for %s)" % (wrong, new[0])
    return game.hear(after, ["wrong", "lose", "menuintro"], 15, what), what


def voice_game(args, pack, display):
    """A whole short game with a voice pack: the opening heard out, the
    menus, levels 1 and 2 of a random game on easy typed back by ear (their
    seconds said as whole numbers when the pack has them), level 3 lost on
    a wrong key, and exit."""
    game = Game(args, pack, display, "voice-game")
    try:
        intro = opening(game)
        end = game.wait_end(intro, 30, "the opening")
        game.hear(end - game.buffer, ["menuintro"], 5, "after the opening",
                  timed=False)
        groups, what = two_won_third_lost(game)
        lose = groups[1][0]
        game.wait_end(lose, 10, what)
        check(game, (lose.end - lose.onset) / game.rate >
              0.8 * pack.lengths["lose"], what + ": expected lose heard to "
              "its end")

        exit_from_main_menu(game)
        return game.key_timings()
    finally:
        game.close()


SCENARIOS = [close_in_menu, win_two_levels_then_lose, close_in_level]
