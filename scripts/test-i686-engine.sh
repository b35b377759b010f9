#!/usr/bin/env bash
# The engine as 32-bit code: the unit test suites that need no window and talvero-render, built
# for 32-bit x86 Linux with Debian's i686 cross compiler (libmad compiled from third_party/libmad
# with its FPM_INTEL multiply, x87 floating point, as in the i686 Windows program) and run under
# qemu-i386. Then talvero-render's WAV of every committed fixture, and of a few more files made
# here at the rates and modes the fixtures lack, must equal the native 64-bit build's byte for
# byte.
#
#   scripts/test-i686-engine.sh        # builds what is missing (build/linux-i686, build/native)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

scripts/setup.sh native fixtures i686

jobs=$(nproc)
cmake --preset linux-i686
cmake --build --preset linux-i686 -j "$jobs"
ctest --preset linux-i686 -j "$jobs"

cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs" --target talvero-render
native_render="$root/build/native/bin/talvero-render"
i686_render="$root/build/linux-i686/bin/talvero-render"
file "$i686_render" | grep -q "ELF 32-bit LSB executable, Intel 80386" ||
    { echo "test-i686-engine: $i686_render is not a 32-bit x86 program" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Files for the decoder's other paths: MPEG-2 and MPEG-2.5 (half and quarter rates), mono,
# joint and plain stereo, the highest bit rate. Columns: name, rate, channels, lame options.
while read -r name rate channels options; do
    sox -n -r "$rate" -c "$channels" "$work/$name.wav" synth 1.2 sine 200-3000 sine 310-90 gain -3
    # shellcheck disable=SC2086 # the options are words
    lame --quiet --noreplaygain $options "$work/$name.wav" "$work/$name.mp3"
done <<'EOF'
mpeg1_48k_320_stereo 48000 2 -b 320 -m s
mpeg1_32k_joint 32000 2 -b 96 -m j
mpeg2_24k_mono 24000 1 -b 32 -m m
mpeg2_16k_vbr_joint 16000 2 -V 2 -m j
mpeg25_8k_stereo 8000 2 -b 16 -m s
mpeg25_11k_mono 11025 1 -b 8 -m m
EOF

differing=0
for input in tests/fixtures/*.mp3 "$work"/*.mp3; do
    name="$(basename "$input" .mp3)"
    "$native_render" "$input" "$work/$name.x86_64.wav" 2>"$work/$name.x86_64.log"
    qemu-i386 "$i686_render" "$input" "$work/$name.i686.wav" 2>"$work/$name.i686.log"
    if cmp -s "$work/$name.x86_64.wav" "$work/$name.i686.wav"; then
        echo "same bytes: $name ($(stat -c %s "$work/$name.i686.wav") bytes)"
    else
        differing=$((differing + 1))
        echo "DIFFERENT: $name: x86_64 $(stat -c %s "$work/$name.x86_64.wav") bytes," \
            "i686 $(stat -c %s "$work/$name.i686.wav") bytes," \
            "$(cmp -l "$work/$name.x86_64.wav" "$work/$name.i686.wav" 2>/dev/null | wc -l) bytes differ"
        cmp "$work/$name.x86_64.wav" "$work/$name.i686.wav" || true
    fi
done
if [ "$differing" -ne 0 ]; then
    echo "test-i686-engine: the 32-bit render differs from the 64-bit one for $differing files" >&2
    exit 1
fi
echo "test-i686-engine: the 32-bit engine's tests pass and its renders equal the 64-bit ones"
