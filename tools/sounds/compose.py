#!/usr/bin/env python3
"""Scores of the two Sunken Temple music loops; writes menu.mid and game.mid.

usage: compose.py OUTDIR

Menu ("The Temple Gate"), D minor, 80 bpm, 20 bars = 60 s:
  intro (2 bars) kalimba and strings | A (8) marimba/kalimba interlock, hand drums,
  pan flute theme | B (8) higher flute answer, Eb colour chord | outro (2) thins out
  on A and falls back into the intro's D minor.
Game ("Drowned Galleries"), A minor over an A/E drone, 60 bpm, 20 bars = 80 s:
  ten two-bar chords, sparse kalimba figures, water drips, a distant shakuhachi
  twice, a temple bell at the top of each half; the last chord (E) leads home.
"""

import os
import sys

from midi import Song, pitch

# GM programs (0-based) and drum keys
MARIMBA, KALIMBA, PAN_FLUTE, SHAKUHACHI = 12, 108, 75, 77
SLOW_STRINGS, WARM_PAD, CHOIR_PAD, CONTRABASS = 49, 89, 91, 43
ACOUSTIC_BASS, HARP, TAIKO, TUBULAR_BELLS, CELESTA = 32, 46, 116, 14, 8
HI_BONGO, LO_BONGO, MUTE_CONGA, OPEN_CONGA, LOW_CONGA = 60, 61, 62, 63, 64
CABASA, MARACAS = 69, 70


def melody(track, start, phrase, vel, legato=0.95):
    """phrase: (note or None for a rest, beats) pairs played one after another."""
    t = start
    for note, dur in phrase:
        if note is not None:
            v = vel(note, t) if callable(vel) else vel
            track.note(t, dur * legato, note, v)
        t += dur
    return t


# ---------------------------------------------------------------- menu

# chord: (bass, strings voicing, marimba tones r/f/o/t/n, kalimba tones)
MENU_CHORDS = {
    "Dm":   ("D2",  ["D3", "A3", "D4", "F4"],  ["D4", "A4", "D5", "F5", "E5"]),
    "Bb":   ("Bb1", ["Bb2", "F3", "D4", "F4"], ["Bb3", "F4", "Bb4", "D5", "C5"]),
    "C":    ("C2",  ["C3", "G3", "E4", "G4"],  ["C4", "G4", "C5", "E5", "D5"]),
    "Gm":   ("G1",  ["G2", "D3", "Bb3", "D4"], ["G3", "D4", "G4", "Bb4", "A4"]),
    "Asus": ("A1",  ["A2", "E3", "D4", "E4"],  ["A3", "E4", "A4", "D5", "B4"]),
    "A":    ("A1",  ["A2", "E3", "C#4", "E4"], ["A3", "E4", "A4", "C#5", "B4"]),
    "F/A":  ("A1",  ["A2", "F3", "C4", "F4"],  ["F3", "C4", "F4", "A4", "G4"]),
    "Eb":   ("Eb2", ["Eb3", "Bb3", "Eb4", "G4"], ["Eb4", "Bb4", "Eb5", "G5", "F5"]),
    "A7sus": ("A1", ["A2", "E3", "D4", "G4"],  ["A3", "E4", "A4", "D5", "G4"]),
}

# bar -> chord names (half-bar chords as "X|Y")
MENU_PROGRESSION = (
    ["Dm", "Dm"]                                                    # intro
    + ["Dm", "Dm", "Bb", "C", "Dm", "Dm", "Gm", "Asus|A"]           # A
    + ["Bb", "F/A", "Gm", "Dm", "Bb", "C", "Eb", "A7sus|A"]         # B
    + ["Dm", "Asus|A"]                                              # outro
)

# sixteenth step -> tone index (0 root, 1 fifth, 2 octave, 3 tenth, 4 ninth)
MARIMBA_A = {0: 0, 2: 1, 4: 2, 6: 1, 8: 3, 10: 2, 12: 1, 14: 2}
MARIMBA_B = {0: 0, 2: 1, 3: 2, 4: 2, 6: 1, 8: 3, 10: 2, 11: 4, 12: 1, 14: 2}
MARIMBA_SPARSE = {0: 0, 4: 2, 8: 3, 12: 1}
KALIMBA_PAT = {3: 3, 5: 1, 7: 2, 11: 3, 13: 4, 15: 1}
KALIMBA_INTRO = {1: 2, 3: 3, 6: 1, 9: 2, 11: 4, 14: 3}

# sixteenth step -> (drum key, velocity)
DRUMS_A = {0: [(LOW_CONGA, 72)], 3: [(MUTE_CONGA, 42)], 6: [(MUTE_CONGA, 46)],
           7: [(LOW_CONGA, 50)], 9: [(HI_BONGO, 36)], 10: [(LOW_CONGA, 60)],
           12: [(OPEN_CONGA, 56)], 14: [(MUTE_CONGA, 40)], 15: [(HI_BONGO, 34)]}
DRUMS_B = {0: [(LOW_CONGA, 76)], 3: [(MUTE_CONGA, 46)], 5: [(LO_BONGO, 40)],
           6: [(MUTE_CONGA, 50)], 7: [(LOW_CONGA, 54)], 9: [(HI_BONGO, 40)],
           10: [(LOW_CONGA, 64)], 12: [(OPEN_CONGA, 60)], 13: [(LO_BONGO, 38)],
           14: [(MUTE_CONGA, 44)], 15: [(HI_BONGO, 40)]}

MENU_THEME_A = [  # pan flute over bars 2-9
    (None, 1), ("A4", .5), ("D5", .5), ("E5", 1), ("F5", 1),
    ("E5", .5), ("D5", .5), ("C5", .5), ("D5", 2.5),
    (None, .5), ("F5", .5), ("G5", 1), ("F5", .5), ("D5", .5), ("Bb4", 1),
    ("C5", 1.5), ("D5", .5), ("E5", 1), ("G5", 1),
    ("A5", 2), ("G5", .5), ("F5", .5), ("E5", .5), ("F5", .5),
    ("D5", 3), (None, 1),
    (None, .5), ("Bb4", .5), ("D5", .5), ("G5", .5), ("F5", 1), ("D5", 1),
    ("E5", 1.5), ("D5", .5), ("C#5", 2),
]
MENU_THEME_B = [  # bars 10-17, answering higher; the Eb bar is the temple's odd colour
    ("F5", 1), ("Bb5", 1.5), ("A5", .5), ("G5", 1),
    ("A5", 2), ("C6", 1), ("A5", 1),
    ("G5", 1.5), ("F5", .5), ("D5", 1), ("F5", 1),
    ("E5", .5), ("F5", .5), ("D5", 3),
    (None, 1), ("D5", .5), ("F5", .5), ("Bb5", 1), ("A5", 1),
    ("G5", 1), ("E5", 1), ("C6", 1.5), ("Bb5", .5),
    ("Bb5", 1.5), ("G5", .5), ("Eb5", 1), ("F5", .5), ("G5", .5),
    ("A5", 2), ("G5", .5), ("E5", .5), ("C#5", 1),
    ("D5", 3), (None, 1),                    # into the outro
]


def chord_at(progression, chords, bar, half):
    names = progression[bar].split("|")
    return chords[names[min(half, len(names) - 1)]]


def compose_menu():
    s = Song("The Temple Gate", bpm=80, beats_per_bar=4, bars=20, tail_beats=8, seed=1907)
    marimba = s.track("Marimba", 0, MARIMBA, volume=96, pan=46, reverb=50)
    kalimba = s.track("Kalimba", 1, KALIMBA, volume=127, pan=84, reverb=60)
    flute = s.track("Pan flute", 2, PAN_FLUTE, volume=100, pan=64, reverb=70, chorus=20)
    strings = s.track("Strings", 3, SLOW_STRINGS, volume=74, pan=64, reverb=80, chorus=40)
    bass = s.track("Bass", 4, ACOUSTIC_BASS, volume=92, pan=64, reverb=30)
    harp = s.track("Harp", 5, HARP, volume=80, pan=36, reverb=70)
    taiko = s.track("Taiko", 6, TAIKO, volume=70, pan=64, reverb=70)
    drums = s.track("Hand drums", 9, 0, volume=120, pan=58, reverb=45)

    intro, a_sec, b_sec, outro = range(0, 2), range(2, 10), range(10, 18), range(18, 20)

    for bar in range(s.bars):
        for half in (0, 1):
            bass_note, voicing, tones = chord_at(MENU_PROGRESSION, MENU_CHORDS, bar, half)
            t0 = s.bar(bar, 2 * half)
            whole = len(MENU_PROGRESSION[bar].split("|")) == 1
            if whole and half == 1:
                continue
            span = 4 if whole else 2

            # strings: held chord, swelling in the intro and B
            vel = 50 if bar in intro or bar in outro else 58 if bar in a_sec else 64
            strings.chord(t0, span - 0.05, voicing, vel)

            # bass: root and a push on the "and" of 3 (silent in the intro)
            if bar in a_sec or bar in b_sec or (bar in outro and half == 0):
                root = pitch(bass_note)
                if whole:
                    bass.note(t0, 1.4, root, 84)
                    bass.note(t0 + 2.5, 0.45, root + 12, 62)
                    bass.note(t0 + 3, 0.9, root + 7, 70)
                else:
                    bass.note(t0, 1.4, root, 80)
                    bass.note(t0 + 1.5, 0.45, root + 7, 62)

            # marimba and kalimba interlock, sixteenth steps
            steps = range(8 * half, 8 * half + 8) if not whole else range(16)
            if bar in intro:
                m_pat, k_pat, m_vel, k_vel = {}, KALIMBA_INTRO, 0, 80
            elif bar in a_sec:
                m_pat, k_pat, m_vel, k_vel = MARIMBA_A, KALIMBA_PAT, 74, 74
            elif bar in b_sec:
                m_pat, k_pat, m_vel, k_vel = MARIMBA_B, KALIMBA_PAT, 78, 80
            else:
                m_pat, k_pat, m_vel, k_vel = MARIMBA_SPARSE, KALIMBA_INTRO, 66, 76
            for step in steps:
                beat = s.bar(bar, step / 4)
                if step in m_pat:
                    accent = 10 if step % 8 == 0 else 0
                    marimba.note(beat, 0.45, tones[m_pat[step]], m_vel + accent,
                                 exact=beat == 0)
                if step in k_pat:
                    kalimba.note(beat, 0.6, pitch(tones[k_pat[step]]) + 12, k_vel)

    # pan flute: theme A, then B running into the outro
    flute_vel = lambda note, t: 84 if pitch(note) >= pitch("A5") else 76
    melody(flute, s.bar(2), MENU_THEME_A, flute_vel)
    melody(flute, s.bar(10), MENU_THEME_B, flute_vel)
    flute.ramp(s.bar(18), 4, 11, 127, 70)      # the held D dies away in the outro
    flute.cc(s.bar(19, 3.5), 11, 127)

    # harp: rising A arpeggio lifting into B; a falling one lands the intro
    for i, n in enumerate(["A3", "C#4", "E4", "A4", "C#5", "E5", "G5", "A5"]):
        harp.note(s.bar(9, 2 + i * 0.25), 2 - i * 0.2, n, 60 + 2 * i)
    for i, n in enumerate(["D6", "A5", "F5", "E5", "D5", "A4", "F4", "D4"]):
        harp.note(s.bar(1, 2 + i * 0.25), 2.5 - i * 0.2, n, 66 - 2 * i)
    for i, n in enumerate(["E5", "C#5", "A4", "E4"]):          # outro, towards the loop point
        harp.note(s.bar(19, 2 + i * 0.5), 1.6, n, 50 - 3 * i)

    # taiko marks the start of each section, softly
    for bar, vel in ((2, 74), (10, 80), (18, 60)):
        taiko.note(s.bar(bar), 2, "D2", vel)
    taiko.note(s.bar(17, 3.5), 0.5, "D2", 46)

    # hand drums
    for bar in range(s.bars):
        if bar in a_sec or bar in b_sec or bar == 18:
            pattern = DRUMS_B if bar in b_sec else DRUMS_A
            for step, hits in pattern.items():
                for key, vel in hits:
                    drums.note(s.bar(bar, step / 4), 0.2, key, vel - (8 if bar == 18 else 0))
            shaker_vel = 30 if bar in b_sec else 22
            for step in range(0, 16, 1 if bar in b_sec else 2):
                drums.note(s.bar(bar, step / 4), 0.1, MARACAS if step % 2 == 0 else CABASA,
                           shaker_vel + (8 if step % 4 == 2 else 0))
        elif bar in intro:
            drums.note(s.bar(bar), 0.5, LOW_CONGA, 58, exact=bar == 0)
            drums.note(s.bar(bar, 2.5), 0.3, MUTE_CONGA, 34)
    # fill in the last bar, leading round to the top of the loop
    for step, key, vel in ((8, LOW_CONGA, 50), (10, MUTE_CONGA, 40), (12, OPEN_CONGA, 46),
                           (13, HI_BONGO, 38), (14, LOW_CONGA, 52), (15, HI_BONGO, 42)):
        drums.note(s.bar(19, step / 4), 0.2, key, vel)
    return s


# ---------------------------------------------------------------- game

# two bars each: (bass, pad voicing, pluck pool)
GAME_CHORDS = [
    ("A1", ["A3", "C4", "E4", "B4"]),          # Am(add9)
    ("F2", ["F3", "A3", "C4", "E4"]),          # Fmaj7
    ("D2", ["D3", "F3", "A3", "E4"]),          # Dm9
    ("A1", ["E3", "A3", "C4", "E4"]),          # Am
    ("F2", ["F3", "A3", "B3", "E4"]),          # Fmaj7#11, the Lydian unease
    ("E2", ["E3", "G3", "B3", "D4"]),          # Em7
    ("F2", ["F3", "A3", "D4", "E4"]),          # Dm(add9)/F
    ("Bb1", ["Bb2", "F3", "A3", "D4"]),        # Bbmaj7 against the A drone
    ("C2", ["C3", "E3", "A3", "B3"]),          # Am(add9)/C
    ("E2", ["E3", "A3", "B3", "E4"]),          # Esus4 -> E (G# in the second bar)
]

# kalimba figures: (bar, beat, note, velocity); spaced so silence stays part of the music
GAME_PLUCKS = [
    (0, 1.0, "E5", 58), (0, 1.5, "A5", 54), (0, 2.0, "B5", 60), (0, 3.0, "C6", 52),
    (1, 0.5, "B5", 46), (1, 1.0, "E5", 44),
    (2, 2.0, "F5", 50), (2, 2.5, "A5", 48), (3, 0.0, "E5", 54), (3, 2.5, "C5", 40),
    (4, 1.0, "D5", 52), (4, 1.5, "A5", 50), (4, 2.0, "E5", 56), (5, 1.0, "F5", 42),
    (6, 1.0, "E5", 58), (6, 1.5, "A5", 54), (6, 2.0, "B5", 60), (6, 3.0, "G5", 50),
    (7, 0.0, "E5", 48), (7, 1.5, "D5", 42),
    (8, 0.5, "B5", 52), (8, 1.0, "A5", 48), (8, 2.0, "E5", 46),
    (10, 2.0, "D5", 44), (11, 0.0, "B4", 40),
    (12, 1.0, "D5", 52), (12, 1.5, "A5", 50), (12, 2.0, "E5", 54), (13, 0.5, "F5", 40),
    (14, 0.5, "E5", 50), (14, 1.0, "F5", 52), (14, 2.0, "A5", 48), (15, 0.0, "D5", 44),
    (16, 1.0, "E5", 58), (16, 1.5, "A5", 54), (16, 2.0, "B5", 60), (16, 3.0, "E6", 52),
    (17, 0.5, "C6", 46), (17, 1.0, "B5", 44),
    (18, 0.0, "B4", 46), (18, 2.0, "E5", 50), (19, 0.0, "G#5", 48), (19, 2.0, "B5", 42),
    (19, 3.0, "E5", 36),
]

# water drips: beat, note, velocity; each gets a quiet echo off the gallery walls
GAME_DRIPS = [
    (2.75, "A6", 62), (9.5, "E7", 54), (17.0, "C7", 58), (23.5, "G6", 60),
    (29.25, "D7", 52), (36.0, "A6", 58), (44.5, "E7", 56), (51.0, "C7", 54),
    (57.75, "G6", 60), (63.25, "A6", 52), (70.5, "D7", 56), (76.75, "E7", 50),
]

GAME_FLUTE_1 = [  # bars 8-11, over Fmaj7#11 and Em7
    (None, 1), ("E5", 2), ("D5", .5), ("E5", .5),
    ("B4", 3), (None, 1),
    (None, 1.5), ("G4", .5), ("A4", 1), ("B4", 1),
    ("E4", 3.5), (None, .5),
]
GAME_FLUTE_2 = [  # bars 14-17, over Bbmaj7 and Am/C
    (None, .5), ("A4", 1.5), ("C5", .5), ("D5", 1.5),
    ("E5", 2), ("D5", 1), ("C5", 1),
    ("B4", 4),
    ("A4", 3), (None, 1),
]


def compose_game():
    s = Song("Drowned Galleries", bpm=60, beats_per_bar=4, bars=20, tail_beats=10, seed=2203,
             swing_ticks=10, vel_spread=6)
    drone = s.track("Drone", 0, WARM_PAD, volume=64, pan=64, reverb=90, chorus=60)
    pad = s.track("Pad", 1, CHOIR_PAD, volume=52, pan=64, reverb=100, chorus=50)
    bass = s.track("Contrabass", 2, CONTRABASS, volume=78, pan=60, reverb=80)
    pluck = s.track("Kalimba", 3, KALIMBA, volume=127, pan=78, reverb=90)
    drip = s.track("Drips", 4, MARIMBA, volume=110, pan=40, reverb=110)
    flute = s.track("Shakuhachi", 5, SHAKUHACHI, volume=96, pan=52, reverb=110, chorus=20)
    bell = s.track("Bell", 6, TUBULAR_BELLS, volume=90, pan=70, reverb=110)
    strings = s.track("Strings", 7, SLOW_STRINGS, volume=80, pan=64, reverb=100, chorus=40)

    # drone: A and E, restruck every 4 bars under a slow breath of expression
    for bar in range(0, s.bars, 4):
        drone.chord(s.bar(bar), 16, ["A2", "E3"], 70)
    for bar in range(0, s.bars, 2):
        drone.ramp(s.bar(bar), 4, 11, 100, 127)
        drone.ramp(s.bar(bar, 4), 4, 11, 127, 100)

    for i, (root, voicing) in enumerate(GAME_CHORDS):
        t0 = s.bar(2 * i)
        if i == len(GAME_CHORDS) - 1:          # Esus4 resolving to E before the loop returns
            pad.chord(t0, 3.95, voicing, 52)
            pad.chord(t0 + 4, 3.95, ["E3", "G#3", "B3", "E4"], 50)
        else:
            pad.chord(t0, 7.95, voicing, 52)
        bass.note(t0, 7.9, root, 58)
        bass.ramp(t0, 4, 11, 70, 120)
        bass.ramp(t0 + 4, 3.9, 11, 120, 70)
        if i in (4, 5, 7, 8):                  # strings thicken the middle of the loop
            strings.chord(t0, 7.9, [pitch(n) + 12 for n in voicing[1:]], 44)
            strings.ramp(t0, 4, 11, 40, 110)
            strings.ramp(t0 + 4, 3.9, 11, 110, 40)

    for bar, beat, note, vel in GAME_PLUCKS:
        pluck.note(s.bar(bar, beat), 1.5, note, vel + 20)

    # drips: a short high marimba tone bent upward, like a drop hitting still water
    drip.bend_range(12)
    for beat, note, vel in GAME_DRIPS:
        for echo, scale in ((0.0, 1.0), (0.375, 0.45)):
            t = beat + echo
            drip.bend(t - 0.01, 0.0)
            drip.note(t, 0.12, note, round(vel * scale))
            for k in range(1, 5):
                drip.bend(t + 0.012 * k, 0.06 * k)

    melody(flute, s.bar(8), GAME_FLUTE_1, 58, legato=0.98)
    melody(flute, s.bar(14), GAME_FLUTE_2, 54, legato=0.98)
    for start in (8, 14):
        flute.ramp(s.bar(start), 2, 11, 80, 120)
        flute.ramp(s.bar(start + 3), 4, 11, 120, 60)
        flute.cc(s.bar(start + 4), 11, 80)

    bell.note(s.bar(0), 6, "A3", 60, exact=True)
    bell.note(s.bar(10), 6, "E3", 52)
    return s


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, song in (("menu", compose_menu()), ("game", compose_game())):
        path = os.path.join(out, name + ".mid")
        song.write(path)
        print(f"{path}: {song.title}, {song.bars} bars at {song.bpm} bpm = {song.seconds:g} s")


if __name__ == "__main__":
    main()
