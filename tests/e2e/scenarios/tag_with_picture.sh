# A file as taggers write them today: an ID3v2 tag that holds a PNG cover (compressed bytes, in
# which frame headers of other rates turn up), then the audio at 44.1 kHz. The player opens the
# sound at the audio's rate, shows it, and plays the audio alone: the recording must hold
# exactly what the same audio without the tag sounds like, and the sink runs at its rate.
run_scenario() {
    e2e_start 44100
    local run music untagged
    e2e_folders run music untagged
    sox -q -n -r 44100 -c 2 -b 16 "$scratch/signal.wav" synth 1.5 sine 300-900 sine 450-1300 \
        gain -4 fade 0.01 || fail "sox could not make the signal"
    # The cover: a spectrogram of a longer sweep, as a PNG. Made by Debian 12's sox, this one
    # holds bytes that libmad decodes as frames when it is handed the tag.
    sox -q -n -r 44100 -c 2 -b 16 "$scratch/cover.wav" synth 3 sine 300-900 sine 450-1300 gain -4 &&
        sox "$scratch/cover.wav" -n spectrogram -x 800 -y 400 -o "$scratch/cover.png" ||
        fail "sox could not draw the cover"
    lame --quiet --noreplaygain -b 128 "$scratch/signal.wav" "$untagged/cover.mp3" ||
        fail "lame could not make the untagged file"
    lame --quiet --noreplaygain -b 128 --tt "Cover" --ti "$scratch/cover.png" \
        "$scratch/signal.wav" "$music/cover.mp3" || fail "lame could not make the tagged file"
    e2e_start_program "$run"
    drive choose "$CMD_ADDFILE" "$(winpath "$music")" cover.mp3 >/dev/null || fail "Add File failed"
    settle_after_dialog
    wait_until 5 items_are cover.mp3 || fail "the list box shows '$(drive items)'"

    # The status line and the sound are checked against the untagged file of the same name.
    e2e_record_play "$scratch/play" "$untagged/cover.mp3"
    local plays
    read_whole_plays "$scratch/play" "$untagged/cover.mp3"
    expect_equal "$plays" cover.mp3 "what the recording holds"
    e2e_quit_program
}
