#!/usr/bin/env bash
# Summarises the hyperfine rounds of bench/pipeline-speed.sh as a Markdown table.
#
# usage: bench/speed-table.sh [RESULTS_DIR]    (default: build/bench-results/pipeline-speed)
#
# Per program and file: the median wall time over all rounds' runs, and the mean CPU time
# (user + system) over all runs. On a machine shared with other work, wall time also counts the
# time spent waiting for a processor, so both are given; the CPU time is the steadier figure.
# "x real" is audio seconds / time; "vs madplay" is madplay's time / the program's (above 1 is
# faster than madplay).
set -euo pipefail
cd "$(dirname "$0")/.."

results=${1:-build/bench-results/pipeline-speed}
inputs=build/bench-inputs

echo "| file | program | runs | wall median s | x real (wall) | vs madplay (wall) | CPU mean s | x real (CPU) | vs madplay (CPU) |"
echo "|---|---|---:|---:|---:|---:|---:|---:|---:|"
for json in "$results"/*.round1.json; do
    name=$(basename "$json" .round1.json)
    seconds=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$inputs/$name.mp3")
    jq -s -r --arg file "$name.mp3" --argjson seconds "$seconds" '
        def median: sort | if length % 2 == 1 then .[length / 2 | floor]
                           else (.[length / 2 - 1] + .[length / 2]) / 2 end;
        def r(n): . * n | round / n;
        [.[].results[]] | group_by(.command)
        | map({command: .[0].command,
               runs: (map(.times | length) | add),
               wall: (map(.times) | add | median),
               # each round has as many runs, so the mean of the rounds means is the mean
               cpu: (map(.user + .system) | add / length)})
        | (map(select(.command == "madplay"))[0]) as $madplay
        | sort_by(.cpu) | .[]
        | "| \($file) | \(.command) | \(.runs) | \(.wall | r(1000)) | \($seconds / .wall | round) "
          + "| \($madplay.wall / .wall | r(100)) | \(.cpu | r(1000)) | \($seconds / .cpu | round) "
          + "| \($madplay.cpu / .cpu | r(100)) |"
    ' "$results/$name".round*.json
done
