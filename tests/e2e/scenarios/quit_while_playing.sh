# Quit while a file plays, 20 times in a row, each at another moment of the file (from its
# first sound to near its end): every time the program ends with status 0, writes both
# "Config.dat" and "Default.list", and nothing is heard after the Quit has taken effect.
readonly QUITS=20
readonly QUIT_LIMIT_MS=200  # from the Quit command to the end of the sound

run_scenario() {
    e2e_start 44100
    local run music
    run=$(e2e_folder run)
    music=$(e2e_folder music)
    make_mp3 "$music/long.mp3" 44100 2 2 sine 200-2000 sine 300-900
    e2e_start_program "$run"
    drive choose "$CMD_ADDFILE" "$(winpath "$music")" long.mp3 >/dev/null || fail "Add File failed"
    e2e_quit_program
    local stored
    stored=$(cat "$run/Default.list")

    local quit delay answer
    for ((quit = 1; quit <= QUITS; quit++)); do
        # From right after the first sound to 1.8 s into the 2-second file.
        delay=$(awk -v n="$quit" -v of="$QUITS" 'BEGIN { printf "%.2f", (n - 1) * 1.8 / (of - 1) }')
        rm -f "$run/Config.dat"
        touch -d '2001-01-01' "$run/Default.list"
        e2e_start_program "$run"
        wait_until 5 items_are long.mp3 || fail "quit $quit: the list came back as '$(drive items)'"
        settle_after_start
        e2e_record_start "$scratch/quit$quit"
        drive select long.mp3 >/dev/null
        drive command "$CMD_PLAY" >/dev/null
        wait_for_sounds 5 "$scratch/quit$quit" 1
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
        check_quit_sound "$quit" "$answer"
    done
}

# A program just started under Wine still has work going on for a moment (its dialog, Wine's
# services); sound played meanwhile can lose time in Wine's sound driver, as after a dialog.
settle_after_start() { sleep 0.5; }

# The recording of quit $1 holds the file from its start until it stops, no later than the
# limit after the Quit ($2 is the driver's answer).
check_quit_sound() {
    check_sound "quit $1: the sound did not end as it should" \
        stop "$scratch/quit$1" "$E2E_SINK_RATE" "$music/long.mp3" "$(action_time "$2")" "$QUIT_LIMIT_MS"
}
