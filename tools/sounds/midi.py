"""A small Standard MIDI File writer (format 1) and a beat-based score model.

Times in a score are in beats (quarter notes); the writer turns them into ticks.
Every song is a loop: `length` beats long, followed by `tail` beats of silence so
that the renderer lets releases and reverb ring out (the build folds that tail
back onto the start of the loop).
"""

import random
import struct

TPQ = 480  # ticks per quarter note

_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """'C4' -> 60, 'F#3' -> 54, 'Bb2' -> 46; integers pass through."""
    if isinstance(name, int):
        return name
    pc = _NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pc += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + pc


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self, song, name, channel, program, volume, pan, reverb, chorus):
        self.song = song
        self.name = name
        self.channel = channel
        self.events = []  # (tick, order, bytes): order puts note-offs before note-ons
        self.sounding = {}  # key -> [(note-on tick, index of its note-off event)]
        for cc, value in ((0, 0), (32, 0), (7, volume), (10, pan), (11, 127),
                          (91, reverb), (93, chorus)):
            self._at(0, 0, bytes([0xB0 | channel, cc, value]))
        self._at(0, 1, bytes([0xC0 | channel, program]))

    def _at(self, tick, order, data):
        self.events.append((max(0, tick), order, data))

    def _tick(self, beat, jitter=True):
        tick = round(beat * TPQ)
        if jitter and self.song.swing_ticks:
            tick += self.song.rng.randint(-self.song.swing_ticks, self.song.swing_ticks)
        return max(0, tick)

    def note(self, beat, dur, note, vel, exact=False):
        """One note; `exact` skips the humanising jitter (for notes on the loop's first tick)."""
        key = pitch(note)
        if not exact and self.song.vel_spread:
            vel += self.song.rng.randint(-self.song.vel_spread, self.song.vel_spread)
        vel = min(127, max(1, vel))
        on = self._tick(beat, jitter=not exact and beat > 0)
        off = max(on + 1, round((beat + dur) * TPQ))
        # A note-off releases every sounding voice of its key, so where two notes of one
        # key overlap, the earlier one ends as the later one is struck.
        for other_on, off_index in self.sounding.setdefault(key, []):
            other_off = self.events[off_index][0]
            if other_on <= on < other_off:
                self.events[off_index] = (on,) + self.events[off_index][1:]
            elif on < other_on < off:
                off = other_on
        self._at(on, 2, bytes([0x90 | self.channel, key, vel]))
        self._at(off, 0, bytes([0x80 | self.channel, key, 0]))
        self.sounding[key].append((on, len(self.events) - 1))

    def chord(self, beat, dur, notes, vel, roll=0.0):
        for i, n in enumerate(notes):
            self.note(beat + i * roll, dur - i * roll, n, vel)

    def cc(self, beat, number, value):
        self._at(round(beat * TPQ), 1, bytes([0xB0 | self.channel, number, int(value)]))

    def ramp(self, beat, dur, number, start, end, step=0.125):
        """A straight controller ramp, e.g. expression swells."""
        n = max(1, int(dur / step))
        for i in range(n + 1):
            self.cc(beat + i * dur / n, number, round(start + (end - start) * i / n))

    def bend_range(self, semitones):
        for cc, value in ((101, 0), (100, 0), (6, semitones), (38, 0), (101, 127), (100, 127)):
            self._at(0, 0, bytes([0xB0 | self.channel, cc, value]))

    def bend(self, beat, amount):
        """Pitch bend, amount in -1..1 of the bend range."""
        value = max(0, min(16383, 8192 + round(amount * 8191)))
        self._at(round(beat * TPQ), 1, bytes([0xE0 | self.channel, value & 0x7F, value >> 7]))

    def chunk(self, end_tick):
        data = bytearray()
        name = self.name.encode("ascii")
        data += vlq(0) + b"\xff\x03" + vlq(len(name)) + name
        last = 0
        for tick, _, ev in sorted(self.events, key=lambda e: (e[0], e[1])):
            data += vlq(tick - last) + ev
            last = tick
        # An idle controller at the very end keeps the player running through the tail.
        data += vlq(max(0, end_tick - last)) + bytes([0xB0 | self.channel, 110, 0])
        data += vlq(0) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


class Song:
    def __init__(self, title, bpm, beats_per_bar, bars, tail_beats, seed,
                 swing_ticks=6, vel_spread=5):
        assert 60_000_000 % bpm == 0, "tempo must be a whole number of microseconds"
        self.title = title
        self.bpm = bpm
        self.bpb = beats_per_bar
        self.bars = bars
        self.length = bars * beats_per_bar
        self.tail = tail_beats
        self.rng = random.Random(seed)
        self.swing_ticks = swing_ticks
        self.vel_spread = vel_spread
        self.tracks = []

    @property
    def seconds(self):
        return self.length * 60 / self.bpm

    def bar(self, index, beat=0.0):
        return index * self.bpb + beat

    def track(self, name, channel, program, volume=100, pan=64, reverb=40, chorus=0):
        t = Track(self, name, channel, program, volume, pan, reverb, chorus)
        self.tracks.append(t)
        return t

    def smf(self):
        end_tick = (self.length + self.tail) * TPQ
        tempo = bytearray()
        title = self.title.encode("ascii")
        tempo += vlq(0) + b"\xff\x03" + vlq(len(title)) + title
        tempo += vlq(0) + b"\xff\x51\x03" + struct.pack(">I", 60_000_000 // self.bpm)[1:]
        tempo += vlq(0) + b"\xff\x58\x04" + bytes([self.bpb, 2, 24, 8])
        tempo += vlq(end_tick) + b"\xff\x2f\x00"
        tempo_chunk = b"MTrk" + struct.pack(">I", len(tempo)) + bytes(tempo)
        head = b"MThd" + struct.pack(">IHHH", 6, 1, len(self.tracks) + 1, TPQ)
        return head + tempo_chunk + b"".join(t.chunk(end_tick) for t in self.tracks)

    def write(self, path):
        with open(path, "wb") as f:
            f.write(self.smf())
