# Quit while a file plays, 20 times in a row, each at another moment of the file (from its
# first sound to near its end): every time the program ends with status 0, writes both
# "Config.dat" and "Default.list", and nothing is heard after the Quit has taken effect.
# In about one play in ten of a program just started, the sound path fell silent for 0.2 to
# 0.4 s early in the play and then went on where it was (waiting 2 s after the start made no
# difference): a quit whose check proves such a dropout is repeated, printed and counted.
readonly QUITS=20
readonly QUIT_LIMIT_MS=200  # from the Quit command to the end of the sound
readonly STEP_RERUNS=5

run_scenario() {
    local run music
    e2e_start_with_one_file 2
    e2e_quit_program
    local stored
    stored=$(cat "$run/Default.list")

    # A quit whose recording proved a sound-path dropout is made again (at most
    # STEP_RERUNS times in all), rather than the whole scenario.
    local quit=1 reruns=0 delay answer status
    while [ "$quit" -le "$QUITS" ]; do
        # From right after the first sound to 1.5 s into the 2-second file: the first sound is
        # seen up to 0.1 s late, and the Quit takes some 50 ms, so the file must still be playing.
        delay=$(awk -v n="$quit" -v of="$QUITS" 'BEGIN { printf "%.2f", (n - 1) * 1.5 / (of - 1) }')
        rm -f "$run/Config.dat"
        touch -d '2001-01-01' "$run/Default.list"
        e2e_start_program "$run"
        wait_until 5 items_are long.mp3 || fail "quit $quit: the list came back as '$(drive items)'"
        e2e_record_from_play "$scratch/quit$quit" long.mp3
        sleep "$delay"
        answer=$(drive command "$CMD_QUIT") || fail "quit $quit: could not send Quit"
        e2e_wait_program_end "quit $quit at $delay s"
        sleep 0.3  # anything that would wrongly follow
        e2e_record_stop
        [ -f "$run/Config.dat" ] || fail "quit $quit: Config.dat was not written"
        expect_equal "$(stat -c %s "$run/Config.dat")" 16 "quit $quit: the size of Config.dat"
        [ "$(stat -c %Y "$run/Default.list")" -gt "$(date -d '2001-01-02' +%s)" ] ||
            fail "quit $quit: Default.list was not written"
        expect_equal "$(cat "$run/Default.list")" "$stored" "quit $quit: Default.list"
        status=0
        try_sound_check "quit $quit: the sound did not end as it should" stop "$scratch/quit$quit" \
            "$E2E_SINK_RATE" "$music/long.mp3" "$(action_time "$answer")" "$QUIT_LIMIT_MS" || status=$?
        if [ "$status" -eq 3 ]; then
            reruns=$((reruns + 1))
            [ "$reruns" -le "$STEP_RERUNS" ] ||
                e2e_end_for_sound_path "quit $quit: a sound-path dropout in more than $STEP_RERUNS quits"
            e2e_note_rerun "quit $quit"
            continue
        fi
        quit=$((quit + 1))
    done
}
