"""check-intelligibility: how well an offline recognizer understands a pack,
judged against the pack's own wording table.

The key names and the number words are the game's (asked of the sound-pack
tool); what each is heard as is the table's: its fourth column where the
words are spelled for the voice ("dee" heard as "d"), else its words.  Every
other spoken recording is a sentence, scored by word error rate against the
words as heard.
"""
import argparse
import importlib
import os
import shutil
import tempfile
from concurrent.futures import ThreadPoolExecutor

from zindrel_recipe import rules
from zindrel_recipe.wording import TableError, read_table

RECIPE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIP = 77

# Pass marks: (set, decoder, condition) -> the least number recognized.  They
# sit a little under what the committed voice reaches, so that a pack that
# has lost clarity fails while a new Debian release of the recognizer, which
# moves a figure by one or two, does not.
MARKS = {
    ("keys", "grammar", "quiet"): 36, ("keys", "grammar", "music"): 27,
    ("keys", "grammar", "noise"): 34,
    ("keys", "open", "quiet"): 26,
    ("numbers", "grammar", "quiet"): 29, ("numbers", "grammar", "music"): 24,
    ("numbers", "grammar", "noise"): 25,
}
# The sentences' word error rate may not exceed these (per cent); under the
# music, the figure of the flat, low-heavy rendering the voice had before.
SENTENCE_WER_MAX = {"quiet": 17.0, "music": 27.5}


def word_sets(table, game):
    """-> ({"keys": {name: words heard}, "numbers": {...}}, {sentence name: words heard})."""
    from zindrel_recipe.hearing import normal_words
    heard = {name: " ".join(normal_words(words)) for name, words in table.heard().items()}
    speech = set(table.names("speech"))
    keys, numbers = set(game.keys), game.number_recordings()
    sets = {"keys": {n: heard.get(n) for n in keys}, "numbers": {n: heard.get(n) for n in numbers}}
    # Number words heard inside longer recordings, and the optional ones, are no sentences.
    not_sentences = keys | numbers | {r.name for r in game.recordings.values() if not r.needed}
    sentences = {n: heard[n] for n in speech - not_sentences}
    return sets, sentences


def unknown_words(sets, prons):
    """The (recording, word) pairs whose word the recognizer's dictionary lacks."""
    return sorted((name, w) for s in sets.values() for name, words in s.items()
                  for w in words.split() if w not in prons)


def hear_all(sounds, sets, sentences, prons, jobs, draws):
    """Every clip heard in every condition by every decoder.

    -> {(set, decoder, condition, draw): {name: words}}"""
    from zindrel_recipe import hearing
    wanted = sorted(set(sets["keys"]) | set(sets["numbers"]) | set(sentences) | {"menumusic"})
    with tempfile.TemporaryDirectory(prefix="zindrel-hear-") as tmp, \
            ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        def decode(n):
            return hearing.decode(os.path.join(sounds, n + ".ogg"), tmp, "d-" + n)
        audio = dict(zip(wanted, pool.map(decode, wanted)))
        music = audio.pop("menumusic")

        # Quiet is heard once; music and noise in several draws of their seeds.
        hearings = [(c, d) for c in hearing.CONDITIONS
                    for d in range(1 if c == "quiet" else draws)]

        def make(job):
            condition, draw, name = job
            hearing.write_heard(os.path.join(tmp, "%s%d" % (condition, draw), name + ".wav"),
                                hearing.in_condition(hearing.prepared(audio[name]),
                                                     condition, draw, name, music))

        for c, d in hearings:
            os.makedirs(os.path.join(tmp, "%s%d" % (c, d)))
        list(pool.map(make, [(c, d, n) for c, d in hearings for n in audio]))

        model = hearing.MODEL
        open_lm = ["-lm", os.path.join(model, "en-us.lm.bin"),
                   "-dict", os.path.join(model, "cmudict-en-us.dict")]
        setups = {s: hearing.grammar_files(tmp, s, sets[s].values(), prons) for s in sets}
        # The open model scores single words in quiet only: in noise it hears
        # words that no menu offers, which says nothing a grammar run does not.
        work = []
        for c, d in hearings:
            for s in sets:
                work.append(((s, "grammar", c, d), sorted(sets[s]), setups[s]))
                if c == "quiet":
                    work.append(((s, "open", c, d), sorted(sets[s]), open_lm))
            if c != "noise":
                work.append((("sentences", "open", c, d), sorted(sentences), open_lm))
        # Split every job in a few pieces so the long open-vocabulary runs spread over the workers.
        pieces = []
        for key, names, setup in work:
            k = max(1, min(4, len(names) // 12))
            pieces += [(key, names[i::k], setup, "%s-%s-%s-%d-%d" % (key + (i,)))
                       for i in range(k)]
        heard = {}

        def batch(p):
            return hearing.batch(os.path.join(tmp, "%s%d" % p[0][2:]), p[1], p[2], tmp, p[3])
        for (key, _, _, _), got in zip(pieces, pool.map(batch, pieces)):
            heard.setdefault(key, {}).update(got)
    return heard


def score(heard, sets, sentences, prons, draws):
    """Per set, decoder and condition: the mean over the draws (a count of
    words, or the word error rate in per cent), and every confusion with the
    number of draws it came up in."""
    from zindrel_recipe.hearing import normal_words, sounds_of, word_errors
    results, confusions = {}, {}
    for (s, decoder, c, _), got in sorted(heard.items()):
        n_draws = 1 if c == "quiet" else draws
        wrong = confusions.setdefault((s, decoder, c), {})
        if s == "sentences":
            errors = sum(word_errors(normal_words(sentences[n]), got.get(n, []), prons)
                         for n in sentences)
            total = sum(len(normal_words(sentences[n])) for n in sentences)
            rate = 100.0 * errors / total / n_draws
            results[(s, decoder, c)] = results.get((s, decoder, c), 0.0) + rate
            continue
        right = 0
        for name, expect in sorted(sets[s].items()):
            said = got.get(name, [])
            if sounds_of(expect.split(), prons) & sounds_of(said, prons):
                right += 1
            else:
                miss = "%s->%s" % (name, "_".join(said) or "nothing")
                wrong[miss] = wrong.get(miss, 0) + 1
        results[(s, decoder, c)] = results.get((s, decoder, c), 0.0) + right / n_draws
    return results, confusions


def report(results, confusions, sets, marks, held):
    """Print the table, the confusions and the closing line: -> the exit status."""
    from zindrel_recipe.hearing import CONDITIONS, count
    print("%-34s %8s %8s %8s" % ("", "quiet", "music", "noise"))
    for s, decoder, label in (("keys", "grammar", "key names, closed grammar"),
                              ("keys", "open", "key names, open vocabulary"),
                              ("numbers", "grammar", "number words, closed grammar"),
                              ("numbers", "open", "number words, open vocabulary")):
        cells = [count(results[(s, decoder, c)]) + "/%d" % len(sets[s])
                 if (s, decoder, c) in results else "-" for c in CONDITIONS]
        print("%-34s %8s %8s %8s" % (label, *cells))
    print("%-34s %8s %8s %8s" % ("sentences, word error rate",
                                 "%.1f%%" % results[("sentences", "open", "quiet")],
                                 "%.1f%%" % results[("sentences", "open", "music")], "-"))
    for key in sorted(confusions):
        if key[0] == "keys" and confusions[key]:
            print("confused (%s, %s, %s): %s" % (key + (" ".join(
                m + ("" if n == 1 else " x%d" % n) for m, n in sorted(confusions[key].items())),)))
    missed = ["%s %s %s %s < %d" % (key + (count(results[key]), mark))
              for key, mark in marks.items() if results[key] < mark]
    for c, most in SENTENCE_WER_MAX.items():
        if results[("sentences", "open", c)] > most:
            missed.append("sentences' word error rate %s %.1f%% > %.1f%%"
                          % (c, results[("sentences", "open", c)], most))
    k = [results[("keys", "grammar", c)] for c in CONDITIONS]
    n = [results[("numbers", "grammar", c)] for c in CONDITIONS]
    summary = ("key names %s/%s/%s of %d (quiet/music/noise), open %s of %d; "
               "numbers %s/%s/%s of %d; sentences WER %.1f%% quiet, %.1f%% music"
               % (*map(count, k), len(sets["keys"]),
                  count(results[("keys", "open", "quiet")]), len(sets["keys"]),
                  *map(count, n), len(sets["numbers"]),
                  results[("sentences", "open", "quiet")],
                  results[("sentences", "open", "music")]))
    if not held or not missed:
        print("check-intelligibility: %s; %s"
              % (summary, "every pass mark met" if held else "pass marks not held"))
        return 0
    for m in missed:
        print("FAULT intelligibility: %s" % m)
    print("check-intelligibility: %s; %d pass mark(s) missed" % (summary, len(missed)))
    return 1


def mark(text):
    """"keys.grammar.noise=41" -> (("keys", "grammar", "noise"), 41)."""
    key, eq, value = text.partition("=")
    parts = tuple(key.split("."))
    if not eq or parts not in MARKS or not value.isdigit():
        raise argparse.ArgumentTypeError("%r: expected SET.DECODER.CONDITION=N, one of %s"
                                         % (text, ", ".join(".".join(k) for k in MARKS)))
    return parts, int(value)


def main(argv):
    ap = argparse.ArgumentParser(prog="check-intelligibility",
                                 description="Score a pack of Zindrel's voice "
                                 "with an offline recognizer.")
    ap.add_argument("--data", default=os.path.join(RECIPE, ".."),
                    help="data folder (default: %(default)s)")
    ap.add_argument("--table", help="the pack's wording table (default: DIR/speech.tsv "
                    "if there is one, else speech.tsv beside this command)")
    ap.add_argument("--soundpack", default=rules.DEFAULT_SOUNDPACK,
                    help="the built sound-pack tool, which names the keys and numbers "
                    "(default: %(default)s)")
    ap.add_argument("--jobs", type=int, default=min(8, len(os.sched_getaffinity(0))),
                    help="decodes run at once")
    ap.add_argument("--draws", type=int, default=3,
                    help="how many seeds of the music and the noise each clip is heard in "
                    "(default: %(default)s)")
    ap.add_argument("--mark", type=mark, action="append", default=[],
                    help="hold a figure to another pass mark, as SET.DECODER.CONDITION=N "
                    "(keys.grammar.noise=41)")
    ap.add_argument("--no-marks", action="store_true",
                    help="print the figures; do not hold them to pass marks")
    args = ap.parse_args(argv)
    data = os.path.abspath(args.data)
    own = os.path.join(data, "speech.tsv")
    table_path = args.table or (own if os.path.isfile(own) else os.path.join(RECIPE, "speech.tsv"))
    missing = [t for t in ("pocketsphinx_batch", "sox") if not shutil.which(t)]
    try:
        importlib.import_module("numpy")  # whether it loads, before any check needs it
        from zindrel_recipe import hearing
    except ImportError:
        missing.append("numpy for /usr/bin/python3")
    else:
        if not os.path.isdir(os.path.join(hearing.MODEL, "en-us")):
            missing.append("pocketsphinx-en-us")
    if missing:
        print("check-intelligibility: skipped: %s not installed" % ", ".join(missing))
        return SKIP
    try:
        table = read_table(table_path)
        game = rules.ask(args.soundpack)
    except (OSError, TableError) as e:
        print("FAULT %s: %s" % (os.path.basename(table_path), e))
        return 1
    sets, sentences = word_sets(table, game)
    sounds = os.path.join(data, "sounds")
    unworded = sorted(n for s in sets.values() for n, words in s.items() if not words)
    needed = set(sets["keys"]) | set(sets["numbers"]) | set(sentences) | {"menumusic"}
    absent = [n for n in sorted(needed) if not os.path.isfile(os.path.join(sounds, n + ".ogg"))]
    prons = hearing.read_dictionary()
    unknown = [] if unworded else unknown_words(sets, prons)
    if unworded:
        print("FAULT %s: has no words for %s"
              % (os.path.basename(table_path), ", ".join(unworded)))
    if absent:
        print("FAULT sounds: missing %s" % ", ".join(n + ".ogg" for n in absent))
    if unknown:
        print("FAULT %s: the recognizer's dictionary lacks %s"
              % (os.path.basename(table_path),
                 ", ".join("%r (%s.ogg)" % (w, n) for n, w in unknown)))
    if unworded or absent or unknown:
        return 1
    heard = hear_all(sounds, sets, sentences, prons, args.jobs, args.draws)
    results, confusions = score(heard, sets, sentences, prons, args.draws)
    return report(results, confusions, sets, {**MARKS, **dict(args.mark)}, not args.no_marks)
