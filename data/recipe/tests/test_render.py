"""make-sounds writes the recordings it makes and leaves every other file of
its output folder as it was: the ones it does not make, and, unless told to
replace them, the ones it finds there different from what it makes.  A
table it cannot render from is refused in one line."""
import filecmp
import os
import shutil
import subprocess
import tempfile
import unittest

from zindrel_recipe import audio_tools, rules

RECIPE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOUNDPACK = os.environ.get("ZINDREL_SOUNDPACK", rules.DEFAULT_SOUNDPACK)
SHIPPED = os.path.join(RECIPE, "..", "sounds")


def make_sounds(table, out, *flags):
    return subprocess.run([os.path.join(RECIPE, "make-sounds"), "--table", table,
                           "--voice-pack", "--soundpack", SOUNDPACK, *flags, out],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def same(a, b):
    return filecmp.cmp(a, b, shallow=False)


class MakeSounds(unittest.TestCase):
    def setUp(self):
        if audio_tools.missing(["flite", "sox", "oggenc"]):
            self.skipTest("flite, sox or oggenc is not installed")
        self.tmp = tempfile.mkdtemp(prefix="zindrel-render-")
        self.addCleanup(shutil.rmtree, self.tmp)
        with open(os.path.join(RECIPE, "speech.tsv"), encoding="utf-8") as f:
            self.table = f.read()

    def table_file(self, text):
        path = os.path.join(self.tmp, "words.tsv")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def test_keeps_a_players_files_unless_told_to_replace_them(self):
        table = self.table_file(self.table)
        out = os.path.join(self.tmp, "pack")
        sounds = os.path.join(out, "sounds")
        os.makedirs(sounds)
        # A recording of the player's own under a name the recipe makes, one
        # under a name it does not, a note, and one file just as it makes it.
        own = {"mine.ogg": "a.ogg", "play.ogg": "exit.ogg", "move.ogg": "a.ogg",
               "notes.txt": "../readme.txt", "exit.ogg": "exit.ogg"}
        for name, source in own.items():
            shutil.copy(os.path.join(SHIPPED, source), os.path.join(sounds, name))
        r = make_sounds(table, out)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        for name, source in own.items():
            self.assertTrue(same(os.path.join(sounds, name), os.path.join(SHIPPED, source)),
                            name)
        self.assertIn("kept 2 file(s) already there that differ from what it makes, such as "
                      "recordings of your own: move.ogg, play.ogg (--replace writes over them)",
                      r.stdout)
        self.assertIn("left alone 1 recording(s) it does not make: mine.ogg", r.stdout)
        self.assertTrue(same(os.path.join(sounds, "enter.ogg"),
                             os.path.join(SHIPPED, "enter.ogg")))
        self.assertFalse(os.path.exists(os.path.join(out, "countdown.ogg")))

        # Told to, it writes over them: the click is the recipe's again.
        r = make_sounds(table, out, "--replace")
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertTrue(same(os.path.join(sounds, "move.ogg"), os.path.join(SHIPPED, "move.ogg")))
        self.assertFalse(same(os.path.join(sounds, "play.ogg"), os.path.join(SHIPPED, "exit.ogg")))
        self.assertTrue(same(os.path.join(sounds, "mine.ogg"), os.path.join(SHIPPED, "a.ogg")))
        self.assertNotIn("kept", r.stdout)

    def test_refuses_a_table_it_cannot_render_in_one_line(self):
        cases = [
            ("a needed row missing",
             "".join(line for line in self.table.splitlines(True)
                     if not line.startswith("play\t")),
             "words.tsv has no row for play, which the game needs"),
            ("a row with spaces for tabs",
             self.table.replace("exit\tspeech\tExit", "exit  speech  Exit"),
             "its columns are separated by spaces, not tabs"),
        ]
        if not audio_tools.missing(["espeak-ng"]):
            cases.append(("a language the engine lacks",
                          self.table.replace("#: engine = flite", "#: engine = espeak-ng")
                          .replace("#: language = en", "#: language = deutsch")
                          .replace("#: voice = rms\n", ""),
                          "words.tsv: espeak-ng cannot speak with language 'deutsch' (it says: "))
        for what, text, said in cases:
            with self.subTest(what):
                out = os.path.join(self.tmp, "refused")
                r = make_sounds(self.table_file(text), out)
                self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
                self.assertEqual(len(r.stderr.splitlines()), 1, r.stderr)
                self.assertIn(said, r.stderr)
                self.assertEqual(os.listdir(os.path.join(out, "sounds"))
                                 if os.path.isdir(os.path.join(out, "sounds")) else [], [])


if __name__ == "__main__":
    unittest.main()
