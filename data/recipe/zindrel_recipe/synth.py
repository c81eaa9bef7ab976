"""The game's effects, synthesized: the menu's click, boing and enter, the
wrong key's buzz and the level's fanfare, and the instruments they and the
music are made of."""
import numpy as np

from zindrel_recipe.audio_tools import RATE
from zindrel_recipe.dsp import fade, place, seconds, to_peak


def osc(freq, dur, partials=((1, 1.0),), phase_seed=0):
    """Sum of harmonic partials; freq may be a number or an array (a glide)."""
    n = int(round(dur * RATE))
    f = np.broadcast_to(np.asarray(freq, dtype=np.float64), (n,))
    ph = 2 * np.pi * np.cumsum(f) / RATE
    out = np.zeros(n)
    for k, amp in partials:
        mask = f * k < RATE * 0.45          # keep every partial under Nyquist
        out += amp * np.sin(k * ph + phase_seed * k) * mask
    return out


def env(dur, attack, decay=None, release=0.01):
    """Attack ramp, optional exponential decay (time constant), release ramp."""
    t = seconds(dur)
    e = np.minimum(1.0, t / max(attack, 1e-6))
    if decay:
        e *= np.exp(-t / decay)
    r = int(round(release * RATE))
    if r:
        e[-r:] *= np.linspace(1.0, 0.0, r)
    return e


def note_hz(name):
    """"A4" -> 440.0; sharps as "F#3", flats as "Bb2"."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)


def bell(freq, dur, decay):
    return (osc(freq, dur, ((1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.05)))
            * env(dur, 0.002, decay, 0.02))


def brass(freq, dur, vibrato=0.0):
    t = seconds(dur)
    f = freq * (1 + vibrato * np.sin(2 * np.pi * 5.5 * t) * np.minimum(1.0, t / 0.3))
    partials = [(k, 0.8 ** (k - 1)) for k in range(1, 11)]
    return osc(f, dur, partials) * env(dur, 0.025, None, 0.06)


def make_move():
    t = seconds(0.03)
    x = 0.6 * np.sin(2 * np.pi * 1700 * t) * np.exp(-t / 0.0035)
    x += 0.4 * np.sin(2 * np.pi * 850 * t) * np.exp(-t / 0.006)
    return to_peak(fade(x, 0.0005, 0.005), -16.0)


def make_boing():
    dur = 0.42
    t = seconds(dur)
    f = ((120 + 330 * np.exp(-t / 0.045))
         * (1 + 0.07 * np.sin(2 * np.pi * 13 * t) * np.exp(-t / 0.25)))
    x = osc(f, dur, ((1, 1.0), (2, 0.25), (3, 0.08))) * env(dur, 0.002, 0.13, 0.02)
    return to_peak(x, -8.0)


def make_enter():
    buf = np.zeros(int(0.11 * RATE))
    for at, name, dur in ((0.0, "B5", 0.055), (0.045, "E6", 0.065)):
        n = osc(note_hz(name), dur, ((1, 1.0), (2, 0.15))) * env(dur, 0.001, 0.025, 0.008)
        place(buf, n, at)
    return to_peak(fade(buf, 0.0005, 0.006), -8.0)


def make_wrong():
    dur = 0.5
    saw = [(k, 1.0 / k) for k in range(1, 40)]
    x = osc(98.0, dur, saw) + osc(104.0, dur, saw)
    x *= env(dur, 0.004, None, 0.07)
    return to_peak(x, -9.0)


def make_levelup():
    buf = np.zeros(int(1.0 * RATE))
    for i, name in enumerate(("C5", "E5", "G5", "C6", "E6")):
        place(buf, bell(note_hz(name), 0.6, 0.18) * (0.7 + 0.075 * i), 0.09 * i)
    t = seconds(0.5)
    sweep = osc(400 * 4 ** (t / 0.5), 0.5) * env(0.5, 0.02, None, 0.1) * 0.25
    place(buf, sweep, 0.0)
    return to_peak(fade(buf, 0.0, 0.05), -5.0)


EFFECTS = {"move": make_move, "boing": make_boing, "enter": make_enter, "wrong": make_wrong,
           "levelup": make_levelup}
