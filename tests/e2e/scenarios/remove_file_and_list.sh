# Remove File and Remove List. Add Path lists three files; Remove File on the one that plays
# stops it and takes it off the list; Play then plays the file selected; after Quit
# "Default.list" holds the two left, and the next start lists them. Remove List empties the
# list, Play then plays nothing, and "Default.list" is left empty.
run_scenario() {
    e2e_start 44100
    local run music
    e2e_folders run music
    make_three_files "$music" 3
    e2e_start_program "$run"
    e2e_add_path "$music" alto.mp3 $'alto.mp3\nbass.mp3\ncello.mp3'

    # Remove File while the file plays: the sound stops as at Stop, and the item goes.
    e2e_record_from_play "$scratch/removed" bass.mp3
    sleep 0.5
    local answer
    answer=$(drive command "$CMD_REMOVEFILE")
    e2e_wait_status 5 "$IDLE_STATUS"
    sleep 0.5
    e2e_record_stop
    check_sound "Remove File did not stop the file that played" \
        stop "$scratch/removed" "$E2E_SINK_RATE" "$music/bass.mp3" "$(action_time "$answer")" 100
    wait_until 5 items_are $'alto.mp3\ncello.mp3' || fail "after Remove File the list box shows '$(drive items)'"

    # Play after the removal plays the file selected, and only that.
    e2e_record_play "$scratch/after" "$music/cello.mp3"
    local plays
    read_whole_plays "$scratch/after" "$music/alto.mp3" "$music/bass.mp3" "$music/cello.mp3"
    expect_equal "$plays" cello.mp3 "what Play played after Remove File"

    e2e_quit_program
    expect_equal "$(tr ';' '\n' <"$run/Default.list" | sort | tr '\n' ' ')" \
        "$(winpath "$music/alto.mp3") $(winpath "$music/cello.mp3") " "the paths in Default.list"

    # The next start lists the two; Remove List empties the list and Play then plays nothing.
    e2e_start_program "$run"
    wait_until 5 items_are $'alto.mp3\ncello.mp3' || fail "the list came back as '$(drive items)'"
    drive select alto.mp3 >/dev/null
    drive command "$CMD_REMOVELIST" >/dev/null
    wait_until 5 items_are "" || fail "after Remove List the list box shows '$(drive items)'"
    e2e_record_start "$scratch/empty"
    drive command "$CMD_PLAY" >/dev/null
    sleep 1
    expect_equal "$(drive status)" "$IDLE_STATUS" "the status line after Play on an empty list"
    e2e_record_stop
    sounds_at_least "$scratch/empty" 1 && fail "Play on an empty list made a sound"
    e2e_quit_program
    expect_equal "$(stat -c %s "$run/Default.list")" 0 "the size of Default.list after Remove List"
}
