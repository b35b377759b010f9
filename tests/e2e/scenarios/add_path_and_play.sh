# Add Path through the open-file dialog on a folder of three MP3 files (44.1 kHz stereo, 48 kHz
# stereo, 22.05 kHz mono) and a .wav file; then Play on one of them. The sink runs at that
# file's rate, so Wine mixes it without resampling and the recording must hold it exactly.
run_scenario() {
    e2e_start 44100
    local run music
    e2e_folders run music
    cp "$E2E_SOURCE_DIR"/tests/fixtures/{cbr44_stereo,vbr48_stereo,mono22}.mp3 "$music/"
    sox -q -n -r 8000 -c 1 "$music/notes.wav" synth 0.1 sine 440
    e2e_start_program "$run"

    # The user goes into the folder, then picks any file in it.
    drive choose "$CMD_ADDPATH" "$(winpath "$music")" notes.wav >/dev/null || fail "Add Path failed"
    wait_until 5 items_are $'cbr44_stereo.mp3\nmono22.mp3\nvbr48_stereo.mp3' ||
        fail "the list box shows '$(drive items)' after Add Path"

    settle_after_dialog
    local played=cbr44_stereo.mp3
    e2e_record_play "$scratch/play" "$music/$played"

    local plays
    read_whole_plays "$scratch/play" "$music/$played"
    expect_equal "$plays" "$played" "what the recording holds"
    e2e_quit_program
}
