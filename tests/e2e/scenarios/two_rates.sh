# Two files of different rates in a row, the sink at the first one's: a 44.1 kHz file, then a
# 22.05 kHz one. The player opens the sound device again at the second file's rate (the status
# line shows it); the first is heard exactly, the second (which Wine resamples on its way to
# the sink) as long as the file is, with no gap in it.
# Resampling blurs the ends of the sound, and a short silence of the server its edges: whole
# plays measured from 5.8 ms short to 3 ms long. A lost chunk of the ring is 16.7 ms.
readonly SPAN_TOLERANCE_MS=10

run_scenario() {
    e2e_start 44100
    local run music
    e2e_folders run music
    make_mp3 "$music/first.mp3" 44100 2 0.6 sine 300-900 sine 450-1300
    make_mp3 "$music/second.mp3" 22050 2 0.8 sine 700-200 sine 250-1000
    e2e_start_program "$run"
    e2e_add_path "$music" first.mp3 $'first.mp3\nsecond.mp3'

    e2e_record_play "$scratch/first" "$music/first.mp3"

    e2e_record_start "$scratch/second"
    drive select second.mp3 >/dev/null
    drive command "$CMD_PLAY" >/dev/null
    wait_for_second_status "$music/second.mp3" "$music/first.mp3"
    e2e_wait_status 10 "$IDLE_STATUS"
    sleep 0.3
    e2e_record_stop

    local plays
    read_whole_plays "$scratch/first" "$music/first.mp3"
    expect_equal "$plays" first.mp3 "what the first recording holds"
    check_sound "the second file was not heard whole" \
        span "$scratch/second" "$E2E_SINK_RATE" "$music/second.mp3" "$SPAN_TOLERANCE_MS"
    e2e_quit_program
}

# Waits until the status line shows file $1 at its own rate and bit rate. Until its first frame
# is decoded the player still reports the previous file's ($2) values, and a tick that falls
# into that moment shows them for the whole file (the program's design, as at the first play):
# either line is right then, and the recorded length tells the rate the device was opened at.
wait_for_second_status() {
    local name rate bitrate frames previous_rate previous_bitrate
    name=$(basename "$1")
    read -r rate bitrate frames < <(mp3_info "$1")
    read -r previous_rate previous_bitrate frames < <(mp3_info "$2")
    wait_until 5 status_is_one_of "$(playing_status "$name" "$rate" "$bitrate")" \
        "$(playing_status "$name" "$previous_rate" "$previous_bitrate")" ||
        fail "the status line is '$(drive status)' while $name plays"
    e2e_log "status line while $name plays: $(drive status)"
}
