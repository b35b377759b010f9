#!/usr/bin/env bash
# Totals the runs that tests/e2e/repeat.sh left in OUT: the scenarios that failed (with the
# reason each gave), the reruns for sound-path dropouts (with their causes), and how many
# dropouts the recording checks counted in each checked play, for the Windows and the Linux
# program apart.
#
#   tests/e2e/repeat-figures.sh OUT
set -euo pipefail
out=${1:?usage: repeat-figures.sh OUT}
shopt -s nullglob
runs=("$out"/run-*/)
[ "${#runs[@]}" -gt 0 ] || { echo "repeat-figures.sh: no runs in $out" >&2; exit 1; }

finished=0
for run in "${runs[@]}"; do
    grep -q '^run .* ended' "$run/summary" && finished=$((finished + 1))
done
echo "runs: ${#runs[@]} (${finished} finished)"
awk '/^run .* ended/ { sub(/.* after /, ""); sub(/ s,.*/, ""); n++; sum += $1; if ($1 > most) most = $1 }
     END { if (n) printf "time a run: mean %.0f s, longest %d s\n", sum / n, most }' \
    "$out"/run-*/summary

echo
failed=$(cat "$out"/run-*/summary | awk '$2 == "status" && $3 != 0' | wc -l)
scenarios=$(cat "$out"/run-*/summary | awk '$2 == "status"' | wc -l)
echo "scenarios failed: $failed of $scenarios"
for run in "${runs[@]}"; do
    awk '$2 == "status" && $3 != 0 { print $1 }' "$run/summary" | while read -r test; do
        reason=$(grep -a '^FAILED' "$run/$test.log" | tail -n 1)
        echo "  $(basename "$run") $test: ${reason:-no FAILED line (status $(awk -v t="$test" '$1 == t { print $3 }' "$run/summary"))}"
    done
done

echo
reruns=$(cat "$out"/run-*/reruns.log | wc -l)
echo "reruns for sound-path dropouts: $reruns (of a whole scenario, or of one step of a scenario that repeats a step)"
for run in "${runs[@]}"; do
    while IFS=$'\t' read -r scenario what cause; do
        echo "  $(basename "$run") $scenario, $what: ${cause:0:200}"
    done <"$run/reruns.log"
done

# A checked play is a line of a check's report that says "exact" or counts its dropouts
# ("dropouts: N silences (F frames), M skips (F frames)"); a play whose check failed reports
# its counts too, up to the point where it failed.
echo
echo "dropouts a checked play (silences and skips the checks let pass or counted before failing):"
cat "$out"/run-*/dropouts.log | awk '
    {
        program = ($1 == "linux") ? "Linux" : "Windows"
        failing = ($0 ~ /status [13]:/)
        if (match($0, /dropouts: [0-9]+ silences \([0-9]+ frames\), [0-9]+ skips/)) {
            split(substr($0, RSTART, RLENGTH), word, /[ (]+/)
            count = word[2] + word[6]
            frames = word[4]
        } else if ($0 ~ /exact/) {
            count = 0; frames = 0
        } else {
            next
        }
        if (failing) { failingPlays[program]++; next }
        plays[program]++
        histogram[program, count > 3 ? 4 : count]++
        if (count > most[program]) most[program] = count
        if (frames > mostFrames[program]) mostFrames[program] = frames
    }
    END {
        for (p = 0; p < 2; p++) {
            program = p ? "Linux" : "Windows"
            printf "  %s: %d passing plays: 0: %d, 1: %d, 2: %d, 3: %d, more: %d; largest count %d, " \
                "largest silence total in one play %d frames; plays whose check failed: %d\n",
                program, plays[program], histogram[program, 0], histogram[program, 1],
                histogram[program, 2], histogram[program, 3], histogram[program, 4],
                most[program], mostFrames[program], failingPlays[program]
        }
    }'
