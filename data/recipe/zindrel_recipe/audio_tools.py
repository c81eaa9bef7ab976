"""The one wrapper around the external audio tools: sox, oggenc and oggdec.

Every call runs sox without dither (-D), so that its output depends only on
its input and arguments; Ogg streams get a serial number derived from their
file name.  Together these make two renderings of a pack byte-identical.
"""
import os
import shutil
import subprocess
import wave
import zlib

import numpy as np

# The rate every recording is made at: the game's own, which render checks
# against what the sound-pack tool states (soundpack list --tsv).
RATE = 44100
_F32_MONO = ["-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1"]


def missing(tools):
    """The tools of `tools` that are not on the PATH."""
    return [t for t in tools if not shutil.which(t)]


def sox(*args):
    subprocess.run(["sox", "-D", "-V1", *args], check=True)


def float_mono(src, raw, effects=()):
    """sox reads `src` (any file sox reads) and applies `effects`; the result
    is returned as mono float64 samples, going through the file `raw`."""
    sox(src, *_F32_MONO, raw, *effects)
    x = np.fromfile(raw, dtype="<f4").astype(np.float64)
    os.remove(raw)
    return x


def write_wav16(path, x, rate=RATE, out_rate=None):
    """Write mono float samples at `rate` as a 16-bit WAV file, resampled by
    sox to `out_rate` when one is given."""
    raw = path + ".f32"
    np.asarray(x, dtype="<f4").tofile(raw)
    sox(*_F32_MONO, "-r", str(rate), raw, "-b", "16", "-e", "signed-integer", path,
        *(["rate", "-v", str(out_rate)] if out_rate else []))
    os.remove(raw)


def encode_ogg(path, x, quality, tmp):
    """Encode float samples (shape (n,) or (n, channels), in -1..1) at RATE
    as Ogg Vorbis of `quality` at `path`, through a WAV file in `tmp`."""
    x = np.asarray(x, dtype=np.float64)
    channels = 1 if x.ndim == 1 else x.shape[1]
    pcm = np.clip(np.round(x * 32767.0), -32768, 32767).astype("<i2")
    base = os.path.basename(path)
    wav = os.path.join(tmp, base + ".wav")
    with wave.open(wav, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    serial = zlib.crc32(base.encode()) & 0x7FFFFFFF
    subprocess.run(["oggenc", "-Q", "-q", quality, "--serial", str(serial), "-o", path, wav],
                   check=True)
    os.remove(wav)


class Decoder:
    """Reads Ogg files as the 16-bit samples a player hears: with oggdec, or
    sox when oggdec is missing.  `usable` is False when neither is installed."""

    def __init__(self, tmp):
        self.tmp = tmp
        if shutil.which("oggdec"):
            self.cmd = lambda src, dst: ["oggdec", "-Q", "-o", dst, src]
        elif shutil.which("sox"):
            self.cmd = lambda src, dst: ["sox", "-D", src, "-b", "16", dst]
        else:
            self.cmd = None
        self.usable = self.cmd is not None

    def read(self, path):
        """-> (rate, samples as float array of shape (n, channels)); raises
        ValueError, naming why, when the file does not decode."""
        dst = os.path.join(self.tmp, "decoded.wav")
        r = subprocess.run(self.cmd(path, dst), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if r.returncode != 0 or not os.path.exists(dst):
            said = r.stderr.decode(errors="replace").strip().splitlines()[-1:]
            raise ValueError(said or "decoder failed")
        with wave.open(dst, "rb") as w:
            rate, ch, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
            data = w.readframes(w.getnframes())
        os.remove(dst)
        if width != 2:
            raise ValueError("decoder gave %d-byte samples" % width)
        x = np.frombuffer(data, dtype="<i2").astype(np.float64) / 32768.0
        return rate, x.reshape(-1, ch)
