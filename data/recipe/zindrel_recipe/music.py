"""The game's music: the win and lose fanfares around their voices, the menu
loop, the opening over it, and the countdown track of a level."""
import numpy as np

from zindrel_recipe.audio_tools import RATE
from zindrel_recipe.dsp import (PEAK_CEILING_DB, fade, limit, lin, peak, place, place_wrapped,
                                rms, seconds, to_peak)
from zindrel_recipe.synth import bell, brass, env, note_hz, osc

MUSIC_RMS_DB = -29.0       # menu music, well under the speech
LOOP_SECONDS = 32.0
TICK_OFFSET = 0.25          # every tick falls a quarter second after its whole second


def make_win(v):
    notes = ((0.00, "G4", 0.14), (0.16, "G4", 0.14), (0.32, "G4", 0.14),
             (0.48, "C5", 0.48), (1.00, "E5", 0.25), (1.27, "G5", 1.1))
    chord_at, chord_len = 1.27, 1.4
    voice_at = 2.35
    buf = np.zeros(int((voice_at + len(v) / RATE + 0.3) * RATE))
    for at, name, dur in notes:
        place(buf, brass(note_hz(name), dur, 0.006 if dur > 0.5 else 0.0) * 0.5, at)
    for name in ("C4", "E4", "G4"):
        swell = fade(np.ones(int(round(chord_len * RATE))), 0.0, 0.6)
        place(buf, brass(note_hz(name), chord_len, 0.004) * swell * 0.25, chord_at)
    buf = to_peak(buf, -6.0)
    place(buf, v, voice_at)
    return fade(limit(buf, lin(PEAK_CEILING_DB)), 0.0, 0.05)


def make_lose(v):
    buf_len = 3.2 + len(v) / RATE + 0.3
    buf = np.zeros(int(buf_len * RATE))
    steps = (("G3", 0.0), ("F#3", 0.5), ("F3", 1.0))
    for name, at in steps:
        place(buf, brass(note_hz(name), 0.45), at)
    dur = 1.5
    t = seconds(dur)
    f = (note_hz("E3") * 2 ** (-(np.maximum(0, t - 0.4) / 1.1) * 0.6)
         * (1 + 0.012 * np.sin(2 * np.pi * 6 * t)))
    partials = [(k, 0.75 ** (k - 1)) for k in range(1, 11)]
    place(buf, osc(f, dur, partials) * env(dur, 0.025, None, 0.5), 1.5)
    buf = to_peak(buf, -7.0)
    place(buf, v, 3.2)
    return fade(limit(buf, lin(PEAK_CEILING_DB)), 0.0, 0.05)


def make_menumusic():
    """A calm stereo loop: pad chords, a soft bass and slow bells.

    Every note is added circularly, so whatever rings past the end of the
    loop continues at its start and the loop joins itself seamlessly."""
    n = int(LOOP_SECONDS * RATE)
    left = np.zeros(n)
    right = np.zeros(n)
    chords = (("A2", "A3", "C4", "E4"), ("F2", "F3", "A3", "C4"),
              ("C3", "G3", "C4", "E4"), ("G2", "G3", "B3", "D4"))
    bar = LOOP_SECONDS / len(chords)
    pad_partials = ((1, 1.0), (2, 0.22), (3, 0.06))
    for i, chord in enumerate(chords):
        at = i * bar
        dur = bar + 2.5
        e = fade(np.ones(int(round(dur * RATE))), 2.0, 2.5)
        bass = osc(note_hz(chord[0]), dur, ((1, 1.0), (2, 0.1))) * e * 0.5
        place_wrapped(left, bass, at)
        place_wrapped(right, bass, at)
        for j, name in enumerate(chord[1:]):
            f = note_hz(name)
            place_wrapped(left, osc(f * 1.0015, dur, pad_partials, j) * e * 0.22, at)
            place_wrapped(right, osc(f * 0.9985, dur, pad_partials, j + 1) * e * 0.22, at)
    # slow bells through the chord tones, one every second, panned side to side
    pattern = (2, 3, 1, 3, 2, 1, 3, 2)
    beats = int(LOOP_SECONDS)
    for b in range(beats):
        chord = chords[int(b // (beats / len(chords)))]
        name = chord[pattern[b % len(pattern)]]
        f = note_hz(name) * 2
        tone = bell(f, 2.2, 0.6) * (0.30 if b % 4 == 0 else 0.2)
        pan = 0.3 if b % 2 == 0 else 0.7
        place_wrapped(left, tone * np.sqrt(1 - pan), b + 0.0)
        place_wrapped(right, tone * np.sqrt(pan), b + 0.0)
    x = np.stack([left, right], axis=1)
    return x * (lin(MUSIC_RMS_DB) / rms(x))


def make_intro(music, v):
    """The opening: the menu music rising in, the welcome spoken over it."""
    voice_at = 1.5
    total = voice_at + len(v) / RATE + 3.0
    n = int(total * RATE)
    reps = n // len(music) + 1
    m = np.tile(music, (reps, 1))[:n] * lin(5.0)
    # duck the music by 7 dB under the voice, with smooth half-second ramps
    duck = np.ones(n)
    a = int((voice_at - 0.4) * RATE)
    b = int((voice_at + len(v) / RATE + 0.3) * RATE)
    r = int(0.5 * RATE)
    ramp = 0.5 - 0.5 * np.cos(np.pi * np.arange(r) / r)
    low = lin(-7.0)
    duck[a:b] = low
    duck[a - r:a] = 1 + (low - 1) * ramp
    duck[b:b + r] = low + (1 - low) * ramp
    m = fade(m * duck[:, None], 1.2, 2.5)
    vs = np.zeros(n)
    place(vs, v, voice_at)
    x = m + vs[:, None] * 0.95
    return limit(x, lin(PEAK_CEILING_DB))


def tick(freq, loud):
    dur = 0.035
    x = osc(freq, dur, ((1, 1.0), (2, 0.3))) * env(dur, 0.0008, 0.008, 0.004)
    return x * loud


def make_countdown(longest):
    """A tick every second and a chime every ten, rising through the track.

    `longest` is easy's first time limit, the longest of all.  The game
    starts the track (level - 1) x step seconds in, so a level's time runs
    out at its difficulty's first limit into it.  The game's first limits
    are all whole tens (the render refuses others), so the chimes, which fall on
    every whole ten seconds of the track, mark every ten seconds left on
    each difficulty; and nothing here marks one deadline that would be
    wrong on another.  Second n (n = 0..longest) is heard at n + 0.25 s; its
    pitch climbs an octave and a half over the track and its loudness
    rises, so later levels, with less time, sound more urgent.  Nothing
    sounds in the first 0.2 s after any whole second, so a start at any
    whole second begins in silence."""
    total = longest + 1.6
    buf = np.zeros(int(total * RATE))
    for s in range(longest + 1):
        p = s / longest
        f = 520 * 2 ** (1.5 * p)
        loud = lin(-16 + 9 * p)
        at = s + TICK_OFFSET
        if s % 10 == 0:
            chime = (bell(f * 0.75, 0.55, 0.15) + 0.7 * bell(f * 1.125, 0.55, 0.12)) * loud * 1.4
            place(buf, chime, at)
        else:
            place(buf, tick(f, loud), at)
    if peak(buf) > lin(PEAK_CEILING_DB):
        buf = to_peak(buf, PEAK_CEILING_DB)
    return buf
