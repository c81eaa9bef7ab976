"""The game's rules as the recipe reads them from the sound-pack tool: the
numbers and announcements a pack says, and rows it cannot read."""
import os
import unittest

from zindrel_recipe import rules

SOUNDPACK = os.environ.get("ZINDREL_SOUNDPACK", rules.DEFAULT_SOUNDPACK)


class GameRules(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.game = rules.ask(SOUNDPACK)

    def test_numbers_are_said_in_tens_and_units_unless_the_pack_has_the_whole_number(self):
        say = self.game.say
        cases = [(7, set(), ["7"]), (7, {7}, ["7"]), (20, {20}, ["20"]), (45, set(), ["40", "5"]),
                 (45, {45}, ["45"]), (45, {46}, ["40", "5"]), (100, set(), ["1", "hundred"]),
                 (100, {100}, ["100"])]
        for n, whole, parts in cases:
            with self.subTest(n=n, whole=whole):
                self.assertEqual(say(n, whole), parts)

    def test_an_announcement_says_each_of_its_numbers_in_the_packs_words(self):
        self.assertEqual(self.game.announcement(1, 100, 2),
                         ["thisislevel", "1", "youhave", "1", "hundred", "seconds",
                          "therewillbe", "2", "items", "inthissequence"])
        words = self.game.announcement(13, 24, 26, {24})
        self.assertEqual(words[1:5], ["13", "youhave", "24", "seconds"])
        self.assertEqual(words[6:8], ["20", "6"])

    def test_every_recording_a_rule_names_is_one_the_game_plays(self):
        named = (set(self.game.keys) | self.game.number_recordings()
                 | set(self.game.announcement(1, 2, 3)))
        self.assertEqual(named - set(self.game.recordings), set())
        first = self.game.difficulties()
        self.assertEqual(max(first.values()), first[next(iter(first))],
                         "the easiest difficulty is not first")
        self.assertEqual(set(first) - set(self.game.recordings), set())


class UnreadableRules(unittest.TestCase):
    def test_a_bad_row_names_its_line_and_a_list_without_recordings_is_refused(self):
        good = ("recording\tplay\tspeech\tneeded\t\t\t\nnumber\t1\t1\t\n"
                "announcement\tthisislevel {level}\n")
        # Kinds of row it does not know are passed over.
        rules.Rules(good + "newer\trow kind\n")
        for text, words in [(good + "level\teasy\tone\t100\t2\n", "line 4"),
                            ("number\t1\t1\t\n", "no recordings"),
                            ("recording\tplay\n", "line 1")]:
            with self.subTest(text=text):
                with self.assertRaises(rules.RulesError) as caught:
                    rules.Rules(text)
                self.assertIn(words, str(caught.exception))

    def test_a_missing_tool_says_to_build_the_game(self):
        with self.assertRaises(rules.RulesError) as caught:
            rules.ask("/nonexistent/soundpack")
        self.assertIn("build the game first", str(caught.exception))


if __name__ == "__main__":
    unittest.main()
