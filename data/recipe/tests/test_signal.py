"""The recipe's signal code: the peak limiter's ceiling, fades, placing
sounds, the trim of speech, loudness, and the checks of loops and the
countdown track."""
import math
import unittest

import numpy as np

from zindrel_recipe import music, signal_checks
from zindrel_recipe.audio_tools import RATE
from zindrel_recipe.dsp import fade, lin, limit, loudness_level, peak, place_wrapped, trim
from zindrel_recipe.loudness import lufs


def sine(freq, seconds, amplitude=1.0):
    return amplitude * np.sin(2 * np.pi * freq * np.arange(int(seconds * RATE)) / RATE)


class Limiter(unittest.TestCase):
    def test_never_exceeds_its_ceiling_and_leaves_quiet_stretches_alone(self):
        burst = sine(440, 1.0, 0.3)
        burst[RATE // 2:RATE // 2 + 200] *= 6.0          # a peak of 1.8 in the middle
        clicks = np.zeros(RATE)
        clicks[::4410] = 1.5                             # single-sample spikes
        cases = [("mono burst", burst), ("stereo burst", np.stack([burst, -0.5 * burst], axis=1)),
                 ("clicks", clicks)]
        for title, x in cases:
            with self.subTest(title):
                y = limit(x, lin(-3.3))
                self.assertLessEqual(peak(y), lin(-3.3) * (1 + 1e-9))
                self.assertEqual(y.shape, x.shape)
        y = limit(burst, lin(-3.3))
        # 10 ms from the peak the gain is back to one: the limiter dips, it does not duck.
        np.testing.assert_allclose(y[:RATE // 2 - 441], burst[:RATE // 2 - 441], rtol=1e-9)


class Fades(unittest.TestCase):
    def test_raised_cosine_ends_at_silence_and_keeps_the_middle(self):
        x = np.ones(RATE)
        y = fade(x, 0.1, 0.2)
        self.assertEqual(y[0], 0.0)
        self.assertLess(y[-1], 1e-3)
        self.assertAlmostEqual(y[int(0.05 * RATE)], 0.5, places=3)   # half way up at half the fade
        self.assertTrue(np.all(y[int(0.1 * RATE):int(0.8 * RATE)] == 1.0))
        self.assertTrue(np.all(np.diff(y[:int(0.1 * RATE)]) >= 0))
        self.assertTrue(np.all(x == 1.0), "the input was changed")

    def test_a_fade_longer_than_the_sound_and_stereo(self):
        y = fade(np.ones((100, 2)), 1.0, 0.0)
        self.assertEqual(y.shape, (100, 2))
        self.assertEqual(y[0].tolist(), [0.0, 0.0])
        self.assertTrue(np.array_equal(y[:, 0], y[:, 1]))


class Placing(unittest.TestCase):
    def test_a_sound_past_the_loops_end_runs_on_at_its_start(self):
        buf = np.zeros(10)
        place_wrapped(buf, np.arange(1.0, 6.0), 8 / RATE)
        self.assertEqual(buf.tolist(), [3, 4, 5, 0, 0, 0, 0, 0, 1, 2])


class Trim(unittest.TestCase):
    def test_speech_starts_at_once_and_keeps_its_ending(self):
        word = sine(300, 0.4, 0.5) * np.hanning(int(0.4 * RATE)) ** 0.1
        x = np.concatenate([np.zeros(int(0.3 * RATE)), word, np.zeros(int(0.5 * RATE))])
        y = trim(x)
        onset = int(np.nonzero(np.abs(y) >= lin(-37.0))[0][0])
        self.assertLessEqual(onset, int(0.0015 * RATE) + 1)
        self.assertAlmostEqual(len(y) / RATE, 0.4 + 0.03, delta=0.01)
        self.assertLess(abs(y[-1]), 1e-3)


class Loudness(unittest.TestCase):
    def test_a_sine_measures_its_level_mono_as_dual_mono(self):
        for title, x in [("mono", sine(997, 2.0, 0.1)),
                         ("stereo", np.stack([sine(997, 2.0, 0.1)] * 2, axis=1)),
                         ("shorter than a gating block", sine(997, 0.2, 0.1))]:
            with self.subTest(title):
                self.assertAlmostEqual(lufs(x, RATE), -20.0, delta=0.15)
        self.assertEqual(lufs(np.zeros(RATE), RATE), -math.inf)

    def test_levelling_reaches_the_loudness_under_the_peak_ceiling(self):
        rng = np.random.default_rng(1)
        peaky = 0.05 * rng.standard_normal(RATE)
        peaky[::2205] = 0.9
        for title, x in [("noise", 0.01 * rng.standard_normal(RATE)),
                         ("noise with spikes", peaky)]:
            with self.subTest(title):
                y = loudness_level(x, -17.0)
                self.assertAlmostEqual(lufs(y, RATE), -17.0, delta=0.01)
                self.assertLessEqual(peak(y), lin(-3.0))


class LoopSeam(unittest.TestCase):
    def test_a_loop_of_whole_periods_passes_and_a_cut_one_fails(self):
        whole = np.stack([sine(100, 5.0, 0.3)] * 2, axis=1)    # 500 whole periods
        self.assertEqual(signal_checks.seam_faults(whole), [])
        cut = whole[:int(4.5037 * RATE)]
        faults = signal_checks.seam_faults(cut)
        self.assertTrue(faults and all("loop seam" in f for f in faults), faults)


class Countdown(unittest.TestCase):
    def test_the_recipes_track_passes_and_a_late_or_short_one_fails(self):
        track = music.make_countdown(40)[:, None]
        self.assertEqual(signal_checks.countdown_faults(track, 40), [])
        late = np.concatenate([np.zeros((int(0.75 * RATE), 1)), track])
        self.assertIn("begin in silence", " ".join(signal_checks.countdown_faults(late, 40)))
        self.assertIn("must last at least 41 s",
                      " ".join(signal_checks.countdown_faults(track[:30 * RATE], 40)))
        self.assertIn("no tick in second(s) 20", " ".join(signal_checks.countdown_faults(
            np.concatenate([track[:20 * RATE], np.zeros((22 * RATE, 1))]), 40)))


if __name__ == "__main__":
    unittest.main()
