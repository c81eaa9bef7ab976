"""Hearing a pack as a listener would: an offline recognizer (Debian's
pocketsphinx with its en-us model) and its pronouncing dictionary, and the
clips it hears, levelled and mixed with the menu music or white noise."""
import os
import re
import subprocess
import zlib

import numpy as np

from zindrel_recipe import audio_tools
from zindrel_recipe.audio_tools import RATE

HEARD_RATE = 16000        # the recognizer's
MODEL = "/usr/share/pocketsphinx/model/en-us"
CLIP_DBFS = -20.0          # level of every clip over its active frames
ACTIVE_WITHIN_DB = 35.0    # a 10 ms frame within this of the loudest counts as active
PAD_S = 0.3
MUSIC_UNDER_DB = 15.0
NOISE_SNR_DB = 10.0
CONDITIONS = ("quiet", "music", "noise")
# Spoken alone, the letter a is its name, never the article.
NOT_A_NAME = {("a", "AH")}


def read_dictionary():
    prons = {}
    with open(os.path.join(MODEL, "cmudict-en-us.dict"), encoding="utf-8", errors="replace") as f:
        for line in f:
            parts = line.split()
            if len(parts) < 2:
                continue
            word = re.sub(r"\(\d+\)$", "", parts[0])
            pron = " ".join(parts[1:])
            if (word, pron) not in NOT_A_NAME:
                prons.setdefault(word, []).append(pron)
    return prons


def sounds_of(words, prons, limit=64):
    """Every phone string that a run of words can be spoken as.

    Words outside the dictionary stand as their text."""
    out = {""}
    for w in words:
        out = {(a + " " + p).strip() for a in out for p in prons.get(w, ["<" + w + ">"])}
        if len(out) > limit:
            out = set(sorted(out)[:limit])
    return out


def normal_words(text):
    return re.findall(r"[a-z']+", text.lower())


def same_sound(a, b, prons):
    return a == b or bool(sounds_of([a], prons) & sounds_of([b], prons))


def decode(path, tmp, tag):
    """An Ogg file as mono float samples at 44.1 kHz (sox, no dither)."""
    return audio_tools.float_mono(path, os.path.join(tmp, tag + ".f32"),
                                  ["remix", "-", "rate", "-v", str(RATE)])


def active_rms(x):
    n = RATE // 100
    frames = x[:len(x) // n * n].reshape(-1, n) if len(x) >= n else x.reshape(1, -1)
    ms = np.mean(np.square(frames), axis=1)
    if not np.any(ms > 0):
        return 0.0
    active = ms >= np.max(ms) * 10 ** (-ACTIVE_WITHIN_DB / 10)
    return float(np.sqrt(np.mean(ms[active])))


def prepared(x):
    """The clip at CLIP_DBFS over its active frames, with silence each side."""
    level = active_rms(x)
    if level <= 0:
        raise ValueError("silent")
    pad = np.zeros(int(PAD_S * RATE))
    return np.concatenate([pad, x * (10 ** (CLIP_DBFS / 20) / level), pad])


def seed(condition, draw, name):
    return zlib.crc32(("%s/%d/%s" % (condition, draw, name)).encode())


def in_condition(clip, condition, draw, name, music):
    if condition == "quiet":
        return clip
    rng = np.random.default_rng(seed(condition, draw, name))
    speech_rms = 10 ** (CLIP_DBFS / 20)
    if condition == "noise":
        return clip + rng.standard_normal(len(clip)) * speech_rms * 10 ** (-NOISE_SNR_DB / 20)
    start = int(rng.integers(0, len(music)))
    reps = (start + len(clip)) // len(music) + 1
    m = np.tile(music, reps)[start:start + len(clip)]
    music_rms = float(np.sqrt(np.mean(np.square(music))))
    return clip + m * (speech_rms * 10 ** (-MUSIC_UNDER_DB / 20) / music_rms)


def write_heard(path, x):
    """Write x as the recognizer's 16-bit WAV at 16 kHz (sox resamples, no dither)."""
    audio_tools.write_wav16(path, x, RATE, HEARD_RATE)


def grammar_files(tmp, setname, phrases, prons):
    gram = os.path.join(tmp, setname + ".jsgf")
    with open(gram, "w") as f:
        f.write("#JSGF V1.0;\ngrammar %s;\npublic <item> = %s;\n"
                % (setname, " | ".join(sorted(set(phrases)))))
    dic = os.path.join(tmp, setname + ".dict")
    with open(dic, "w") as f:
        for w in sorted({w for p in phrases for w in p.split()}):
            for i, p in enumerate(prons[w]):
                f.write("%s %s\n" % (w if i == 0 else "%s(%d)" % (w, i + 1), p))
    return ["-jsgf", gram, "-dict", dic]


def batch(folder, names, setup, tmp, tag):
    """Decode folder/<name>.wav for every name in one pocketsphinx_batch run -> {name: [words]}."""
    ctl = os.path.join(tmp, tag + ".ctl")
    hyp = os.path.join(tmp, tag + ".hyp")
    with open(ctl, "w") as f:
        f.write("".join(n + "\n" for n in names))
    subprocess.run(["pocketsphinx_batch", "-adcin", "yes", "-cepdir", folder, "-cepext", ".wav",
                    "-ctl", ctl, "-hyp", hyp, "-hmm", os.path.join(MODEL, "en-us"),
                    "-logfn", os.devnull] + setup,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    out = {}
    with open(hyp) as f:
        for line in f:
            m = re.match(r"^(.*)\((\S+) [-\d]+\)\s*$", line)
            if m:
                out[m.group(2)] = [w for w in re.sub(r"\(\d+\)", "", m.group(1)).split()
                                   if not w.startswith(("<", "["))]
    return out


def count(mean):
    """A mean over draws: whole when it is whole."""
    return "%d" % mean if abs(mean - round(mean)) < 1e-9 else "%.1f" % mean


def word_errors(ref, hyp, prons):
    """Levenshtein distance over words, words that sound the same being equal."""
    d = list(range(len(hyp) + 1))
    for i, r in enumerate(ref, 1):
        prev, d[0] = d[0], i
        for j, h in enumerate(hyp, 1):
            cur = min(d[j] + 1, d[j - 1] + 1, prev + (0 if same_sound(r, h, prons) else 1))
            prev, d[j] = d[j], cur
    return d[len(hyp)]
