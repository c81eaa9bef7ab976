"""Wording tables: bad headers and rows refused by name and line, good
headers turned into the engine's command and spoken, and every shipped
table read the same way by the recipe and by the sound-pack tool."""
import glob
import os
import subprocess
import tempfile
import unittest

from zindrel_recipe import rules
from zindrel_recipe.audio_tools import RATE
from zindrel_recipe.wording import TableError, read_table

RECIPE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOUNDPACK = os.environ.get("ZINDREL_SOUNDPACK", rules.DEFAULT_SOUNDPACK)
SHIPPED = [os.path.join(RECIPE, "speech.tsv")] + sorted(
    glob.glob(os.path.join(RECIPE, "..", "voices", "*", "speech.tsv")))
ROW = "play\tspeech\tPlay\n"

# (case, table text, words the refusal must hold)
REFUSED = [
    ("an unknown setting", "#: speed = 2\n" + ROW, ["line 1", "unknown setting 'speed'"]),
    ("a setting without '='", "#: engine flite\n" + ROW, ["line 1", "unknown setting"]),
    ("an unknown engine", "#: engine = say\n" + ROW, ["unknown engine 'say'"]),
    ("flite asked for Spanish", "#: language = es\n" + ROW, ["flite speaks English only"]),
    ("pitch for flite", "#: pitch = 40\n" + ROW, ["espeak-ng settings"]),
    ("a pitch that is no number", "#: engine = espeak-ng\n#: pitch = high\n" + ROW,
     ["pitch must be a whole number"]),
    ("a rate of zero", "#: rate = 0\n" + ROW, ["rate must be above 0"]),
    ("festival without a voice", "#: engine = festival\n" + ROW, ["festival needs a voice"]),
    ("a row of two columns", "play\tPlay\n", ["line 1", "three tab-separated columns"]),
    ("a row of five columns", "d\tspeech\tdee\tD\tmore\n",
     ["line 1", "three tab-separated columns"]),
    ("an empty fourth column", "d\tspeech\tdee\t\n", ["line 1", "three tab-separated columns"]),
    ("an unknown kind", "play\tsong\tPlay\n", ["unknown kind 'song'"]),
    ("a name worded twice", ROW + ROW, ["line 2", "play is worded twice"]),
]

# (case, header, the engine command it gives)
SPOKEN = [
    ("flite's rms voice", "#: voice = rms\n", ["flite", "-voice", "rms"]),
    ("flite slower", "#: voice = slt\n#: rate = 0.8\n",
     ["flite", "-voice", "slt", "--setf", "duration_stretch=1.25"]),
    ("espeak-ng in Spanish",
     "#: engine = espeak-ng\n#: language = es\n#: rate = 0.9\n#: pitch = 45\n",
     ["espeak-ng", "-v", "es", "-s", "158", "-p", "45"]),
    ("an espeak-ng variant",
     "#: engine = espeak-ng\n#: language = en-us\n#: voice = klatt4\n#: word-gap = 2\n",
     ["espeak-ng", "-v", "en-us+klatt4", "-s", "175", "-g", "2"]),
    ("a festival voice", "#: engine = festival\n#: voice = kal_diphone\n",
     ["text2wave", "-eval", "(voice_kal_diphone)"]),
]


class WordingTable(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="zindrel-wording-")
        self.addCleanup(self.tmp.cleanup)

    def table(self, text):
        path = os.path.join(self.tmp.name, "words.tsv")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def test_refuses_bad_headers_and_rows_naming_table_and_line(self):
        for title, text, words in REFUSED:
            with self.subTest(title):
                with self.assertRaises(TableError) as caught:
                    read_table(self.table(text))
                for w in ["words.tsv"] + words:
                    self.assertIn(w, str(caught.exception))

    def test_words_as_heard_come_from_the_fourth_column_where_there_is_one(self):
        table = read_table(self.table("# d is spelled for the voice\nd\tspeech\tdee\tD\n" + ROW))
        self.assertEqual(table.rows, [("d", "speech", "dee"), ("play", "speech", "Play")])
        self.assertEqual(table.heard(), {"d": "D", "play": "Play"})

    def test_a_good_header_gives_its_command_and_speaks(self):
        for title, header, command in SPOKEN:
            with self.subTest(title):
                voice = read_table(self.table(header + ROW)).voice()
                self.assertEqual(voice.command, command)
                if voice.missing_tools():
                    continue  # the command is all that can be shown without the engine
                x = voice.speak("play", self.tmp.name, "play")
                seconds = len(x) / RATE
                self.assertTrue(0.1 < seconds < 3.0, "spoke %.2f s" % seconds)
                self.assertGreater(float(abs(x).max()), 0.01)


class ShippedTables(unittest.TestCase):
    def test_the_tool_hears_every_row_as_the_recipe_does(self):
        for path in SHIPPED:
            with self.subTest(os.path.relpath(path, RECIPE)):
                out = subprocess.run([SOUNDPACK, "list", path], check=True,
                                     stdout=subprocess.PIPE).stdout
                rows = (line.split("\t") for line in out.decode("utf-8").splitlines()
                        if not line.startswith("#"))
                says = {row[0][:-len(".ogg")]: row[1] for row in rows}
                for name, heard in read_table(path).heard().items():
                    self.assertEqual(says.get(name), heard, name)


if __name__ == "__main__":
    unittest.main()
