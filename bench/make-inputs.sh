#!/usr/bin/env bash
# Makes the benchmark inputs in build/bench-inputs/ with sox and lame (they are large, so they are
# made here rather than committed). Files already there are kept; pass --force to make them again.
#
# The signal is music-like on purpose: silence or a lone tone decodes unrealistically fast, since
# the decoder's Huffman stage then has almost nothing to do. Each channel gets three tones with
# harmonics sweeping in different directions, a slow swell in loudness and quiet pink noise.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh bench

out=build/bench-inputs
mkdir -p "$out"
force=0
if [ "${1:-}" = "--force" ]; then force=1; fi

# Writes SECONDS of the signal at RATE Hz with CHANNELS channels as a WAV stream on stdout.
signal() {
    local rate=$1 channels=$2 seconds=$3
    local tones="sox -n -r $rate -c 2 -p \
        synth $seconds sawtooth 110/440 sawtooth 147/587 \
        synth $seconds sine mix 880/330 sine mix 660/1760 \
        synth $seconds triangle mix 220/1760 triangle mix 1320/275 \
        tremolo 0.25 60"
    local noise="sox -n -r $rate -c 2 -p synth $seconds pinknoise pinknoise"
    # sox cannot seek back in a pipe to patch the WAV length; lame reads to the end regardless.
    sox -V1 -m -v 1 "|$tones" -v 0.05 "|$noise" -c "$channels" -t wav - gain -n -3
}

# encode NAME RATE CHANNELS SECONDS LAME-OPTIONS...
encode() {
    local name=$1 rate=$2 channels=$3 seconds=$4
    shift 4
    local target="$out/$name"
    if [ -s "$target" ] && [ "$force" -eq 0 ]; then
        echo "kept   $target"
        return
    fi
    # lame would pick a lower output rate on its own for some bit rates; keep the input's.
    local resample
    resample=$(awk -v r="$rate" 'BEGIN { printf "%g", r / 1000 }')
    signal "$rate" "$channels" "$seconds" |
        lame --quiet --noreplaygain --resample "$resample" "$@" - "$target.part"
    mv "$target.part" "$target"
    echo "made   $target"
}

encode cbr128_44k_stereo.mp3 44100 2 180 -b 128
encode vbr2_44k_stereo.mp3 44100 2 180 -V 2
encode cbr160_48k_stereo.mp3 48000 2 180 -b 160
encode cbr64_22k_mono.mp3 22050 1 180 -m m -b 64
# Only for the memory benchmark.
encode long60min_cbr128_44k_stereo.mp3 44100 2 3600 -b 128

ls -l "$out"
