"""What the game itself says about its recordings, asked of the built
sound-pack tool (`soundpack list --tsv`), so that the recipe, its checks and
the tests never restate a rule of the game: the recordings and their kinds
and limits, the key names, the words of a number, the level announcement,
the difficulties' seconds, the data folder's file names, the caption and
the mixer's audio format."""
import os
import subprocess
from dataclasses import dataclass

HERE = os.path.dirname(os.path.abspath(__file__))
# The tool as the project's build leaves it, for runs from the source tree.
DEFAULT_SOUNDPACK = os.path.normpath(
    os.path.join(HERE, "..", "..", "..", "build", "tools", "soundpack"))


class RulesError(OSError):
    pass


@dataclass(frozen=True)
class Recording:
    name: str
    kind: str           # speech, prompt, effect, music or mixed (music with a voice)
    needed: bool        # a pack must hold it
    shortest: float     # seconds it must last at least (0: any)
    longest: float      # seconds it must stay under (0: any)
    channels: int       # channels it must have (0: any)


@dataclass(frozen=True)
class Level:
    difficulty: str
    number: int
    seconds: int
    items: int


@dataclass(frozen=True)
class AudioFormat:
    rate: int           # sample frames a second
    channels: int
    buffer: int         # sample frames the mixer fills at a time
    sample_bytes: int = 2  # signed 16-bit, little-endian on the machines we run on

    @property
    def frame_bytes(self):
        return self.channels * self.sample_bytes


class Rules:
    """The rows of `soundpack list --tsv`, read into tables."""

    def __init__(self, text):
        self.recordings, self.keys, self.levels, self.facts = {}, [], [], {}
        self._numbers, self._announcement = {}, None
        for number, line in enumerate(text.splitlines(), 1):
            if not line or line.startswith("#"):
                continue
            row = line.split("\t")
            try:
                self._row(row)
            except (ValueError, IndexError):
                raise RulesError("soundpack list --tsv, line %d: cannot read %r" % (number, line))
        if not self.recordings or not self._numbers or self._announcement is None:
            raise RulesError("soundpack list --tsv gave no recordings, numbers or announcement")

    def _row(self, row):
        what = row[0]
        if what == "recording":
            name, kind, needed, shortest, longest, channels = row[1:7]
            self.recordings[name] = Recording(name, kind, needed == "needed", float(shortest or 0),
                                              float(longest or 0), int(channels or 0))
        elif what == "key":
            self.keys.append(row[1])
        elif what == "number":
            self._numbers[int(row[1])] = (row[2].split(), row[3].split())
        elif what == "announcement":
            self._announcement = row[1].split()
        elif what == "level":
            self.levels.append(Level(row[1], int(row[2]), int(row[3]), int(row[4])))
        elif what == "fact":
            self.facts[row[1]] = row[2]
        # Rows of kinds this reader does not know are for newer readers.

    def named(self, kind):
        """The base names of the recordings of `kind`, in the game's order."""
        return [r.name for r in self.recordings.values() if r.kind == kind]

    def needed(self):
        return {r.name for r in self.recordings.values() if r.needed}

    def number_recordings(self):
        """The recordings that say numbers when a pack holds no whole numbers."""
        return {part for parts, _ in self._numbers.values() for part in parts}

    def may_be_whole(self):
        """The numbers a pack may say as one recording of their own."""
        return {n for n, (_, whole) in self._numbers.items() if whole}

    def say(self, n, whole=frozenset()):
        """The recordings that say the number n, in a pack whose whole-number
        recordings are `whole`."""
        parts, one = self._numbers[n]
        return one if one and n in whole else parts

    def announcement(self, level, seconds, items, whole=frozenset()):
        """The recordings of a level's announcement, in the order played."""
        numbers = {"{level}": level, "{seconds}": seconds, "{items}": items}
        out = []
        for part in self._announcement:
            out += self.say(numbers[part], whole) if part in numbers else [part]
        return out

    @property
    def audio(self):
        """How the game's mixer plays: what its recordings are made at and
        what a capture of its output holds."""
        try:
            return AudioFormat(int(self.facts["rate"]), int(self.facts["channels"]),
                               int(self.facts["buffer"]))
        except (KeyError, ValueError):
            raise RulesError("soundpack list --tsv states no audio format "
                             "(facts rate, channels and buffer)")

    def difficulties(self):
        """Difficulty name -> its first level's seconds, the longest first."""
        return {lv.difficulty: lv.seconds for lv in self.levels if lv.number == 1}


def ask(soundpack=None):
    """The rules, from the sound-pack tool at `soundpack` (default: the build's)."""
    soundpack = soundpack or DEFAULT_SOUNDPACK
    try:
        r = subprocess.run([soundpack, "list", "--tsv"],
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    except OSError as e:
        raise RulesError("cannot run %s: %s "
                         "(build the game first, or name the tool with --soundpack)"
                         % (soundpack, e.strerror))
    if r.returncode != 0:
        raise RulesError("%s list --tsv failed: %s"
                         % (soundpack, r.stderr.decode(errors="replace").strip()))
    return Rules(r.stdout.decode("utf-8"))
