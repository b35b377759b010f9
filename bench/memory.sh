#!/usr/bin/env bash
# Peak resident memory of talvero-render playing the 60-minute input of bench/make-inputs.sh,
# against the file's size. The player holds the whole file in memory, so the goal is a peak no
# larger than the file plus 16 MiB. madplay and mpg123, which stream, are shown for scale.
#
# usage: bench/memory.sh    Output: a table on stdout and in build/bench-results/memory.md
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib/common.sh
bench_prepare
input=$inputs/long60min_cbr128_44k_stereo.mp3
bench_require_inputs "$input"
results=$PWD/build/bench-results
mkdir -p "$results"

fileBytes=$(stat -c %s "$input")
limitKiB=$(( (fileBytes + 1023) / 1024 + 16 * 1024 ))

# Prints the peak resident set in KiB of the command given.
peak_kib() {
    local report
    report=$(mktemp)
    /usr/bin/time -v -o "$report" "$@" >/dev/null
    sed -n 's/^\s*Maximum resident set size (kbytes): //p' "$report"
    rm -f "$report"
}

renderKiB=$(peak_kib "$render" "$input" /dev/null)
madplayKiB=$(peak_kib madplay -q -o null: "$input")
mpg123KiB=$(peak_kib mpg123 -q -t "$input")

mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
{
    echo "| what | MiB |"
    echo "|---|---:|"
    echo "| input file ($(basename "$input")) | $(mib $((fileBytes / 1024))) |"
    echo "| goal: file + 16 MiB | $(mib "$limitKiB") |"
    echo "| talvero-render peak resident | $(mib "$renderKiB") |"
    echo "| talvero-render peak minus file | $(mib $((renderKiB - fileBytes / 1024))) |"
    echo "| madplay peak resident | $(mib "$madplayKiB") |"
    echo "| mpg123 peak resident | $(mib "$mpg123KiB") |"
} | tee "$results/memory.md"
if [ "$renderKiB" -le "$limitKiB" ]; then
    echo "within the goal"
else
    echo "OVER the goal by $(mib $((renderKiB - limitKiB))) MiB"
fi
