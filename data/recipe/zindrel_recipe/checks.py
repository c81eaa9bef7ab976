"""check-recordings' checks of a rendered pack: the files against the game's
list and the wording table, the rules the sound-pack tool holds every pack
to, and the project's own plan for levels, lengths, channels and music.
Each fault is printed as one line starting with "FAULT"."""
import os
import subprocess
import tempfile

import numpy as np

from zindrel_recipe import signal_checks
from zindrel_recipe.audio_tools import RATE, Decoder
from zindrel_recipe.dsp import db
from zindrel_recipe.loudness import (EFFECTS_OVER_SPEECH_LU, SPEECH_LUFS, SPEECH_TOLERANCE_LU,
                                     UNDER_SPEECH_LU, lufs)
from zindrel_recipe.wording import TableError, read_table

PEAK_MAX_DB = -1.0


def expected_recordings(game, table):
    """The base names of the project's pack: every recording the game needs,
    and the optional ones the wording table words."""
    optional = set(game.recordings) - game.needed()
    return game.needed() | (optional & set(table.names("speech")))


def tool_warnings(soundpack, sounds):
    """What the sound-pack tool warns of in the recordings of `sounds`, as
    (file, what) pairs.  The rules for one recording that every pack is held
    to (sample rate, channels, loudness against the pack's own, leading
    silence) live in the tool, which pack makers run too; the project's pack
    is held to them with no warning let pass."""
    # A folder is checked as the archive pack would make of it.  The files
    # it passes over are the checker's own "unexpected" faults, and 1 (the
    # game could not play it: a recording missing or undecodable) too.
    r = subprocess.run([soundpack, "check", "--tsv", sounds],
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode not in (0, 1):
        raise OSError(r.stderr.decode().strip() or "check failed")
    rows = [line.split("\t") for line in r.stdout.decode().splitlines()
            if line and not line.startswith("#")]
    return [(row[1], row[2]) for row in rows if row[0] == "warning"]


def span(seconds):
    """A length as a person reads it: "160 ms", "21.4 s"."""
    return "%.0f ms" % (seconds * 1000) if seconds < 1 else "%.1f s" % seconds


class Checker:
    def __init__(self, data, game, table_path, soundpack, voice_pack=False):
        self.data = data
        self.game = game
        self.soundpack = soundpack
        self.voice_pack = voice_pack
        self.table_path = table_path
        self.faults = []
        self.lengths = {}
        self.speech_lufs = {}

    def fault(self, what, msg):
        line = "FAULT %s: %s" % (what, msg)
        self.faults.append(line)
        print(line)

    def run(self):
        sounds = os.path.join(self.data, "sounds")
        present = set(os.listdir(sounds)) if os.path.isdir(sounds) else set()
        if not os.path.isdir(sounds):
            self.fault("sounds", "folder %s does not exist" % sounds)
        speech = set(self.game.named("speech"))
        where = os.path.basename(self.table_path)
        try:
            table = read_table(self.table_path)
            worded = set(table.names("speech"))
            expected = expected_recordings(self.game, table)
        except (OSError, TableError) as e:
            self.fault(where, str(e))
            worded, expected = speech, self.game.needed()
        speech &= expected
        for name in sorted(expected - {f[:-4] for f in present if f.endswith(".ogg")}):
            self.fault(name + ".ogg", "missing")
        for f in sorted(present):
            if not f.endswith(".ogg") or f[:-4] not in expected:
                self.fault(f, "unexpected file in sounds/ (the game uses no such recording)")
        for name in sorted(speech - worded):
            self.fault(where, "has no wording for the speech recording %s" % name)
        for name in sorted(worded - speech):
            self.fault(where, "gives %s as plain speech, "
                       "but the game uses no such speech recording" % name)
        with tempfile.TemporaryDirectory(prefix="zindrel-check-") as tmp:
            dec = Decoder(tmp)
            if not dec.usable:
                self.fault("decoder", "neither oggdec (vorbis-tools) nor sox is installed")
                return
            if present:
                try:
                    for what, msg in tool_warnings(self.soundpack, sounds):
                        self.fault(what, msg)
                except OSError as e:
                    self.fault("soundpack", "cannot check %s: %s" % (sounds, e))
            for name in sorted(expected):
                if name + ".ogg" in present:
                    self.recording(dec, name, os.path.join(sounds, name + ".ogg"))
            self.countdown(dec)

    def recording(self, dec, name, path):
        what = name + ".ogg"
        x = self.decode(dec, what, path)
        if x is None:
            return
        self.common(what, x)
        r = self.game.recordings[name]
        if r.kind == "speech":
            if x.shape[1] != 1:
                self.fault(what, "speech must be mono, has %d channels" % x.shape[1])
            self.check_speech_loudness(what, name, x)
        if r.kind in ("prompt", "effect"):
            self.check_effect_loudness(what, x)
        self.check_limits(what, r, x)
        if r.kind == "music":
            self.check_under_speech(what, x)
            for msg in signal_checks.seam_faults(x):
                self.fault(what, msg)

    def countdown(self, dec):
        what = self.game.facts["countdown"]
        path = os.path.join(self.data, what)
        if not os.path.exists(path):
            if not self.voice_pack:
                self.fault(what, "missing")
            return
        x = self.decode(dec, what, path)
        if x is not None:
            self.common(what, x)
            for msg in signal_checks.countdown_faults(x, max(self.game.difficulties().values())):
                self.fault(what, msg)
            self.check_under_speech(what, x)

    def decode(self, dec, what, path):
        try:
            rate, x = dec.read(path)
        except ValueError as e:
            self.fault(what, "cannot be decoded (%s)" % e)
            return None
        if len(x) == 0:
            self.fault(what, "is empty")
            return None
        self.lengths[what] = len(x) / rate
        return x

    def common(self, what, x):
        p = db(float(np.max(np.abs(x))))
        if p >= PEAK_MAX_DB:
            self.fault(what, "peak %.2f dBFS, must stay below %.1f dBFS" % (p, PEAK_MAX_DB))

    def check_limits(self, what, r, x):
        """The game's limits for the recording: its length and channels."""
        dur = len(x) / RATE
        if r.channels and x.shape[1] != r.channels:
            self.fault(what, "must be %s, has %d channel(s)" % ({1: "mono", 2: "stereo"}.get(
                r.channels, "%d channels" % r.channels), x.shape[1]))
        if r.longest and dur >= r.longest:
            self.fault(what, "lasts %s; it must last less than %s" % (span(dur), span(r.longest)))
        if r.shortest and dur < r.shortest:
            self.fault(what, "lasts %s; it must last at least %s" % (span(dur), span(r.shortest)))

    def check_speech_loudness(self, what, name, x):
        level = lufs(x, RATE)
        self.speech_lufs[name] = level
        if abs(level - SPEECH_LUFS) > SPEECH_TOLERANCE_LU:
            self.fault(what, "loudness %.2f LUFS, must be within %.1f LU of %.1f LUFS"
                       % (level, SPEECH_TOLERANCE_LU, SPEECH_LUFS))

    def check_under_speech(self, what, x):
        level = lufs(x, RATE)
        if level > SPEECH_LUFS - UNDER_SPEECH_LU:
            self.fault(what, "loudness %.1f LUFS is not clearly under the speech "
                       "(%.1f LUFS, at least %.0f LU under)"
                       % (level, SPEECH_LUFS, UNDER_SPEECH_LU))

    def check_effect_loudness(self, what, x):
        level = lufs(x, RATE)
        if level > SPEECH_LUFS + EFFECTS_OVER_SPEECH_LU:
            self.fault(what, "loudness %.1f LUFS stands too far over the speech "
                       "(%.1f LUFS, at most %.0f LU over)"
                       % (level, SPEECH_LUFS, EFFECTS_OVER_SPEECH_LU))
