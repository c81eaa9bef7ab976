"""hearing.py: what a by-ear test hears of one run of the game, whatever
drives it: the capture (SDL's disk audio file, or a sound server's monitor
as its recorder writes it), the ear on it, the waits for what a player
expects to hear, and the time from each key to its answer.

Nothing here needs a display: a front end (window_game.Game, on X) says how
keys are sent and how the game is seen to be alive, and files each key
with pressed() before it waits for the answer.
"""
import os
import time

import numpy as np

from capture import Heard, Occurrence

SAME_PASS = 0.02  # seconds: sounds started in one pass land this close,
# unless the mixer ran while the game decoded the next recording of the pass
# (a busy machine, a sanitizer build): then a buffer or two later. A player
# still hears one answer; sounds expected together may begin this far apart.
PASS_BUFFERS = 3
EDGE_SLACK = 256  # frames a heard edge may land before its buffer's head


def describe(groups):
    if not groups:
        return "nothing"
    return ", ".join("+".join(sorted(g)) if len(g) > 1 else g[0]
                     for g in groups)


def grouped(occurrences, audio, want=()):
    """Occurrences in onset order, those of one pass of the game together.
    Where `want` (lists of names) expects more sounds of a pass than heard
    so far, the next one joins them if it began within a few of `audio`'s
    buffers of the first."""
    same_pass = SAME_PASS * audio.rate
    groups = []
    for o in occurrences:
        if groups:
            i = len(groups) - 1
            room = i < len(want) and len(groups[-1]) < len(want[i])
            reach = groups[-1][0].onset + PASS_BUFFERS * audio.buffer \
                if room else groups[-1][-1].onset + same_pass
            if o.onset < reach:
                groups[-1].append(o)
                continue
        groups.append([o])
    return groups


class Hearing:
    """The ear on one run of the game, labelled `label` in every failure.
    `pack` (tone_ear.TonePack, speech_ear.SpeechPack) makes the ear and
    knows its recordings' lengths; captures go in the folder `work`. With
    `server` (sound_servers), the game is heard at its sink's monitor;
    without, in the file `capture` names, which the game writes itself."""

    def __init__(self, pack, work, label, server=None):
        self.pack, self.work, self.label = pack, work, label
        self.audio = pack.audio
        self.rate, self.buffer = self.audio.rate, self.audio.buffer
        self.same_pass = SAME_PASS * self.rate
        self.last_press = None
        self.pending = []  # keys pressed and the answers heard, for timing
        self.recorder = self.ear = None
        self.listen_to(server, label)

    def listen_to(self, server, label):
        """Hears the game from now on in a capture named `label`, recorded
        from `server` if one is given; an ear on it. Called again, with a
        new label, after the server came back."""
        self.stop_listening()
        self.capture = os.path.join(self.work, label + ".raw")
        if server:
            self.recorder = server.record(self.capture)
        self.ear = self.pack.ear(self.capture)

    def stop_listening(self):
        if self.recorder and self.recorder.poll() is None:
            self.recorder.terminate()
            self.recorder.wait()
        if self.ear:
            self.ear.stop()

    def fail(self, message):
        raise Heard("%s: %s" % (self.label, message))

    def alive(self, what):
        """Fails, saying that the game ended while `what`, if it has."""

    def ended(self):
        """Whether the game has ended: nothing more will be heard."""
        return False

    def pressed(self, kind, start, end):
        """Files a key sent between monotonic `start` and `end`, of `kind`
        (menu move, Return, level key, ...), for the next answer heard;
        gives the capture position no answer can come before."""
        self.last_press = (kind, start, end)
        return self.ear.frames_at(start)

    def hear(self, after, expected, within, what, timed=True, skip=()):
        """Waits until the sounds expected after capture frame `after` have
        sounded and checks that they are the first ones heard there.
        `expected` is a list whose items are a recording's name or a tuple of
        names started together. Sounds named in `skip` are let pass: one
        that the next sound of its pass replaces is heard only when the
        mixer happens to run between the two. Gives the occurrences,
        grouped."""
        want = [list(e) if isinstance(e, tuple) else [e] for e in expected]
        count = sum(len(w) for w in want)
        deadline = time.monotonic() + within
        while True:
            self.ear.update()
            got = [o for o in self.ear.foreground(after) if o.name not in skip]
            settled = len(got) > count or (
                len(got) == count and
                self.ear.frames() > got[-1].onset + self.same_pass + self.buffer)
            if settled or time.monotonic() > deadline:
                break
            if self.ended():
                self.ear.update()
                got = [o for o in self.ear.foreground(after)
                       if o.name not in skip]
                break
            time.sleep(0.005)
        groups = grouped(got, self.audio, want)[:len(want)]
        names = [[o.name for o in g] for g in groups]
        if [sorted(g) for g in names] != [sorted(w) for w in want]:
            self.alive("%s was awaited (heard %s)" % (describe(want), describe(names)))
            self.fail("%s: expected %s, heard %s" % (
                what, describe(want), describe(names)))
        if timed:
            self.answered(what, groups[0][0])
        return groups

    def listen(self, after, count, within, what):
        """Waits for `count` sounds (or sounds started together) after
        capture frame `after`, whatever they are; gives them grouped."""
        deadline = time.monotonic() + within
        while True:
            self.ear.update()
            groups = grouped(self.ear.foreground(after), self.audio)
            if len(groups) > count or (
                    len(groups) == count and self.ear.frames() >
                    groups[-1][-1].onset + self.same_pass + self.buffer):
                return groups[:count]
            if time.monotonic() > deadline:
                self.fail("%s: expected %d sounds, heard %s" % (
                    what, count, describe([[o.name for o in g]
                                           for g in groups])))
            self.alive(what)
            time.sleep(0.005)

    def answered(self, what, answer):
        """Files the last key's answer, an Occurrence or a capture frame;
        an onset is read once the scenario is over, when it is final."""
        if self.last_press:
            self.pending.append((what,) + self.last_press + (answer,))
        self.last_press = None

    def key_timings(self):
        """(what, key kind, seconds from the key's start, from its return)
        to the writing of the mixer buffer carrying each key's answer."""
        self.ear.update()
        timings = []
        for what, kind, start, end, answer in self.pending:
            frame = answer.onset if isinstance(answer, Occurrence) else answer
            # A sound starts or stops at the head of a mixer buffer; the
            # edge found in the capture may land a little before that head.
            written = self.ear.written(
                int((frame + EDGE_SLACK) // self.buffer) * self.buffer)
            if written is not None:
                timings.append((what, kind, written - start, written - end))
        return timings

    def wait_end(self, occurrence, within, what):
        """Waits for `occurrence` to end, `within` seconds more than it
        lasts (the recordings of a voice pack last seconds)."""
        within += self.pack.whole[occurrence.name]
        deadline = time.monotonic() + within
        while occurrence.end is None:
            self.ear.update()
            if time.monotonic() > deadline:
                self.fail("%s: expected %s to end within %.1f s, it went on"
                          % (what, occurrence.name, within))
            self.alive("the end of %s was awaited" % occurrence.name)
            time.sleep(0.005)
        return occurrence.end

    def hear_out(self, occurrence, within, what):
        """Waits until `occurrence` has played out, its trailing silence too,
        and two mixer buffers more (the one holding its last frame, and the
        next): by then the mixer has let its channel go, as a player who
        heard it to its end would assume."""
        self.wait_end(occurrence, within, what)
        until = occurrence.onset + (self.pack.whole[occurrence.name] * self.rate
                                    + 2 * self.buffer)
        deadline = time.monotonic() + within
        while self.ear.frames() < until:
            if time.monotonic() > deadline:
                self.fail("%s: the capture stalled" % what)
            self.alive("%s was heard out" % occurrence.name)
            time.sleep(0.005)


def report(timings, audio):
    """Prints key-to-sound times by key kind: from the key's return (and
    from its start) to the writing of the first mixer buffer carrying the
    answer."""
    if not timings:
        return
    print("key-to-sound in ms, from xdotool's return (from its start); "
          "the capture comes in %.0f ms buffers:" % (1e3 * audio.buffer / audio.rate))
    kinds = {}
    for _, kind, start, end in timings:
        kinds.setdefault(kind, []).append((start * 1e3, end * 1e3))
    for kind, times in kinds.items():
        starts, ends = np.array(times).T
        print("  %-26s %3d keys: median %6.1f (%6.1f), max %6.1f (%6.1f)" % (
            kind, len(times), np.median(ends), np.median(starts), ends.max(),
            starts.max()))
