# The desktop's player controls and media keys: the program on a session bus of the test's own
# answers MPRIS as a desktop asks it. Who it is, and a second player beside it; Play (the
# selected entry), Next and Previous in playlist order (not the list box's), PlayPause and Stop;
# the volume in the buttons' steps; the playing track's title and escaped file URI; a change
# signal for each change, the buttons' and the list's included; Quit stores the options and saves
# both files as the close box does. Then, with no bus, the program starts all the same.
# shellcheck source=../mpris.sh
source "$E2E_SOURCE_DIR/tests/e2e/linux/mpris.sh"

run_scenario() {
    mpris_start 44100
    local run music
    run=$(e2e_folder run)
    # A space and a letter outside ASCII, which the file URI must escape.
    music=$(e2e_folder "music é")
    # Long enough that no track ends while the commands are checked.
    make_mp3 "$music/one.mp3" 44100 2 20 sine 300-900 sine 450-1300
    cp "$music/one.mp3" "$music/two three.mp3"
    cp "$music/one.mp3" "$music/four.mp3"
    # Playlist order one, "two three", four; the list box shows four, one, "two three". Volume
    # -3000, Random, Loop and Auto Play off.
    mkdir -p "$config/talvero"
    printf '%s;' "$music/one.mp3" "$music/two three.mp3" "$music/four.mp3" >"$config/talvero/Default.list"
    perl -e 'print pack("l<4", -3000, 0, 0, 0)' >"$config/talvero/Config.dat"
    e2e_start_program "$run"
    mpris_wait_for_name
    mpris_start_monitor

    local root
    root=$(mpris_call org.freedesktop.DBus.Properties.GetAll org.mpris.MediaPlayer2)
    for expected in "'Identity': <'TALVERO Media Player'>" "'DesktopEntry': <'talvero'>" \
        "'CanQuit': <true>" "'CanRaise': <true>" "'HasTrackList': <false>" \
        "'CanSetFullscreen': <false>" "'SupportedUriSchemes': <@as []>" \
        "'SupportedMimeTypes': <@as []>"; do
        [[ "$root" == *"$expected"* ]] || fail "org.mpris.MediaPlayer2 lacks $expected: $root"
    done
    local player
    player=$(mpris_call org.freedesktop.DBus.Properties.GetAll "$MPRIS_PLAYER")
    for expected in "'PlaybackStatus': <'Stopped'>" "'Metadata': <@a{sv} {}>" \
        "'CanGoNext': <true>" "'CanGoPrevious': <true>" "'CanPlay': <true>" \
        "'CanControl': <true>" "'CanPause': <false>" "'CanSeek': <false>" "'Rate': <1.0>" \
        "'MinimumRate': <1.0>" "'MaximumRate': <1.0>" "'Position': <int64 0>"; do
        [[ "$player" == *"$expected"* ]] || fail "the player lacks $expected: $player"
    done
    expect_equal "$(player_volume)" 0.7 "Volume from the stored -3000"
    mpris_call org.mpris.MediaPlayer2.Raise >/dev/null || fail "Raise was refused"

    # A second player beside it takes a name of its own (its files in a folder of its own).
    XDG_CONFIG_HOME="$scratch/other" QT_QPA_PLATFORM=offscreen "$TALVERO" >>"$scratch/other.log" 2>&1 &
    mpris_other_pid=$!
    mpris_wait_for_name "$MPRIS_NAME.instance$mpris_other_pid"
    kill "$mpris_other_pid"
    wait "$mpris_other_pid" 2>/dev/null || true
    mpris_other_pid=""

    # Play plays the selected entry (what it plays with no row selected: mpris_media_keys).
    drive select "two three.mp3" >/dev/null || fail "could not select 'two three.mp3'"
    player_do Play
    expect_equal "$(player_get PlaybackStatus)" "'Playing'" "after Play"
    wait_for_title "two three.mp3"
    local url
    url=$(player_get Metadata | sed -n "s/.*'xesam:url': <'\([^']*\)'>.*/\1/p")
    expect_equal "$url" "file://$scratch/music%20%C3%A9/two%20three.mp3" "xesam:url"
    e2e_wait_first_playing_status 5 "$music/two three.mp3"

    # Next and Previous follow playlist order and wrap at both ends.
    local step
    for step in "Next four.mp3" "Next one.mp3" "Previous four.mp3" "Previous two three.mp3"; do
        player_do "${step%% *}"
        wait_for_title "${step#* }"
    done
    # No pause: PlayPause stops, and plays the selected entry again.
    player_do PlayPause
    expect_equal "$(player_get PlaybackStatus)" "'Stopped'" "after PlayPause while playing"
    e2e_wait_status 5 "$IDLE_STATUS"
    player_do PlayPause
    expect_equal "$(player_get PlaybackStatus)" "'Playing'" "after PlayPause while stopped"
    wait_for_title "two three.mp3"
    player_do Stop
    expect_equal "$(player_get PlaybackStatus)" "'Stopped'" "after Stop"
    expect_equal "$(player_get Metadata)" "@a{sv} {}" "the metadata while stopped"

    # The volume: the nearest of the buttons' steps, within 0 and 1; then a button press.
    local setting
    for setting in "0.34 0.3" "1.7 1.0" "-0.5 0.0" "0.46 0.5" "0.66 0.7"; do
        player_set Volume "${setting% *}"
        expect_equal "$(player_volume)" "${setting#* }" "Volume after setting ${setting% *}"
    done
    # A change made in the window is announced by the program itself, unasked.
    drive click "$IDC_VOLUMEDOWN" >/dev/null
    wait_for_signals 2 "'Volume'" 6 || fail "no signal announced the volume button's change"
    expect_equal "$(player_volume)" 0.6 "Volume after volume down"

    # Without entries there is nothing to skip to, nor to play.
    drive command "$CMD_REMOVELIST" >/dev/null
    wait_for_signals 2 "'CanGoNext': <false>" 1 || fail "no signal announced the emptied list"
    expect_equal "$(player_get CanGoNext)" false "CanGoNext after Remove List"
    expect_equal "$(player_get CanGoPrevious)" false "CanGoPrevious after Remove List"
    expect_equal "$(player_get CanPlay)" false "CanPlay after Remove List"
    player_do Next
    expect_equal "$(player_get PlaybackStatus)" "'Stopped'" "after Next with an empty list"

    # Each change was announced once, in order.
    sleep 0.5
    local changes
    changes=$(grep -o "PropertiesChanged ('$MPRIS_PLAYER', {.*}" "$scratch/signals" |
        sed -e "s/'mpris:trackid': <objectpath '[^']*'>, //" -e "s/, 'xesam:url': <'[^']*'>//" |
        while IFS= read -r line; do
            # A volume to one decimal place, as gdbus prints a double to its last digit.
            if [[ "$line" =~ ^(.*\'Volume\':\ <)([^>]*)(>.*)$ ]]; then
                line="${BASH_REMATCH[1]}$(printf '%.1f' "${BASH_REMATCH[2]}")${BASH_REMATCH[3]}"
            fi
            echo "$line"
        done)
    expect_equal "$changes" "$(expected_changes)" "the change signals"
    # Every track started had an id of its own.
    expect_equal "$(grep -o "objectpath '[^']*'" "$scratch/signals" | sort -u | wc -l)" 6 \
        "the different track ids announced"

    # Quit is the close box: the options are stored and both files saved.
    drive click "$IDC_RANDOM" >/dev/null
    mpris_call org.mpris.MediaPlayer2.Quit >/dev/null || fail "Quit was refused"
    e2e_wait_program_end "Quit over D-Bus"
    expect_equal "$(stored_settings)" "-4000 1 0 0" "Config.dat after Quit"
    expect_equal "$(wc -c <"$config/talvero/Default.list")" 0 "the size of Default.list after Quit"

    # No session bus: the program runs all the same, and says so only for TALVERO_DEBUG.
    DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus" e2e_start_program "$run"
    expect_equal "$(drive items)" "" "the list box without a bus"
    drive command "$CMD_QUIT" >/dev/null || fail "could not send Quit"
    e2e_wait_program_end "without a bus"
    expect_equal "$(grep -c 'MPRIS' "$scratch/program.log")" 1 "the lines about MPRIS in the log"
    grep -q "TALVERO MPRIS: no session bus" "$scratch/program.log" || fail "no line said the bus is missing"
}

# The signals, one a line, with the track ids and URIs left out (checked above).
expected_changes() {
    local p="PropertiesChanged ('$MPRIS_PLAYER', {" track
    local title="'Metadata': <{'xesam:title': <'two three.mp3'>}>"
    local playing="'CanPause': <true>, $title, 'PlaybackStatus': <'Playing'>}"
    local stopped="'CanPause': <false>, 'Metadata': <@a{sv} {}>, 'PlaybackStatus': <'Stopped'>}"
    echo "$p$playing"
    for track in four one four "two three"; do
        echo "$p'Metadata': <{'xesam:title': <'$track.mp3'>}>}"
    done
    echo "$p$stopped"
    echo "$p$playing"
    echo "$p$stopped"
    local volume
    for volume in 0.3 1.0 0.0 0.5 0.7 0.6; do
        echo "$p'Volume': <$volume>}"
    done
    echo "$p'CanGoNext': <false>, 'CanGoPrevious': <false>, 'CanPlay': <false>}"
}
