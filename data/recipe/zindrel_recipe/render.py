"""make-sounds: every recording of a pack, rendered from a wording table.

Speech comes from the table's voice, trimmed, faded, high-passed, resampled
and matched to the game's speech loudness; the effects, the music and the
countdown are synthesized.  Nothing is random, so two runs give
byte-identical files.  Files already in the output folder that the recipe
does not make are left as they are, and named; so are the ones it makes
that it finds there different from what it makes (a recording of the
player's own), unless it is told to replace them.
"""
import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

from zindrel_recipe import audio_tools, music, rules, synth
from zindrel_recipe.dsp import loudness_level, peak, trim
from zindrel_recipe.loudness import SPEECH_LUFS
from zindrel_recipe.wording import TableError, read_table

RECIPE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPEECH_QUALITY = "3"
MUSIC_QUALITY = "4"


class RenderError(RuntimeError):
    pass


def voice(speaker, words, tmp, tag):
    # Trimmed at the loudness it is played at, so that the onset the trim
    # keeps is the onset the checker finds.
    spoken = loudness_level(speaker.speak(words, tmp, tag), SPEECH_LUFS)
    return loudness_level(trim(spoken), SPEECH_LUFS)


class Writer:
    """Writes each file made into outdir; one already there that differs
    from it is kept, and named in `kept`, unless `replace`."""

    def __init__(self, outdir, tmp, replace=False):
        self.outdir = outdir
        self.tmp = tmp
        self.replace = replace
        self.written = []
        self.kept = []

    def ogg(self, rel, x, quality):
        if peak(x) > 0.99:
            raise RenderError("%s would clip (peak %.3f)" % (rel, peak(x)))
        # Made in a folder of its own under its own name, which the
        # encoding's serial number comes from.
        made = os.path.join(self.tmp, "made", rel)
        os.makedirs(os.path.dirname(made), exist_ok=True)
        audio_tools.encode_ogg(made, x, quality, self.tmp)
        target = os.path.join(self.outdir, rel)
        if (os.path.lexists(target) and not self.replace
                and not (os.path.isfile(target) and filecmp.cmp(made, target, shallow=False))):
            self.kept.append(rel)
            return
        shutil.move(made, target)
        self.written.append(rel)

    def sound(self, name, x, quality=SPEECH_QUALITY):
        self.ogg(os.path.join("sounds", name + ".ogg"), x, quality)


def countdown_seconds(game):
    """The countdown track's length: the longest first level's limit, which
    must be a whole ten for the chimes to mark every ten seconds left."""
    firsts = game.difficulties().values()
    if not firsts or any(s % 10 for s in firsts):
        raise RenderError("the countdown's chimes need first levels of whole tens of seconds, "
                          "the game gives %s" % ", ".join(map(str, firsts)))
    return max(firsts)


def render(table, game, outdir, voice_pack=False, replace=False):
    """Write every recording of `table` into outdir/sounds, and the countdown
    track unless `voice_pack`; a file there that differs from what it makes
    is kept unless `replace`.  -> the Writer, with the files written and
    kept, relative to outdir."""
    speaker = table.voice()
    missing = audio_tools.missing(speaker.tools() + ["oggenc"])
    if missing:
        raise RenderError("%s is not installed" % ", ".join(missing))
    if game.audio.rate != audio_tools.RATE:
        raise RenderError("the game mixes at %d Hz and its recordings must be made at that rate; "
                          "the recipe makes them at %d Hz (audio_tools.RATE)"
                          % (game.audio.rate, audio_tools.RATE))
    mixed = set(game.named("mixed"))
    if set(table.names("mix")) != mixed:
        raise RenderError("%s must word the voices of %s as kind 'mix'"
                          % (table.path, ", ".join(sorted(mixed))))
    unworded = [name for name in game.named("speech")
                if name in game.needed() and name not in table.names("speech")]
    if unworded:
        raise RenderError("%s has no row for %s, which the game needs: add a row "
                          "'NAME<tab>speech<tab>WORDS' for each (soundpack list says "
                          "what each is for)" % (table.path, ", ".join(unworded)))
    longest = countdown_seconds(game)
    os.makedirs(os.path.join(outdir, "sounds"), exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="zindrel-sounds-") as tmp:
        speaker.try_speaking(tmp)
        w = Writer(outdir, tmp, replace)
        voices = {}

        def one(row):
            name, kind, words = row
            x = voice(speaker, words, tmp, "v-" + name)
            if kind == "speech":
                w.sound(name, x)
            return name, kind, x

        with ThreadPoolExecutor(max_workers=min(8, len(os.sched_getaffinity(0)))) as pool:
            for name, kind, x in pool.map(one, table.rows):
                if kind == "mix":
                    voices[name] = x

        for name, make in synth.EFFECTS.items():
            w.sound(name, make())
        w.sound("win", music.make_win(voices["win"]))
        w.sound("lose", music.make_lose(voices["lose"]))
        loop = music.make_menumusic()
        w.sound("menumusic", loop, MUSIC_QUALITY)
        w.sound("intro", music.make_intro(loop, voices["intro"]), MUSIC_QUALITY)
        if not voice_pack:
            w.ogg(game.facts["countdown"], music.make_countdown(longest), SPEECH_QUALITY)
    return w


def others(outdir, made_here):
    """The recordings in outdir/sounds that the recipe does not make."""
    sounds = os.path.join(outdir, "sounds")
    made = {os.path.basename(rel) for rel in made_here}
    return sorted(f for f in os.listdir(sounds) if f.endswith(".ogg") and f not in made)


def main(argv):
    ap = argparse.ArgumentParser(prog="make-sounds",
                                 description="Make every recording of Zindrel.")
    ap.add_argument("--table", default=os.path.join(RECIPE, "speech.tsv"),
                    help="the wording table, whose header names the voice (default: %(default)s)")
    ap.add_argument("--voice-pack", action="store_true",
                    help="a pack for zindrel --voice: leave out the countdown track, "
                    "the default one plays")
    ap.add_argument("--soundpack", default=rules.DEFAULT_SOUNDPACK,
                    help="the built sound-pack tool, which tells the game's rules "
                    "(default: %(default)s)")
    ap.add_argument("--replace", action="store_true",
                    help="write over files in OUTDIR that differ from what it makes, "
                    "such as recordings of your own (by default they are kept)")
    ap.add_argument("outdir", nargs="?", default=os.path.join(RECIPE, ".."),
                    help="folder to write sounds/ and the countdown track into "
                    "(default: the data folder)")
    args = ap.parse_args(argv)
    outdir = os.path.abspath(args.outdir)
    try:
        w = render(read_table(args.table), rules.ask(args.soundpack), outdir,
                   args.voice_pack, args.replace)
    except (OSError, TableError, RenderError) as e:
        print("make-sounds: %s" % e, file=sys.stderr)
        return 1
    except subprocess.CalledProcessError as e:
        print("make-sounds: %s failed (exit status %d)" % (e.cmd[0], e.returncode),
              file=sys.stderr)
        return 1
    written = w.written
    sounds = [rel for rel in written if rel.startswith("sounds" + os.sep)]
    rest = [rel for rel in written if rel not in sounds]
    print("make-sounds: wrote %d recordings to %s%s"
          % (len(sounds), os.path.join(outdir, "sounds"), "".join(" and " + rel for rel in rest)))
    if w.kept:
        print("make-sounds: kept %d file(s) already there that differ from what it makes, "
              "such as recordings of your own: %s (--replace writes over them)"
              % (len(w.kept), ", ".join(sorted(os.path.basename(rel) for rel in w.kept))))
    kept = others(outdir, written + w.kept)
    if kept:
        print("make-sounds: left alone %d recording(s) it does not make: %s"
              % (len(kept), ", ".join(kept)))
    return 0
