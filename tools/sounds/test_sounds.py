#!/usr/bin/env python3
"""Checks of the sound tools: python3 -B -m unittest discover -s tools/sounds"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compose  # noqa: E402
import loudness  # noqa: E402
from midi import Song, vlq  # noqa: E402


def parse_smf(data):
    """-> (format, ticks per quarter, [[(tick, status, data...)...] per track])"""
    assert data[:4] == b"MThd"
    length, fmt, ntracks, tpq = struct.unpack(">IHHH", data[4:14])
    assert length == 6
    i, tracks = 14, []
    while i < len(data):
        assert data[i:i + 4] == b"MTrk", f"chunk at {i}"
        n = struct.unpack(">I", data[i + 4:i + 8])[0]
        body, i = data[i + 8:i + 8 + n], i + 8 + n
        j, tick, events = 0, 0, []
        while j < len(body):
            delta = 0
            while True:
                b = body[j]
                j += 1
                delta = (delta << 7) | (b & 0x7F)
                if b < 0x80:
                    break
            tick += delta
            status = body[j]
            if status == 0xFF:
                kind, size = body[j + 1], body[j + 2]
                events.append((tick, status, kind))
                j += 3 + size
            else:
                size = 1 if status >> 4 in (0xC, 0xD) else 2
                events.append((tick, status) + tuple(body[j + 1:j + 1 + size]))
                j += 1 + size
        tracks.append(events)
    assert len(tracks) == ntracks
    return fmt, tpq, tracks


class MidiWriterTest(unittest.TestCase):
    def test_variable_length_quantities(self):
        for value, encoded in ((0, b"\x00"), (0x7F, b"\x7f"), (0x80, b"\x81\x00"),
                               (0x3FFF, b"\xff\x7f"), (0x4000, b"\x81\x80\x00"),
                               (0x0FFFFFFF, b"\xff\xff\xff\x7f")):
            self.assertEqual(vlq(value), encoded, value)

    def test_restruck_key_ends_the_earlier_note_only(self):
        s = Song("t", 60, 4, 2, 1, seed=1, swing_ticks=0, vel_spread=0)
        t = s.track("x", 0, 0)
        t.note(4, 2, "C4", 80)
        t.note(1, 1, "C4", 80)      # written later, earlier in time: leaves the first alone
        t.note(5, 1, "C4", 80)      # struck while the first still sounds
        _, tpq, tracks = parse_smf(s.smf())
        notes = [(e[0], e[1] >> 4) for e in tracks[1] if e[1] >> 4 in (8, 9)]
        self.assertEqual(notes, [(1 * tpq, 9), (2 * tpq, 8), (4 * tpq, 9), (5 * tpq, 8),
                                 (5 * tpq, 9), (6 * tpq, 8)])

    def test_scores_are_well_formed_loops(self):
        for make in (compose.compose_menu, compose.compose_game):
            song = make()
            fmt, tpq, tracks = parse_smf(song.smf())
            self.assertEqual(fmt, 1)
            self.assertGreaterEqual(song.seconds, 45, song.title)
            self.assertEqual(song.seconds * 44100 % 1, 0, "loop must be whole samples")
            end = (song.length + song.tail) * tpq
            for events in tracks:
                self.assertEqual(events[-1][1:], (0xFF, 0x2F), "track ends with end-of-track")
                self.assertEqual(events[-1][0], end)
                sounding = set()
                for e in events:
                    kind, key = e[1] >> 4, (e[1] & 15, e[2]) if len(e) > 2 else None
                    if kind == 9 and e[3] > 0:
                        self.assertNotIn(key, sounding, f"{song.title}: key restruck at {e[0]}")
                        sounding.add(key)
                    elif kind == 8:
                        sounding.discard(key)
                self.assertFalse(sounding, f"{song.title}: notes left hanging")
            ons = [e[0] for tr in tracks for e in tr if e[1] >> 4 == 9]
            self.assertEqual(min(ons), 0, "the loop starts sounding at once")
            self.assertLess(max(ons), song.length * tpq, "every note starts inside the loop")


class LoudnessTest(unittest.TestCase):
    def setUp(self):
        # Not skipped: tools/setup.sh --test installs sox, and a skip here went unseen on every run.
        self.assertTrue(shutil.which("sox") and shutil.which("soxi"), "sox is missing: run sh tools/setup.sh --test")

    def test_sine_reference_levels(self):
        # BS.1770: a 997 Hz sine at -20 dBFS reads -20 LUFS in both channels, -23.01 in one.
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "sine.wav")
            for remix, expected in (("1 1", -20.0), ("1 0", -23.01)):
                subprocess.run(["sox", "-R", "-n", "-r", "44100", "-c", "2", path, "synth", "5",
                                "sine", "997", "gain", "-n", "-20", "remix"] + remix.split(),
                               check=True)
                integrated, peak = loudness.measure(path)
                self.assertAlmostEqual(integrated, expected, delta=0.05)
                self.assertAlmostEqual(peak, -20.0, delta=0.05)


if __name__ == "__main__":
    unittest.main()
