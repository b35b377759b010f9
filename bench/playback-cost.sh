#!/usr/bin/env bash
# Playback cost of the Linux program against mpg123, the two paired: both play the same file at
# the same time, each into a PulseAudio null sink of a server of its own (whose play cursor moves
# in real time), and both are measured in the same 5-second windows, so that whatever else slows
# the machine down in a window (other work, or the whole machine running slower now and then)
# falls on both. Per window: each player's processor time plus its server's, their ratio, and
# each player's context switches (all its threads), which count how often it wakes.
# Reported: every window, the median of the ratios and the ratio of the totals.
#
# usage: bench/playback-cost.sh [WINDOWS] [ROUNDS]   (default 12 windows of 5 s, 2 rounds)
# Each round starts both players afresh and lets them settle 5 s before the first window.
# Needs the inputs of bench/make-inputs.sh. Runs its own display (Xvfb) and two sound servers,
# and stops exactly what it started. Output: a table on stdout and in
# build/bench-results/playback-cost.md.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
windows=${1:-12}
rounds=${2:-2}
windowSeconds=5
settleSeconds=5 # after the start, before measuring: start-up and the first timer tick

source bench/lib/common.sh
bench_prepare wine
bench_require_inputs "$inputs/cbr128_44k_stereo.mp3"
source bench/lib/sound-session.sh
cmake --build --preset native --target talvero -j2 >/dev/null
results="$root/build/bench-results"
mkdir -p "$results"
input="$inputs/cbr128_44k_stereo.mp3"
[ $((settleSeconds + windows * windowSeconds + 5)) -lt 180 ] ||
    fail "the input lasts 180 s: at most $(((180 - settleSeconds - 5) / windowSeconds)) windows"

# The environment that points a client at the server started last.
server_environment() {
    echo "PULSE_SERVER=$PULSE_SERVER" "PULSE_RUNTIME_PATH=$PULSE_RUNTIME_PATH" \
        "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" "PULSE_COOKIE=$PULSE_COOKIE" \
        "PULSE_CLIENTCONFIG=$PULSE_CLIENTCONFIG"
}
sound_session_start 44100
read -r -a talveroServerEnv < <(server_environment)
talveroServer=$session_pulse_pid
mkdir -p "$scratch/peer"
wine_session_start_sound "$scratch/peer" 44100 || fail "no second sound server"
read -r -a peerServerEnv < <(server_environment)
peerServer=$session_pulse_pid
# The harness's clean-up stops the server started last; the first is stopped here.
trap 'kill "$talveroServer" 2>/dev/null || true; wait "$talveroServer" 2>/dev/null || true; e2e_cleanup' EXIT
wine_session_start_display "$scratch" || fail "no display"
clockTicks=$(getconf CLK_TCK)

# talvero's configuration: a one-track playlist and Auto Play checked (volume 0, Random and Loop
# clear), so that it plays at start.
mkdir -p "$scratch/play/talvero"
printf '%s;' "$input" >"$scratch/play/talvero/Default.list"
printf '\0\0\0\0\0\0\0\0\0\0\0\0\1\0\0\0' >"$scratch/play/talvero/Config.dat"
talvero="$root/build/native/bin/talvero"

# sample: talvero's ticks, its server's, mpg123's, its server's, talvero's switches, mpg123's.
sample() {
    echo "$(process_ticks "$talveroPid") $(process_ticks "$talveroServer")" \
        "$(process_ticks "$peerPid") $(process_ticks "$peerServer")" \
        "$(process_switches "$talveroPid") $(process_switches "$peerPid") $(date +%s.%N)"
}

: >"$scratch/windows"
for round in $(seq "$rounds"); do
    echo "Round $round of $rounds: $(uptime)" >&2
    env "${talveroServerEnv[@]}" XDG_CONFIG_HOME="$scratch/play" "$talvero" \
        >>"$scratch/players.log" 2>&1 &
    talveroPid=$!
    env "${peerServerEnv[@]}" mpg123 -q -o pulse "$input" >>"$scratch/players.log" 2>&1 &
    peerPid=$!
    sleep "$settleSeconds"
    before=$(sample)
    for window in $(seq "$windows"); do
        sleep "$windowSeconds"
        after=$(sample)
        kill -0 "$talveroPid" 2>/dev/null || fail "talvero ended before the end of the measurement"
        kill -0 "$peerPid" 2>/dev/null || fail "mpg123 ended before the end of the measurement"
        echo "$round $window $before $after" >>"$scratch/windows"
        before=$after
    done
    kill "$talveroPid" "$peerPid"
    wait "$talveroPid" "$peerPid" 2>/dev/null || true
    sleep 1
done

{
    echo "Playback cost, talvero on libpulse and mpg123 -o pulse playing cbr128_44k_stereo.mp3 at the same time, each on a null sink of a server of its own ($(date +%F)): $rounds rounds of $windows windows of $windowSeconds s, after $settleSeconds s; at the end: $(uptime)"
    echo
    echo "| round | window | talvero + server (ticks) | mpg123 + server (ticks) | ratio | talvero switches a second | mpg123 switches a second |"
    echo "|---:|---:|---|---|---:|---:|---:|"
    # Fields: round window, then two samples of 7 fields each.
    awk -v hz="$clockTicks" '{
        t = $10 - $3; ts = $11 - $4; m = $12 - $5; ms = $13 - $6
        seconds = $16 - $9
        a = t + ts; b = m + ms
        ratio = b > 0 ? a / b : 0
        printf "| %d | %d | %d + %d = %d | %d + %d = %d | %.2f | %.0f | %.0f |\n", $1, $2, t, ts, a,
            m, ms, b, ratio, ($14 - $7) / seconds, ($15 - $8) / seconds
    }' "$scratch/windows"
    echo
    median=$(awk '{ a = $10 - $3 + $11 - $4; b = $12 - $5 + $13 - $6; print (b > 0 ? a / b : 1e9) }' \
        "$scratch/windows" | sort -g | awk '{ v[NR] = $1 }
            END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
    awk -v hz="$clockTicks" -v median="$median" '{
        a = $10 - $3 + $11 - $4; b = $12 - $5 + $13 - $6
        sa += a; sb += b; ca += $14 - $7; cb += $15 - $8; s += $16 - $9
        ta += $10 - $3; tsa += $11 - $4; tm += $12 - $5; tsm += $13 - $6
    } END {
        printf "Median ratio %.2f over %d windows; totals: talvero %d + server %d = %d ticks (%.2f %% of a processor), mpg123 %d + server %d = %d ticks (%.2f %%), ratio %.2f; context switches a second: talvero %.0f, mpg123 %.0f\n",
            median, NR, ta, tsa, sa, 100 * sa / hz / s, tm, tsm, sb, 100 * sb / hz / s,
            (sb > 0 ? sa / sb : 0), ca / s, cb / s
    }' "$scratch/windows"
} | tee "$results/playback-cost.md"
