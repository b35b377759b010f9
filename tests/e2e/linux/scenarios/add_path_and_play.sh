# Add Path through the open-file dialog on a folder of three MP3 files (44.1 kHz stereo, 48 kHz
# stereo, 22.05 kHz mono) and a .wav file; then Play on one of them. The sink runs at that
# file's rate, so the sound server mixes it without resampling and the recording must hold it
# exactly.
run_scenario() {
    e2e_start 44100
    local run music
    run=$(e2e_folder run)
    music=$(e2e_folder music)
    make_mp3 "$music/cbr44_stereo.mp3" 44100 2 0.6 sine 300-900 sine 450-1300
    make_mp3 "$music/vbr48_stereo.mp3" 48000 2 0.6 sine 500-200 sine 700-1500
    make_mp3 "$music/mono22.mp3" 22050 1 0.6 sine 250-1000
    sox -q -n -r 8000 -c 1 "$music/notes.wav" synth 0.1 sine 440
    e2e_start_program "$run"

    # The user goes into the folder, then picks any file in it.
    drive choose "$CMD_ADDPATH" "$music" notes.wav >/dev/null || fail "Add Path failed"
    wait_until 5 items_are $'cbr44_stereo.mp3\nmono22.mp3\nvbr48_stereo.mp3' ||
        fail "the list box shows '$(drive items)' after Add Path"

    local played=cbr44_stereo.mp3
    e2e_record_start "$scratch/play"
    drive select "$played" >/dev/null || fail "could not select $played"
    drive command "$CMD_PLAY" >/dev/null
    e2e_wait_first_playing_status 5 "$music/$played"
    e2e_wait_status 10 "$IDLE_STATUS"
    sleep 0.3  # the last samples still on their way through the sound server
    e2e_record_stop

    local plays
    read_whole_plays "$scratch/play" "$music/$played"
    expect_equal "$plays" "$played" "what the recording holds"
    e2e_quit_program
}
