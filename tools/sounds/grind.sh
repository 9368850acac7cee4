#!/bin/sh
# The idol's mechanism: a stone disk dragged round on stone, then a knock as it seats.
# Pure sox synthesis. usage: grind.sh WORKDIR OUT.wav
# Stone on stone is irregular: every layer is a noise or tone multiplied (sox -T) by slow
# noise envelopes (stick-slip judder, crackle, surges of effort) rather than a steady tremolo.
set -eu
W=$1 OUT=$2
S="sox -R -V1"
R="-r 44100"
L=2.1   # length of the drag; the knock and the hall's reverb follow

# Independent noises: sox -R always starts its generator from the same seed, so every
# layer takes its own stretch of one long stream.
noise() { $S -n $R -c 2 "$W/$1" synth 40 "$2" "$2" trim "$3" $L; }
noise n_rub.wav brownnoise 1
noise n_scrape.wav pinknoise 5
noise n_judder.wav brownnoise 9
noise n_surge.wav brownnoise 13
noise n_grit.wav whitenoise 17

# envelopes, kept positive with dcshift
$S "$W/n_judder.wav" "$W/e_judder.wav" lowpass 30 lowpass 30 highpass 3 norm -5 dcshift 0.45
$S "$W/n_grit.wav" "$W/e_grit.wav" lowpass 70 lowpass 70 highpass 8 norm -6 dcshift 0.35
$S "$W/n_surge.wav" "$W/e_surge.wav" lowpass 4 lowpass 4 norm -10 dcshift 0.68

# carriers: the low rub, the gritty scrape, and a groan whose pitch sags under the load
$S "$W/n_rub.wav" "$W/c_rub.wav" lowpass 650 highpass 60 norm -1
$S "$W/n_scrape.wav" "$W/c_scrape.wav" bandpass 1400 1.1q bandpass 2600 1.1q norm -1
$S -n $R -c 2 "$W/c_groan.wav" synth $L sawtooth 58:43 sawtooth 58.7:43.5 \
    lowpass 420 overdrive 8 lowpass 700 highpass 35 norm -1

layer() {  # carrier x envelope x surge
    $S -T "$W/c_$1.wav" "$W/e_$2.wav" "$W/t_$1.wav"
    $S -T "$W/t_$1.wav" "$W/e_surge.wav" "$W/m_$1.wav"
}
layer rub judder
layer scrape grit
layer groan judder

# the knock: a falling low thump with a little noise in it, landing as the drag stops
$S -n $R -c 2 "$W/thud.wav" synth 0.45 sine 75:36 sine 74:36 synth 0.45 brownnoise mix \
    fade q 0.003 0.45 0.42 lowpass 300 pad 1.8

$S -m -v 1 "$W/m_rub.wav" -v 0.8 "$W/m_scrape.wav" -v 0.8 "$W/m_groan.wav" "$W/body.wav" \
    fade h 0.05 0 0.35
$S -m -v 0.9 "$W/body.wav" -v 0.8 "$W/thud.wav" "$W/dry.wav"
# a stone hall round it; the fade closes the reverb tail
$S "$W/dry.wav" "$OUT" pad 0 0.6 reverb 30 55 60 100 6 -3 fade q 0 -0 0.3
