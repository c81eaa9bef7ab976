"""Signal shaping shared by every recording: levels, fades, the peak limiter,
placing sounds in time, and the trim that lets speech start at once.

Samples are float arrays at RATE, mono (n,) or stereo (n, 2), in -1..1.
"""
import math

import numpy as np
from numpy.lib.stride_tricks import sliding_window_view

from zindrel_recipe.audio_tools import RATE
from zindrel_recipe.loudness import lufs

PEAK_CEILING_DB = -3.0     # peak ceiling before encoding (the encoder adds a little)


def lin(d):
    return 10.0 ** (d / 20.0)


def db(v):
    return 20 * math.log10(v) if v > 0 else -200.0


def rms(x):
    return float(np.sqrt(np.mean(np.square(x))))


def peak(x):
    return float(np.max(np.abs(x)))


def seconds(dur):
    return np.arange(int(round(dur * RATE))) / RATE


def fade(x, fade_in, fade_out):
    """Raised-cosine fades, lengths in seconds; works on mono or stereo."""
    x = x.copy()
    for length, rev in ((fade_in, False), (fade_out, True)):
        n = min(int(round(length * RATE)), len(x))
        if n <= 0:
            continue
        ramp = 0.5 - 0.5 * np.cos(np.pi * np.arange(n) / n)
        if x.ndim == 2:
            ramp = ramp[:, None]
        if rev:
            x[len(x) - n:] *= ramp[::-1]
        else:
            x[:n] *= ramp
    return x


def limit(x, ceiling):
    """Smooth peak limiter: a gain curve that never lets |x| exceed ceiling.

    The gain each sample needs is spread by a minimum over 4 ms either side
    and then smoothed, so the limiter dips ahead of a peak instead of
    clipping it."""
    a = np.abs(x) if x.ndim == 1 else np.max(np.abs(x), axis=1)
    need = np.minimum(1.0, ceiling / np.maximum(a, 1e-12))
    w = int(0.004 * RATE)
    g = sliding_window_view(np.pad(need, (w, w), constant_values=1.0), 2 * w + 1).min(axis=1)
    k = np.hanning(2 * w + 3)[1:-1]
    k /= k.sum()
    g = np.convolve(np.pad(g, (w, w), mode="edge"), k, mode="valid")
    return x * (g if x.ndim == 1 else g[:, None])


def loudness_level(x, target_lufs, ceiling_db=PEAK_CEILING_DB):
    """Scale to an integrated loudness, limiting peaks so they stay under the ceiling."""
    for _ in range(40):
        x = x * lin(target_lufs - lufs(x, RATE))
        if peak(x) <= lin(ceiling_db):
            return x
        x = limit(x, lin(ceiling_db - 0.3))
    raise RuntimeError("could not bring a recording to %.1f LUFS" % target_lufs)


def to_peak(x, peak_db):
    return x * (lin(peak_db) / peak(x))


def place(buf, x, at):
    """Add x into buf starting at time `at` (seconds), growing nothing."""
    i = int(round(at * RATE))
    n = min(len(x), len(buf) - i)
    buf[i:i + n] += x[:n]


def place_wrapped(buf, x, at):
    """Add x into the loop buffer at time `at`, wrapping past the end to the start."""
    i = int(round(at * RATE)) % len(buf)
    while len(x):
        n = min(len(x), len(buf) - i)
        buf[i:i + n] += x[:n]
        x = x[n:]
        i = 0


def trim(x, onset_db=-37.0, tail_db=-40.0, lead=0.0015, tail=0.03):
    """Cut the engine's silence so the voice is heard the moment it is played.

    x is already levelled.  The onset is the first sample at or above
    -37 dBFS (a faint breath before it is dropped); a 1.5 ms fade ends right
    there, so the onset itself is kept whole.  The end keeps 30 ms after the
    last sample within 40 dB of the peak, so word endings decay naturally."""
    onset = int(np.nonzero(np.abs(x) >= lin(onset_db))[0][0])
    end = np.nonzero(np.abs(x) > peak(x) * lin(tail_db))[0]
    a = max(0, onset - int(lead * RATE))
    b = min(len(x), end[-1] + int(tail * RATE))
    y = x[a:b].copy()
    n = onset - a
    if n:
        y[:n] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(n) / n)
    return fade(y, 0.0, 0.012)
