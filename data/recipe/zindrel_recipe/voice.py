"""The speech engine a wording table's header names, and its settings.

A table's header sets, one "#: key = value" a line, the engine, language,
voice and rendering; DEFAULTS lists every setting with its default.
"""
import os
import shlex
import shutil
import subprocess

from zindrel_recipe import audio_tools

# Every setting a table may give, with its default.
DEFAULTS = {
    "engine": "flite",      # flite, espeak-ng or festival
    "language": "en",       # flite speaks English only; espeak-ng takes any language it ships
    # flite: rms, slt, awb, kal, kal16; espeak-ng: a variant (klatt4); festival: a voice
    "voice": "",
    "rate": "1.0",          # speaking speed as a factor of the engine's own default
    "pitch": "",            # espeak-ng only: 0 to 99 (its default 50)
    "word-gap": "",         # espeak-ng only: extra pause between words, in units of 10 ms
    "effects": "",          # sox effects on the engine's output, before the high-pass
    "highpass": "90",       # high-pass corner in Hz, against rumble
}

ESPEAK_DEFAULT_WPM = 175


class TableError(ValueError):
    pass


class Voice:
    """Speaks words with the engine and settings of a table's header."""

    def __init__(self, settings, where="table"):
        s = settings
        self.where = where
        self.engine = s["engine"]
        self.language = s["language"]
        self.voice = s["voice"]
        try:
            self.rate = float(s["rate"])
            self.highpass = float(s["highpass"])
        except ValueError:
            raise TableError("%s: rate and highpass must be numbers" % where)
        if self.rate <= 0:
            raise TableError("%s: rate must be above 0" % where)
        self.effects = shlex.split(s["effects"])
        if self.engine == "flite":
            if s["language"].split("-")[0] != "en":
                raise TableError("%s: flite speaks English only, not %r" % (where, s["language"]))
            if s["pitch"] or s["word-gap"]:
                raise TableError("%s: pitch and word-gap are espeak-ng settings" % where)
            self.command = ["flite"] + (["-voice", s["voice"]] if s["voice"] else [])
            if self.rate != 1.0:
                self.command += ["--setf", "duration_stretch=%g" % (1.0 / self.rate)]
        elif self.engine == "espeak-ng":
            name = s["language"] + ("+" + s["voice"] if s["voice"] else "")
            wpm = int(round(ESPEAK_DEFAULT_WPM * self.rate))
            self.command = ["espeak-ng", "-v", name, "-s", str(wpm)]
            for key, flag in (("pitch", "-p"), ("word-gap", "-g")):
                if s[key]:
                    if not s[key].isdigit():
                        raise TableError("%s: %s must be a whole number" % (where, key))
                    self.command += [flag, s[key]]
        elif self.engine == "festival":
            if s["pitch"] or s["word-gap"]:
                raise TableError("%s: pitch and word-gap are espeak-ng settings" % where)
            if not s["voice"] or not s["voice"].replace("_", "").isalnum():
                raise TableError("%s: festival needs a voice name, "
                                 "such as cmu_us_slt_arctic_hts" % where)
            self.command = ["text2wave", "-eval", "(voice_%s)" % s["voice"]]
            if self.rate != 1.0:
                stretch = "(Parameter.set 'Duration_Stretch %g)" % (1.0 / self.rate)
                self.command += ["-eval", stretch]
        else:
            raise TableError("%s: unknown engine %r (flite, espeak-ng or festival)"
                             % (where, self.engine))

    def tools(self):
        return [self.command[0], "sox"]

    def missing_tools(self):
        return [t for t in self.tools() if not shutil.which(t)]

    def describe(self):
        return " ".join(self.command)

    def render(self, words, wav, quiet=False):
        """Write the engine's own output for `words` to the WAV file `wav`;
        `quiet` keeps what the engine says on its standard error, for the
        error."""
        err = subprocess.PIPE if quiet else None
        if self.engine == "flite":
            subprocess.run(self.command + ["-t", words, "-o", wav], check=True, stderr=err)
        elif self.engine == "festival":
            subprocess.run(self.command + ["-o", wav], input=words.encode("utf-8"), check=True,
                           stdout=subprocess.DEVNULL, stderr=err)
        else:
            subprocess.run(self.command + ["--stdin", "-w", wav],
                           input=words.encode("utf-8"), check=True, stderr=err)

    def try_speaking(self, tmp):
        """Refuse, in one line, settings the engine cannot speak with (a
        language or voice it does not have), before anything is rendered."""
        wav = os.path.join(tmp, "try.wav")
        try:
            self.render("one", wav, quiet=True)
        except subprocess.CalledProcessError as e:
            said = (e.stderr or b"").decode(errors="replace").strip().splitlines()
            raise TableError("%s: %s cannot speak with language %r%s%s" % (
                self.where, self.engine, self.language,
                " and voice %r" % self.voice if self.voice else "",
                " (it says: %s)" % said[0] if said else ""))
        os.remove(wav)

    def speak(self, words, tmp, tag):
        """Render `words`, then apply the effects, the high-pass and resampling
        to the game's rate with sox: -> mono float samples.  Files go in `tmp`,
        named after `tag`.  sox runs without dither, so the result depends only
        on the words and settings."""
        raw = os.path.join(tmp, tag + ".f32")
        wav = raw + ".engine.wav"
        self.render(words, wav)
        x = audio_tools.float_mono(wav, raw, self.effects + [
            "highpass", "%g" % self.highpass, "rate", "-v", str(audio_tools.RATE)])
        os.remove(wav)
        return x
