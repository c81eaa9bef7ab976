"""speech_ear.py: hears a pack of real recordings in the game's mix.

The by-ear player knows every recording of the pack exactly, as the game
decodes it from the archive, so it finds each one in the capture by its
waveform: at the head of every mixer buffer, where the mixer starts its
sounds, the first 46 ms of every recording are matched against the
capture; each candidate is then followed over its whole length, and of
those that begin together the one that matches best is taken. What has
been heard is subtracted from the capture, so a sound started in the same
pass as another is still found, and a sound cut short by the next one on
its channel is seen to stop.
"""
import os
import subprocess
import tempfile
import time
import zipfile
import zlib

import numpy as np

from capture import Capture, Heard, Occurrence, decode

PREFIX = 2048  # samples of each recording that find where it may begin
MAY_BEGIN = 0.3  # normalised correlation of a prefix that makes a candidate
MATCHES = 0.7  # normalised correlation over its length that may be it
SURE = 0.25  # seconds a lone candidate must match before it is taken
BLOCK = 1024  # a taken recording is checked for a stop block by block
LOUD_ENOUGH = 0.3  # of its own level: the channels play at full volume, the
# menu music at half
STILL_THERE = 0.5  # correlation of a loud block that shows it still sounds


class SpeechPack:
    """A voice pack as an installed launcher plays it: `zindrel --voice
    NAME`, started in `folder`. Knows each recording as decoded from the
    archive that the launcher lists for that voice. `rules` are the
    game's, as the sound-pack tool at `soundpack` gives them."""

    def __init__(self, rules, soundpack, folder, launcher, voice):
        self.folder, self.audio = folder, rules.audio
        os.makedirs(folder)
        self.command = [launcher, "--voice", voice]
        listed = subprocess.run([launcher, "--list-voices"], check=True,
                                stdout=subprocess.PIPE, text=True).stdout
        # A third column says why a pack cannot be played.
        where = dict(line.split("\t")[:2] for line in listed.splitlines())
        if voice not in where:
            raise Heard("%s --list-voices does not list %s: %s" % (
                launcher, voice, listed.strip()))
        archive = os.path.join(where[voice], "sounds.dat")
        checked = subprocess.run(
            [soundpack, "check", archive], stdout=subprocess.PIPE, text=True,
            env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        if checked.returncode != 0:
            raise Heard("soundpack check refused the voice pack %s: %s" % (
                archive, checked.stdout.strip().splitlines()[-1]))
        self.refs = {}
        with tempfile.TemporaryDirectory(prefix="zindrel-voice-") as tmp, \
                zipfile.ZipFile(archive) as z:
            for entry in z.namelist():
                name = entry[:-len(".dat")]
                ogg = os.path.join(tmp, name + ".ogg")
                with open(ogg, "wb") as f:
                    f.write(zlib.decompress(z.read(entry)))
                self.refs[name] = decode(ogg, self.audio)
        self.names = sorted(self.refs)
        self.whole = {n: len(x) / self.audio.rate for n, x in self.refs.items()}
        self.lengths = self.whole
        self.numbers = {n for n in rules.may_be_whole()
                        if str(n) in self.refs}

    def ear(self, path):
        return SpeechEar(path, self)


class Candidate:
    """A recording that may begin at capture frame `lag`, and how well it
    matches what has been captured of it so far."""

    def __init__(self, name, lag):
        self.name, self.lag = name, lag
        self.corr = self.gain = 0.0
        self.complete = False


class SpeechEar(Capture):
    """Tells which recordings of a SpeechPack sound in the capture, from
    which frame, and until when."""

    def __init__(self, path, pack):
        self.pack = pack
        # Sounds start at the head of a mixer buffer.
        self.buffer = pack.audio.buffer
        self.sure = int(SURE * pack.audio.rate)
        self.later = self.sure + 2 * BLOCK  # blocks are checked this late
        # The menu music too: the opening begins with it, so each menu's
        # music would otherwise be taken for the opening.
        self.names = [n for n in pack.names if n != "countdown"]
        prefixes = np.zeros((len(self.names), PREFIX))
        for i, name in enumerate(self.names):
            head = pack.refs[name][:PREFIX]
            prefixes[i, :len(head)] = head
        self.prefixes = prefixes
        self.prefix_norms = np.sqrt((prefixes ** 2).sum(axis=1)) + 1e-12
        minute = 60 * pack.audio.rate
        self.x = np.zeros(minute, np.float32)  # the capture, mono
        self.model = np.zeros(minute, np.float32)  # what was heard in it
        self.n = 0
        self.scanned = 0  # onsets looked for up to this frame
        self.candidates = []
        # Occurrence still sounding -> [frames checked, frames matched,
        # loud blocks missed in a row]
        self.open = {}
        super().__init__(path, pack.audio)

    def update(self):
        new = self.fresh()
        if len(new):
            self._room(self.n + len(new))
            self.x[self.n:self.n + len(new)] = new
            self.n += len(new)
        self._follow_open()
        self._find_onsets()
        self._decide()
        self.heard.sort(key=lambda o: o.onset)

    def _room(self, frames):
        while frames > len(self.x):
            self.x = np.concatenate([self.x, np.zeros_like(self.x)])
            self.model = np.concatenate([self.model, np.zeros_like(self.model)])

    def _residual(self, a, b):
        return self.x[a:b] - self.model[a:b]

    def _find_onsets(self):
        """Candidates at every mixer buffer's head where a recording's first
        46 ms match what is not heard yet: the mixer starts every sound at
        the head of a buffer."""
        while self.scanned + PREFIX <= self.n:
            v = self._residual(self.scanned, self.scanned + PREFIX)
            ncc = self.prefixes @ v / (self.prefix_norms *
                                       (np.sqrt(v @ v) + 1e-9))
            for r in np.flatnonzero(ncc >= MAY_BEGIN):
                self._candidate(self.names[r], self.scanned)
            self.scanned += self.buffer

    def _candidate(self, name, lag):
        if not any(c.name == name and c.lag == lag for c in self.candidates) \
                and not any(o.name == name and o.onset == lag
                            for o in self.heard[-64:]):
            self.candidates.append(Candidate(name, lag))

    def _score(self, c):
        ref = self.pack.refs[c.name]
        cover = min(len(ref), self.n - c.lag)
        seg = self._residual(c.lag, c.lag + cover)
        part = ref[:cover]
        c.corr = float(seg @ part / (np.sqrt((part ** 2).sum() *
                                             (seg ** 2).sum()) + 1e-12))
        # A faint likeness is no recording: what is left of one heard
        # already, or one sound taken for another.
        c.gain = float(seg @ part / (part @ part + 1e-12))
        if c.gain < LOUD_ENOUGH:
            c.corr = min(c.corr, 0.0)
        c.complete = cover == len(ref)
        return cover

    def _decide(self):
        """Follows every candidate. Of those that begin together, the best
        is taken once it is the only one still matching and has matched a
        quarter second, or once it and every other one still matching are
        complete; the others are then followed on what is left."""
        for c in self.candidates:
            self._score(c)
        while True:
            clusters = {}
            for c in sorted(self.candidates, key=lambda c: c.lag):
                clusters.setdefault(c.lag, []).append(c)
            taken = None
            for rivals in clusters.values():
                contenders = [d for d in rivals if d.corr >= MATCHES or
                              self.n - d.lag < min(len(self.pack.refs[d.name]),
                                                   self.sure)]
                if not contenders:
                    for d in rivals:
                        self.candidates.remove(d)
                    continue
                best = max(contenders, key=lambda d: d.corr)
                if best.corr < MATCHES:
                    continue
                lone = contenders == [best] and (
                    best.complete or self.n - best.lag >= self.sure)
                if lone or all(d.complete for d in contenders):
                    taken = best
                    break
            if taken is None:
                return
            self.candidates = [d for d in self.candidates
                               if d.lag != taken.lag or d.name != taken.name]
            self._take(taken)
            for d in self.candidates:
                self._score(d)

    def _take(self, c):
        ref = self.pack.refs[c.name]
        o = Occurrence(c.name, c.lag)
        o.onset = c.lag
        # The channel's volume: full for speech, lower for the menu music.
        cover = min(len(ref), self.n - c.lag)
        part = ref[:cover]
        o.gain = float(np.clip(self._residual(c.lag, c.lag + cover) @ part /
                               (part @ part + 1e-12), LOUD_ENOUGH, 1.5))
        end = c.lag + len(ref)
        self._room(end)
        self.model[c.lag:end] += o.gain * ref
        self.heard.append(o)
        self.open[o] = [c.lag, c.lag, 0]
        # What it hid may begin under it: look again without it.
        self.scanned = min(self.scanned, c.lag)
        self._follow_open()

    def _follow_open(self):
        """Checks each taken recording, block by block, against the capture
        with everything else heard taken out; where it is missing from two
        loud blocks in a row, its channel stopped it after the last block
        that matched. Blocks are checked a little after they are written,
        once what started over them has been taken too; a block where
        something else is far louder tells nothing."""
        upto = self.n - self.later
        with self.lock:
            # The driver writes all the time the game runs: once the capture
            # stops growing, the game has ended and all of it can be told.
            if self.log_time and time.monotonic() - self.log_time[-1] > 0.3:
                upto = self.n
        for o, (checked, matched, misses) in list(self.open.items()):
            ref = o.gain * self.pack.refs[o.name]
            loud = 0.3 * np.sqrt(np.mean(ref ** 2))
            end = o.onset + len(ref)
            while checked < min(upto, end):
                b = min(checked + BLOCK, end)
                part = ref[checked - o.onset:b - o.onset]
                sig = self._residual(checked, b) + part
                if (np.sqrt(np.mean(part ** 2)) >= loud and
                        sig @ sig < 9 * (part @ part)):
                    corr = sig @ part / (np.sqrt((sig ** 2).sum() *
                                                 (part ** 2).sum()) + 1e-12)
                    if corr >= STILL_THERE:
                        matched, misses = b, 0
                    else:
                        misses += 1
                checked = b
                if misses == 2:
                    self.model[matched:end] -= ref[matched - o.onset:]
                    self.scanned = min(self.scanned,
                                       matched // self.buffer * self.buffer)
                    o.end = matched
                    del self.open[o]
                    break
            else:
                if checked >= end:
                    o.end = end
                    del self.open[o]
                else:
                    self.open[o] = [checked, matched, misses]
