# Volume Up at the top, Volume Down step by step to the floor and once more, then Volume Up step
# by step to the top and once more, all while one file plays: after each press the recording
# holds the file at that step's level (10 dB a step, from 0 down to -100 dB, DirectSound's
# silence), and a press beyond either end changes nothing. The stored volume is then 0.
readonly PRESS_INTERVAL=0.5    # seconds between presses: a level is measured from 0.25 s on
readonly LEVEL_TOLERANCE_DB=0.5
# Wine turns a DirectSound volume into an amplitude factor in 65535ths, so the deepest steps come
# out quieter than asked: -80 dB as 6/65535 (-80.8 dB), -90 dB as 1/65535 (-96.3 dB). Below
# -70 dB a step may be that much quieter, never louder, and stays apart from its neighbours.
readonly COARSE_BELOW_DB=-70
readonly COARSE_EXTRA_DB=7
readonly LAST_WINDOW_MS=450

run_scenario() {
    local run music
    e2e_start_with_one_file 15

    # The presses and the level each leaves, in dB.
    local presses=("$IDC_VOLUMEUP") levels=(0) step
    for step in $(seq 1 11); do
        presses+=("$IDC_VOLUMEDOWN")
        levels+=($((step > 10 ? -100 : -10 * step)))
    done
    for step in $(seq 1 11); do
        presses+=("$IDC_VOLUMEUP")
        levels+=($((step > 10 ? 0 : -100 + 10 * step)))
    done

    e2e_record_from_play "$scratch/steps" long.mp3
    sleep 0.3
    local times=() press answer
    for press in "${presses[@]}"; do
        answer=$(drive click "$press")
        times+=("$(action_time "$answer")")
        sleep "$PRESS_INTERVAL"
    done
    e2e_log "presses at ${times[*]}"
    e2e_wait_status 10 "$IDLE_STATUS"
    sleep 0.3
    e2e_record_stop

    local measured
    check_sound "the levels could not be measured" \
        levels "$scratch/steps" "$E2E_SINK_RATE" "$music/long.mp3" "$LAST_WINDOW_MS" "${times[@]}" \
        >"$scratch/levels.txt"
    measured=$(tr '\n' ' ' <"$scratch/levels.txt")
    echo "levels after each press: $measured"
    local index=0 heard
    while read -r heard; do
        level_is "$heard" "${levels[$index]}" ||
            fail "after press $((index + 1)) the level is $heard dB, not ${levels[$index]} dB (all: $measured)"
        index=$((index + 1))
    done <"$scratch/levels.txt"
    expect_equal "$index" "${#levels[@]}" "the levels measured"

    e2e_quit_program
    expect_equal "$(od -An -t d4 -N4 "$run/Config.dat" | tr -d ' ')" 0 "the stored volume"
}

# A measured level $1 ("silent" or dB) is the wanted one $2: DirectSound's floor is silence.
level_is() {
    if [ "$1" = silent ]; then
        [ "$2" -eq -100 ]
    else
        awk -v heard="$1" -v wanted="$2" -v tolerance="$LEVEL_TOLERANCE_DB" \
            -v coarse="$COARSE_BELOW_DB" -v extra="$COARSE_EXTRA_DB" 'BEGIN {
                lowest = wanted < coarse ? wanted - extra : wanted - tolerance
                exit !(heard <= wanted + tolerance && heard >= lowest) }'
    fi
}
