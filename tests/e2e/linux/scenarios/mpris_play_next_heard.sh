# Play and Next sent by the desktop's player controls are heard: on a session bus of the test's
# own, Play plays the selected entry and, once it has ended, Next plays the entry after it in
# playlist order (wrapping), not the next one in the list box; each exactly, from start to end.
# The program announces each start and end by itself.
# shellcheck source=../mpris.sh
source "$E2E_SOURCE_DIR/tests/e2e/linux/mpris.sh"

run_scenario() {
    mpris_start 44100
    local run music
    e2e_folders run music
    make_three_files "$music"
    # Playlist order cello, bass, alto; the list box shows alto, bass, cello. After alto, the
    # playlist wraps to cello, where the list box would go on to bass.
    mkdir -p "$config/talvero"
    printf '%s;' "$music/cello.mp3" "$music/bass.mp3" "$music/alto.mp3" >"$config/talvero/Default.list"
    e2e_start_program "$run"
    mpris_wait_for_name
    mpris_start_monitor
    wait_until 5 items_are $'alto.mp3\nbass.mp3\ncello.mp3' || fail "the list box shows '$(drive items)'"

    e2e_record_start "$scratch/plays"
    drive select alto.mp3 >/dev/null || fail "could not select alto.mp3"
    player_do Play
    wait_for_sounds 5 "$scratch/plays" 1
    e2e_wait_settled_idle 10
    player_do Next
    wait_for_sounds 5 "$scratch/plays" 2
    e2e_wait_settled_idle 10
    sleep 0.3
    e2e_record_stop

    local plays
    read_whole_plays "$scratch/plays" "$music/alto.mp3" "$music/bass.mp3" "$music/cello.mp3"
    expect_equal "$plays" "alto.mp3 cello.mp3" "the plays heard after Play and Next"
    # The desktop learnt of each start and each end from the program alone: nothing asked it.
    local statuses
    statuses=$(grep -o "'PlaybackStatus': <'[A-Za-z]*'>" "$scratch/signals" | cut -d"'" -f4 | xargs)
    expect_equal "$statuses" "Playing Stopped Playing Stopped" "the playback states announced"
    e2e_quit_program
}
