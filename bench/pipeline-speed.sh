#!/usr/bin/env bash
# Decoding speed of talvero-render against madplay, mpg123 and ffmpeg on the 3-minute inputs of
# bench/make-inputs.sh. Every program decodes the whole file and throws the sound away.
#
# usage: bench/pipeline-speed.sh [ROUNDS [RUNS_PER_ROUND]]    (defaults: 8 rounds of 3 runs)
#
# hyperfine runs all runs of one command before the next, so on a shared machine a burst of load
# from elsewhere would fall on one program only. The programs are therefore measured in rounds,
# each round one hyperfine call over all four (with a warmup run each), and the medians are taken
# over all rounds' runs (bench/speed-table.sh). Output: a table on stdout, the rounds' JSON and
# the table in build/bench-results/pipeline-speed/.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-8}
runsPerRound=${2:-3}
source bench/lib/common.sh
bench_prepare
results=$PWD/build/bench-results/pipeline-speed
mkdir -p "$results"
rm -f "$results"/*.json

files=(cbr128_44k_stereo.mp3 vbr2_44k_stereo.mp3 cbr160_48k_stereo.mp3 cbr64_22k_mono.mp3)
bench_require_inputs "${files[@]/#/$inputs/}"

# talvero-render writes a WAV file, and /dev/null accepts the seek back to the header.
for file in "${files[@]}"; do
    path=$inputs/$file
    for round in $(seq 1 "$rounds"); do
        echo "== $file, round $round of $rounds" >&2
        hyperfine -N --style basic --warmup 1 --runs "$runsPerRound" \
            --export-json "$results/${file%.mp3}.round$round.json" \
            -n talvero-render "$render $path /dev/null" \
            -n madplay "madplay -q -o null: $path" \
            -n mpg123 "mpg123 -q -t $path" \
            -n ffmpeg "ffmpeg -v quiet -nostdin -i $path -f null -" >/dev/null
    done
done

bench/speed-table.sh "$results" | tee "$results/table.md"
echo "(rounds: $rounds x $runsPerRound runs, warmup 1 per round; JSON in $results)"
