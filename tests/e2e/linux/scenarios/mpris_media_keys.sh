# Media keys as people press them, through playerctl (what keyboard media keys and desktop
# shortcuts run) and gdbus, on a session bus of the test's own. With nothing selected and nothing
# played yet, play-pause plays the first entry in playlist order; play-pause again stops it (the
# player has no pause) and once more plays it again from its start, heard exactly and whole; next
# and previous move in playlist order; the volume is set and read back; stop stops. Play while
# playing changes nothing; Pause stops; Play after a file opened on its own plays that file
# again, a selected row comes first, and with nothing to play Play does nothing and CanPlay says
# so. The status after each step, and CanPause with it.
# shellcheck source=../mpris.sh
source "$E2E_SOURCE_DIR/tests/e2e/linux/mpris.sh"

run_scenario() {
    command -v playerctl >/dev/null || fail "playerctl is missing (scripts/setup.sh wine installs it)"
    mpris_start 44100
    local run music other
    e2e_folders run music other
    # cello is heard whole once it has been resumed; the others only have to last while the
    # steps after their start are checked.
    make_mp3 "$music/cello.mp3" 44100 2 2 sine 900-700 sine 1200-1500
    make_mp3 "$music/bass.mp3" 44100 2 6 sine 120-180 sine 200-260
    make_mp3 "$music/alto.mp3" 44100 2 6 sine 300-600 sine 500-700
    make_mp3 "$other/lute.mp3" 44100 2 6 sine 600-400 sine 700-900
    # Playlist order cello, bass, alto; the list box shows alto, bass, cello. Full volume (the
    # recording is compared at full volume); Random, Loop and Auto Play off, so that a track's
    # end is followed by nothing.
    mkdir -p "$config/talvero"
    printf '%s;' "$music/cello.mp3" "$music/bass.mp3" "$music/alto.mp3" >"$config/talvero/Default.list"
    perl -e 'print pack("l<4", 0, 0, 0, 0)' >"$config/talvero/Config.dat"
    e2e_start_program "$run"
    mpris_wait_for_name
    mpris_start_monitor
    wait_until 5 items_are $'alto.mp3\nbass.mp3\ncello.mp3' || fail "the list box shows '$(drive items)'"
    expect_controls Stopped "" true false "at start"

    # Nothing selected, nothing played yet: the first entry in playlist order (not the first row).
    media_key play-pause
    expect_controls Playing cello.mp3 true true "after play-pause at start"
    media_key play-pause
    expect_controls Stopped "" true false "after play-pause while playing"
    e2e_wait_settled_idle 5
    sleep 0.3

    # Resumed: the same track again from its start, heard exactly and whole.
    e2e_record_start "$scratch/resumed"
    media_key play-pause
    expect_controls Playing cello.mp3 true true "after play-pause while stopped"
    e2e_wait_first_playing_status 5 "$music/cello.mp3"
    e2e_wait_status 10 "$IDLE_STATUS"
    sleep 0.3
    e2e_record_stop
    local plays
    read_whole_plays "$scratch/resumed" "$music/cello.mp3" "$music/bass.mp3" "$music/alto.mp3"
    expect_equal "$plays" "cello.mp3" "the plays heard after resuming"
    # The end was announced by the program itself.
    expect_controls Stopped "" true false "after the resumed track ended"

    # Next and previous in playlist order, from the track that played last.
    media_key next
    expect_controls Playing bass.mp3 true true "after next"
    media_key previous
    expect_controls Playing cello.mp3 true true "after previous"
    media_key volume 0.5
    expect_equal "$(printf '%.1f' "$(media_key volume)")" 0.5 "the volume playerctl reads"
    expect_equal "$(player_volume)" 0.5 "Volume after playerctl set it"
    media_key stop
    expect_controls Stopped "" true false "after stop"
    expect_equal "$(player_get Metadata)" "@a{sv} {}" "the metadata after stop"

    # Play plays the track that played last; while playing it changes nothing: the same track
    # goes on, with the same id.
    media_key play
    expect_controls Playing cello.mp3 true true "after play while stopped"
    local track
    track=$(media_key metadata mpris:trackid)
    media_key play
    expect_controls Playing cello.mp3 true true "after play while playing"
    expect_equal "$(media_key metadata mpris:trackid)" "$track" "the track id after play while playing"

    # Pause stops; stopped, it changes nothing (playerctl would not send it: CanPause is false).
    media_key pause
    expect_controls Stopped "" true false "after pause while playing"
    player_do Pause
    expect_controls Stopped "" true false "after Pause while stopped"

    # A file opened on its own is the track that played last: play-pause plays it again.
    drive choose "$CMD_OPENFILE" "$other" lute.mp3 >/dev/null || fail "Open File failed"
    e2e_wait_first_playing_status 5 "$other/lute.mp3"
    expect_controls Playing lute.mp3 true true "after Open File"
    media_key play-pause
    expect_controls Stopped "" true false "after play-pause on the opened file"
    player_do PlayPause
    expect_controls Playing lute.mp3 true true "after PlayPause after the opened file"
    player_do Stop
    expect_controls Stopped "" true false "after Stop"

    # A selected row comes before the track that played last.
    drive select alto.mp3 >/dev/null || fail "could not select alto.mp3"
    player_do Play
    expect_controls Playing alto.mp3 true true "after Play with alto.mp3 selected"
    media_key stop
    expect_controls Stopped "" true false "after stop"

    # The list emptied after an entry played: nothing to play, and the desktop is told so.
    drive command "$CMD_REMOVELIST" >/dev/null
    wait_for_signals 2 "'CanPlay': <false>" 1 || fail "no signal announced that there is nothing to play"
    expect_controls Stopped "" false false "after Remove List"
    # playerctl believes CanPlay and refuses; the calls themselves change nothing.
    if playerctl --player=talvero play 2>/dev/null; then fail "playerctl played with nothing to play"; fi
    player_do Play
    player_do PlayPause
    sleep 0.5
    expect_controls Stopped "" false false "after play with nothing to play"
    # Entries again: Play can play, and the desktop is told so.
    drive choose "$CMD_ADDFILE" "$music" bass.mp3 >/dev/null || fail "Add File failed"
    wait_for_signals 3 "'CanPlay': <true>" 1 || fail "no signal announced that there is something to play"
    expect_equal "$(player_get CanPlay)" true "CanPlay after Add File"
    e2e_quit_program
}

# playerctl on the test's bus, for this player only; fails the test when playerctl does.
media_key() {
    playerctl --player=talvero "$@" || fail "playerctl $* failed"
}

# The player's status as playerctl and the player's own properties show it: status $1, title
# $2 (none when empty), CanPlay $3, CanPause $4; $5 names the moment.
expect_controls() {
    expect_equal "$(media_key status)" "$1" "the status $5"
    expect_equal "$(player_get PlaybackStatus)" "'$1'" "PlaybackStatus $5"
    if [ -n "$2" ]; then
        expect_equal "$(media_key metadata xesam:title)" "$2" "the title $5"
    fi
    expect_equal "$(player_get CanPlay)" "$3" "CanPlay $5"
    expect_equal "$(player_get CanPause)" "$4" "CanPause $5"
}
