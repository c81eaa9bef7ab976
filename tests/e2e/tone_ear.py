"""tone_ear.py: a pack of distinct tones, one a recording, and the ear that
hears them in the game's mix.

Every recording of the pack is a sine on the centre of an analysis bin of
its own, so the ear knows each by the strongest bin of the capture's
spectrum, from its onset to its end, whatever else sounds with it.
"""
import concurrent.futures
import os
import shutil
import subprocess
import wave

import numpy as np

from capture import Capture, Heard, Occurrence, decode

WINDOW = 2048  # analysis window, in frames: 46 ms at the game's rate
HOP = 0.01  # seconds between analysis frames


def tone(bin_, seconds, amplitude, rate, gap=0.08, fade=0.005):
    """A sine on an analysis bin's centre, faded in and out, then silence:
    the silence keeps two plays of one recording apart in the capture."""
    n = int(seconds * rate)
    t = np.arange(n)
    x = amplitude * np.sin(2 * np.pi * bin_ * t / WINDOW)
    f = int(fade * rate)
    ramp = 0.5 - 0.5 * np.cos(np.pi * np.arange(f) / f)
    x[:f] *= ramp
    x[n - f:] *= ramp[::-1]
    return np.concatenate([x, np.zeros(int(gap * rate))])


def write_ogg(path, x, audio):
    wav = path[:-4] + ".wav"
    pcm = (np.clip(x, -1, 1) * 32767).astype("<i2")
    with wave.open(wav, "wb") as w:
        w.setnchannels(audio.channels)
        w.setsampwidth(audio.sample_bytes)
        w.setframerate(audio.rate)
        w.writeframes(np.repeat(pcm, audio.channels).tobytes())
    subprocess.run(["sox", wav, path], check=True)
    os.remove(wav)


def spectra(mono, hop, bins=None):
    """Magnitudes of Hann-windowed frames, `hop` apart: (frames, bins)."""
    if len(mono) < WINDOW:
        return np.zeros((0, WINDOW // 2 + 1 if bins is None else len(bins)))
    frames = np.lib.stride_tricks.sliding_window_view(mono, WINDOW)[::hop]
    spec = np.abs(np.fft.rfft(frames * np.hanning(WINDOW), axis=1))
    return spec if bins is None else spec[:, bins]


def needed_recordings(soundpack):
    """The recordings the game needs, as the sound-pack tool lists them."""
    names = subprocess.run([soundpack, "list", "--names"], check=True,
                           stdout=subprocess.PIPE, text=True).stdout.split()
    if not names:
        raise Heard("soundpack list named no recordings")
    return names


class TonePack:
    """The game's data folder: one tone per recording, and what the tones
    look like once decoded, which is what the ear listens for. `command`
    starts the game in it; `audio` is the game's audio format."""

    LENGTHS = {"intro": 0.6, "thanks": 0.5, "levelup": 0.3, "wrong": 0.3,
               "lose": 0.4}
    numbers = frozenset()  # no whole-number recordings: tens and units
    COUNTDOWN = 30  # seconds of the countdown track

    def __init__(self, rules, run, soundpack, folder):
        self.folder, self.audio = folder, rules.audio
        self.command = [run]
        self.hop = int(HOP * self.audio.rate)
        rate = self.audio.rate
        sounds = os.path.join(folder, "sounds")
        os.makedirs(sounds)
        names = needed_recordings(soundpack)
        paths, signals = {}, {}
        for i, name in enumerate(names):
            # Bins three apart, well clear of the low drones below them.
            if name == "menumusic":
                signals[name] = tone(6, 44032 / rate, 0.25, rate, gap=0,
                                     fade=0)
            else:
                signals[name] = tone(16 + 3 * i, self.LENGTHS.get(name, 0.15),
                                     0.2, rate)
            paths[name] = os.path.join(sounds, name + ".ogg")
        countdown = os.path.join(folder, "countdown.ogg")
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            done = [pool.submit(write_ogg, paths[n], signals[n], self.audio)
                    for n in names]
            done.append(pool.submit(write_ogg, countdown, tone(
                10, self.COUNTDOWN, 0.08, rate, gap=0), self.audio))
            for d in done:
                d.result()
            decoded = dict(zip(names, pool.map(
                lambda n: decode(paths[n], self.audio), names)))
            decoded["countdown"] = decode(countdown, self.audio)
        subprocess.run([soundpack, "pack", sounds,
                        os.path.join(folder, "sounds.dat")],
                       check=True, stdout=subprocess.DEVNULL)
        checked = subprocess.run(
            [soundpack, "check", os.path.join(folder, "sounds.dat")],
            stdout=subprocess.PIPE, text=True, env=dict(
                os.environ, SDL_AUDIODRIVER="dummy"))
        if checked.returncode != 0:
            raise Heard("soundpack check refused the test pack: "
                        + checked.stdout.strip().splitlines()[-1])
        shutil.rmtree(sounds)
        with open(os.path.join(folder, "readme.txt"), "w") as f:
            f.write("Zindrel: a test pack of tones.\n")

        # Each recording is known by the strongest bin of its decoded tone,
        # how loud that bin gets, and how long it stays audible; `whole` is
        # its length with the silence after the tone, for which the mixer
        # still counts the channel as playing.
        self.names, self.bins, self.refs, self.lengths = [], [], [], {}
        self.whole = {}
        for name, mono in decoded.items():
            self.whole[name] = len(mono) / rate
            spec = spectra(mono, self.hop)
            bin_ = int(np.argmax(spec[:, 2:].sum(axis=0))) + 2
            ref = float(spec[:, bin_].max())
            self.names.append(name)
            self.bins.append(bin_)
            self.refs.append(ref)
            self.lengths[name] = ((spec[:, bin_] >= 0.5 * ref).sum()
                                  * self.hop / rate)
        order = sorted(self.bins)
        if len(set(order)) != len(order) or min(np.diff(order)) < 2:
            raise Heard("the decoded test tones share analysis bins")

    def ear(self, path):
        return ToneEar(path, self)


class ToneEar(Capture):
    """Tells which recordings of a pack of tones sound in the capture, and
    when."""

    def __init__(self, path, pack):
        self.pack, self.hop = pack, pack.hop
        self.bins = np.array(pack.bins)
        self.thresholds = 0.25 * np.array(pack.refs)
        self.mono = np.zeros(0)
        self.mags = np.zeros((0, len(pack.bins)))
        self.sounding = {}  # recording index -> open Occurrence
        super().__init__(path, pack.audio)

    def update(self):
        new = self.fresh()
        if len(new):
            self.mono = np.concatenate([self.mono, new])
        done = len(self.mags)
        available = (len(self.mono) - WINDOW) // self.hop + 1
        if available <= done:
            return
        part = spectra(self.mono[done * self.hop:
                                 (available - 1) * self.hop + WINDOW],
                       self.hop, self.bins)
        self.mags = np.concatenate([self.mags, part])
        for j in range(done, available):
            active = self.mags[j] >= self.thresholds
            for r in np.flatnonzero(active):
                if r not in self.sounding:
                    o = Occurrence(self.pack.names[r], j)
                    self.sounding[r] = o
                    self.heard.append(o)
            for r in [r for r in self.sounding if not active[r]]:
                self.sounding.pop(r).last = j
        for r, o in list(self.sounding.items()) + [
                (self.pack.names.index(o.name), o) for o in self.heard[-64:]
                if o.last is not None and o.end is None]:
            self._edges(r, o)
        self.heard.sort(key=lambda o: o.onset)

    def _edges(self, r, o):
        """Onset and end where the tone's bin crosses half its peak: with a
        Hann window that is where the tone's edge sits mid-window."""
        col = self.mags[:, r]
        stop = o.last if o.last is not None else len(col)
        half = 0.5 * col[o.first:stop].max()
        j = o.first + int(np.argmax(col[o.first:stop] >= half))
        lo = col[j - 1] if j > 0 else 0.0
        frac = (half - lo) / max(col[j] - lo, 1e-12)
        o.onset = (j - 1 + frac) * self.hop + WINDOW / 2
        if o.last is not None:
            k = stop - 1 - int(np.argmax(col[o.first:stop][::-1] >= half))
            hi = col[k + 1] if k + 1 < len(col) else 0.0
            frac = (col[k] - half) / max(col[k] - hi, 1e-12)
            o.end = (k + frac) * self.hop + WINDOW / 2
