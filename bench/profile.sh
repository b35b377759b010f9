#!/usr/bin/env bash
# Where talvero-render spends its time on one input of bench/make-inputs.sh.
#
# usage: bench/profile.sh [INPUT]    (default: build/bench-inputs/cbr128_44k_stereo.mp3)
#
# With perf (when the kernel lets it sample): time per shared object and per function, kernel
# included, and inclusive time by caller (DWARF call graphs). Always: callgrind's instruction
# counts, which do not depend on the load of the machine, with inclusive counts per function.
# Reports go to build/bench-results/profile/.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib/common.sh
bench_prepare
input=${1:-$inputs/cbr128_44k_stereo.mp3}
bench_require_inputs "$input"
out=$PWD/build/bench-results/profile
mkdir -p "$out"

if perf stat -e task-clock true >/dev/null 2>&1; then
    perf record -q -o "$out/perf.data" -F 5000 "$render" "$input" /dev/null
    perf report -i "$out/perf.data" --stdio --sort dso >"$out/perf-by-object.txt" 2>/dev/null
    perf report -i "$out/perf.data" --stdio --no-children --sort dso,symbol \
        >"$out/perf-by-function.txt" 2>/dev/null
    perf record -q --call-graph dwarf,16384 -o "$out/perf-graph.data" -F 1000 \
        "$render" "$input" /dev/null
    perf report -i "$out/perf-graph.data" --stdio --children --sort symbol -g none \
        >"$out/perf-inclusive.txt" 2>/dev/null
    echo "== perf: time by object"
    awk '!/^#/ && NF { print; if (++n == 8) exit }' "$out/perf-by-object.txt"
    echo "== perf: time by function (self)"
    awk '!/^#/ && NF { print; if (++n == 25) exit }' "$out/perf-by-function.txt"
else
    echo "perf cannot sample here; callgrind only"
fi

valgrind -q --tool=callgrind --callgrind-out-file="$out/callgrind.out" "$render" "$input" /dev/null
callgrind_annotate --inclusive=yes --auto=no "$out/callgrind.out" >"$out/callgrind-inclusive.txt"
echo "== callgrind: instructions by function, inclusive"
grep -E 'PROGRAM TOTALS|mad_synth_frame|mad_frame_decode|OutputCallback|ShapeSamples\(|AppendSpace\(|FeedRingBuffer|WaitForWritableChunk|WriteChunk\(|ScaleChunk|ConvertChunkTo16Bit\(|platform::Sleep|PlayFrames|CollectHeard|TakeChunk\(' \
    "$out/callgrind-inclusive.txt" | grep -v '=>' | grep -E '^ *[0-9,]+ \(' | cut -c1-120
echo "(reports in $out)"
