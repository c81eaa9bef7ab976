"""Checks of a recording's signal that need more than its figures: the menu
music's loop seam and the countdown track's ticks.  Each takes decoded
samples of shape (n, channels) at RATE and gives the faults, as messages."""
import numpy as np

from zindrel_recipe.audio_tools import RATE
from zindrel_recipe.dsp import db

LEAD_SILENCE_DB = -40.0   # a sample at or above this counts as sound
# A floor for the seam's step and bend, -54 dBFS, which the encoder's own
# noise at the file's edges can reach.
SEAM_FLOOR = 0.002


def seam_faults(x):
    """Faults of a loop whose end must run on into its start."""
    faults = []
    if len(x) < 4 * RATE:
        return faults
    # The seam: the step from the last sample to the first, and the bend
    # (second difference) across it, against the loudest ones inside.
    step = np.abs(np.diff(x, axis=0))
    bend = np.abs(np.diff(x, n=2, axis=0))
    seam_step = np.abs(x[0] - x[-1])
    seam_bend = np.maximum(np.abs(x[-2] - 2 * x[-1] + x[0]), np.abs(x[-1] - 2 * x[0] + x[1]))
    # Twice the 99.9th percentile inside, and never under the floor.
    for c in range(x.shape[1]):
        s_in = np.percentile(step[:, c], 99.9)
        b_in = np.percentile(bend[:, c], 99.9)
        if seam_step[c] > max(2 * s_in, SEAM_FLOOR) or seam_bend[c] > max(2 * b_in, SEAM_FLOOR):
            faults.append("channel %d jumps at the loop seam (step %.4f, bend %.4f; "
                          "inside the loop 99.9%% stay under %.4f, %.4f)"
                          % (c + 1, seam_step[c], seam_bend[c], s_in, b_in))
    w = int(0.05 * RATE)
    end_db = db(float(np.sqrt(np.mean(np.square(x[-w:])))))
    start_db = db(float(np.sqrt(np.mean(np.square(x[:w])))))
    if abs(end_db - start_db) > 3.0:
        faults.append("level jumps at the loop seam: last 50 ms %.1f dB, first 50 ms %.1f dB"
                      % (end_db, start_db))
    return faults


def countdown_faults(x, longest):
    """Faults of a countdown track for levels of at most `longest` seconds:
    the game may start it at any whole second up to `longest`, and a tick
    must sound in every second until the last one, heard after it."""
    faults = []
    shortest = longest + 1.0
    dur = len(x) / RATE
    if dur < shortest:
        faults.append("lasts %.2f s, must last at least %.0f s" % (dur, shortest))
    a = np.max(np.abs(x), axis=1)
    quiet = 10 ** (LEAD_SILENCE_DB / 20)
    loud_starts, missing = [], []
    for n in range(int(dur)):
        head = a[n * RATE:int((n + 0.15) * RATE)]
        if len(head) and np.max(head) >= quiet:
            loud_starts.append(n)
        if n < int(shortest) - 1 and np.max(a[n * RATE:(n + 1) * RATE]) < quiet * 3:
            missing.append(n)
    if loud_starts:
        faults.append("a start at second(s) %s would not begin in silence (sound within 150 ms)"
                      % ", ".join(map(str, loud_starts[:10])))
    if missing:
        faults.append("no tick in second(s) %s" % ", ".join(map(str, missing[:10])))
    if dur >= longest:
        first = float(np.sqrt(np.mean(np.square(x[:10 * RATE]))))
        last = float(np.sqrt(np.mean(np.square(x[(longest - 10) * RATE:longest * RATE]))))
        if last < first * 2:
            faults.append("the last ten seconds (%.1f dB) are not clearly more urgent "
                          "than the first ten (%.1f dB)" % (db(last), db(first)))
    return faults
