"""make-sounds writes the recordings it makes and leaves every other file of
its output folder as it was, naming the recordings it did not make."""
import filecmp
import os
import shutil
import subprocess
import tempfile
import unittest

from zindrel_recipe import audio_tools, rules

RECIPE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOUNDPACK = os.environ.get("ZINDREL_SOUNDPACK", rules.DEFAULT_SOUNDPACK)
# The least a table words: the voices mixed into the music.
TABLE = "intro\tmix\tWelcome.\nwin\tmix\tYou win!\nlose\tmix\tGame over.\n"


class MakeSounds(unittest.TestCase):
    def test_keeps_what_it_does_not_make_and_names_it(self):
        if audio_tools.missing(["flite", "sox", "oggenc"]):
            self.skipTest("flite, sox or oggenc is not installed")
        with tempfile.TemporaryDirectory(prefix="zindrel-render-") as tmp:
            table = os.path.join(tmp, "words.tsv")
            with open(table, "w") as f:
                f.write(TABLE)
            out = os.path.join(tmp, "pack")
            sounds = os.path.join(out, "sounds")
            os.makedirs(sounds)
            own = {"mine.ogg": "a.ogg", "play.ogg": "exit.ogg", "notes.txt": "../readme.txt"}
            shipped = os.path.join(RECIPE, "..", "sounds")
            for name, source in own.items():
                shutil.copy(os.path.join(shipped, source), os.path.join(sounds, name))
            shutil.copy(os.path.join(shipped, "a.ogg"), os.path.join(sounds, "move.ogg"))
            r = subprocess.run([os.path.join(RECIPE, "make-sounds"), "--table", table,
                                "--voice-pack", "--soundpack", SOUNDPACK, out],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            self.assertEqual(r.returncode, 0, r.stdout)
            for name, source in own.items():
                self.assertTrue(filecmp.cmp(os.path.join(sounds, name),
                                            os.path.join(shipped, source), shallow=False), name)
            self.assertIn("left alone 2 recording(s) it does not make: mine.ogg, play.ogg",
                          r.stdout)
            # What it makes it writes over: the click is the recipe's again.
            self.assertTrue(filecmp.cmp(os.path.join(sounds, "move.ogg"),
                                        os.path.join(shipped, "move.ogg"), shallow=False))
            self.assertFalse(os.path.exists(os.path.join(out, "countdown.ogg")))


if __name__ == "__main__":
    unittest.main()
