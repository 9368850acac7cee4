#!/bin/sh
# Rebuilds content/sounds/{menu,game,grind}.mp3 from the sources in this folder.
# Needs: python3 fluidsynth fluid-soundfont-gm sox lame
# usage: tools/sounds/build.sh [OUTDIR]   (default: content/sounds)
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
OUT=${1:-$HERE/../../content/sounds}
SF2=/usr/share/sounds/sf2/FluidR3_GM.sf2
RATE=44100
TMP=$(mktemp -d)
if [ -n "${KEEP_TMP:-}" ]; then echo "work files kept in $TMP"; else trap 'rm -rf "$TMP"' EXIT; fi

for tool in python3 fluidsynth sox soxi lame; do
    command -v "$tool" >/dev/null || { echo "build.sh: $tool is missing" >&2; exit 1; }
done
[ -f "$SF2" ] || { echo "build.sh: $SF2 is missing (package fluid-soundfont-gm)" >&2; exit 1; }
mkdir -p "$OUT"

# sox -R: fixed seeds for noise and dither, so every build gives the same files
SOX="sox -R -V1"
export PYTHONDONTWRITEBYTECODE=1

python3 "$HERE/compose.py" "$HERE"

# finish IN.wav NAME TARGET_LUFS KBPS: level, 16 bits, MP3
finish() {
    set -- "$@" $(python3 "$HERE/loudness.py" "$1")
    # Gain to the target loudness, but never past a -1.5 dBFS sample peak (the MP3
    # encoder adds a few tenths of a dB).
    gain=$(python3 -c "print(round(min($3 - $5, -1.5 - $6), 2))")
    w=$TMP/$2
    $SOX "$1" -b 16 "$w.final.wav" gain "$gain"
    lame --silent --noreplaygain -q 2 -b "$4" -m j "$w.final.wav" "$OUT/$2.mp3"
    set -- "$2" $(python3 "$HERE/loudness.py" "$w.final.wav")
    echo "$1.mp3: $(soxi -D "$w.final.wav") s, $2 LUFS, peak $3 dBFS (gain $gain dB)," \
         "$(($(stat -c %s "$OUT/$1.mp3") / 1024)) KiB"
}

# music NAME LOOP_SECONDS TARGET_LUFS KBPS [EXTRA_SOX_EFFECTS...]
music() {
    name=$1 seconds=$2 target=$3 kbps=$4
    shift 4
    n=$((seconds * RATE))
    w=$TMP/$name

    fluidsynth -ni -q -F "$w.raw" -T raw -O float -E little -r $RATE -g 0.5 \
        -o synth.reverb.room-size=0.75 -o synth.reverb.damp=0.35 \
        -o synth.reverb.width=0.9 -o synth.reverb.level=0.8 \
        "$SF2" "$HERE/$name.mid" >/dev/null
    raw="-t f32 -r $RATE -c 2 $w.raw"

    # Whatever rings past the loop point (releases, reverb) belongs to the start of
    # the next pass: fold it back onto the start, so the loop is the steady state.
    $SOX $raw "$w.body.wav" trim 0 "${n}s"
    $SOX $raw "$w.tail.wav" trim "${n}s"
    $SOX -m -v 1 "$w.body.wav" -v 1 "$w.tail.wav" "$w.loop.wav"

    # Stateful effects run over three passes and keep the middle one: that pass has
    # the effect's state of a loop that has been playing, at both of its ends.
    $SOX "$w.loop.wav" "$w.loop.wav" "$w.loop.wav" "$w.tri.wav" highpass 28 "$@"
    $SOX "$w.tri.wav" "$w.mid.wav" trim "${n}s" "${n}s"

    finish "$w.mid.wav" "$name" "$target" "$kbps"
    echo "  loop seam: $(python3 "$HERE/seam.py" "$w.final.wav")"
}

music menu 60 -16 160
music game 80 -20 160

mkdir "$TMP/grind"
sh "$HERE/grind.sh" "$TMP/grind" "$TMP/grind.mid.wav"
finish "$TMP/grind.mid.wav" grind -16 160
