"""Wording tables: the words of every spoken recording and the voice that says them.

A table is UTF-8 text.  Lines starting with "#:" are settings, "key = value";
other lines starting with "#" are comments; every other non-empty line is a
row of three tab-separated columns: base name, kind, words.  See README.md
beside this file for the settings.
"""
import os
import shlex
import shutil
import subprocess

KINDS = ("speech", "mix")

# Every setting a table may give, with its default.
DEFAULTS = {
    "engine": "flite",      # flite, espeak-ng or festival
    "language": "en",       # flite speaks English only; espeak-ng takes any language it ships
    "voice": "",            # flite: rms, slt, awb, kal, kal16; espeak-ng: a variant (klatt4); festival: a voice
    "rate": "1.0",          # speaking speed as a factor of the engine's own default
    "pitch": "",            # espeak-ng only: 0 to 99 (its default 50)
    "word-gap": "",         # espeak-ng only: extra pause between words, in units of 10 ms
    "effects": "",          # sox effects on the engine's output, before the high-pass
    "highpass": "90",       # high-pass corner in Hz, against rumble
}

ESPEAK_DEFAULT_WPM = 175


class TableError(ValueError):
    pass


class Table:
    def __init__(self, path, settings, rows):
        self.path = path
        self.settings = settings
        self.rows = rows          # (name, kind, words), in table order

    def voice(self):
        return Voice(self.settings, os.path.basename(self.path))

    def names(self, kind):
        return [name for name, k, _ in self.rows if k == kind]


def read_table(path):
    settings = dict(DEFAULTS)
    rows, seen = [], set()
    where = os.path.basename(path)
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            at = "%s line %d" % (where, number)
            if line.startswith("#:"):
                key, eq, value = line[2:].partition("=")
                key, value = key.strip(), value.strip()
                if not eq or key not in DEFAULTS:
                    raise TableError("%s: unknown setting %r (known: %s)" % (at, key, ", ".join(DEFAULTS)))
                settings[key] = value
                continue
            if not line.strip() or line.startswith("#"):
                continue
            cols = line.split("\t")
            if len(cols) != 3 or not all(c.strip() for c in cols):
                raise TableError("%s: a row needs three tab-separated columns: name, kind, words" % at)
            name, kind, words = cols
            if kind not in KINDS:
                raise TableError("%s: unknown kind %r for %s" % (at, kind, name))
            if name in seen:
                raise TableError("%s: %s is worded twice" % (at, name))
            seen.add(name)
            rows.append((name, kind, words))
    Voice(settings, where)      # refuse bad settings before anything is rendered
    return Table(path, settings, rows)


class Voice:
    """Speaks words with the engine and settings of a table's header."""

    def __init__(self, settings, where="table"):
        s = settings
        self.engine = s["engine"]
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
            self.command = ["espeak-ng", "-v", name, "-s", str(int(round(ESPEAK_DEFAULT_WPM * self.rate)))]
            for key, flag in (("pitch", "-p"), ("word-gap", "-g")):
                if s[key]:
                    if not s[key].isdigit():
                        raise TableError("%s: %s must be a whole number" % (where, key))
                    self.command += [flag, s[key]]
        elif self.engine == "festival":
            if s["pitch"] or s["word-gap"]:
                raise TableError("%s: pitch and word-gap are espeak-ng settings" % where)
            if not s["voice"] or not s["voice"].replace("_", "").isalnum():
                raise TableError("%s: festival needs a voice name, such as cmu_us_slt_arctic_hts" % where)
            self.command = ["text2wave", "-eval", "(voice_%s)" % s["voice"]]
            if self.rate != 1.0:
                self.command += ["-eval", "(Parameter.set 'Duration_Stretch %g)" % (1.0 / self.rate)]
        else:
            raise TableError("%s: unknown engine %r (flite, espeak-ng or festival)" % (where, self.engine))

    def tools(self):
        return [self.command[0], "sox"]

    def missing_tools(self):
        return [t for t in self.tools() if not shutil.which(t)]

    def describe(self):
        return " ".join(self.command)

    def render(self, words, wav):
        """Write the engine's own output for `words` to the WAV file `wav`."""
        if self.engine == "flite":
            subprocess.run(self.command + ["-t", words, "-o", wav], check=True)
        elif self.engine == "festival":
            subprocess.run(self.command + ["-o", wav], input=words.encode("utf-8"), check=True,
                           stdout=subprocess.DEVNULL)
        else:
            subprocess.run(self.command + ["--stdin", "-w", wav], input=words.encode("utf-8"), check=True)

    def speak(self, words, raw, rate):
        """Render `words`, then apply the effects, the high-pass and resampling with sox.

        Writes 32-bit float mono samples at `rate` to the file `raw`.  sox runs
        without dither, so the result depends only on the words and settings."""
        wav = raw + ".engine.wav"
        self.render(words, wav)
        subprocess.run(["sox", "-D", "-V1", wav, "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1", raw]
                       + self.effects + ["highpass", "%g" % self.highpass, "rate", "-v", str(rate)], check=True)
        os.remove(wav)
