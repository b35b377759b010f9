# Bad input through the program: a playlist that names a missing file, a 0-byte .mp3, a text
# file named .mp3, a .mp3 of random bytes and a truncated MP3 among good files. With Auto Play the program plays what
# can be played (the truncated file as far as it decodes) and goes on past the rest, and it
# still answers and quits normally. The files are 22.05 kHz mono, the sink runs at that rate,
# so the program's duplication of mono to both channels is checked exactly too.
run_scenario() {
    e2e_start 22050
    local run music
    e2e_folders run music
    make_mp3 "$music/first.mp3" 22050 1 0.4 sine 300-900
    make_mp3 "$music/second.mp3" 22050 1 0.4 sine 1500-500
    make_mp3 "$scratch/whole.mp3" 22050 1 0.8 sine 700-200
    # Cut in the middle of a frame, half-way through.
    head -c "$(($(stat -c %s "$scratch/whole.mp3") / 2 + 100))" "$scratch/whole.mp3" >"$music/truncated.mp3"
    : >"$music/empty.mp3"
    echo "This is not an MP3 file." >"$music/text.mp3"
    random_bytes 16384 >"$music/random.mp3"
    local entry
    for entry in second first missing empty text random truncated; do
        printf '%s;' "$(winpath "$music/$entry.mp3")"
    done >"$music/bad.lst"
    local files=("$music/first.mp3" "$music/second.mp3" "$music/truncated.mp3")
    e2e_start_program "$run"

    # The loaded list starts at entry 0, so Auto Play begins with entry 1.
    drive choose "$CMD_OPENLIST" "$(winpath "$music")" bad.lst >/dev/null || fail "OpenList failed"
    settle_after_dialog
    e2e_record_start "$scratch/bad"
    drive click "$IDC_AUTOPLAY" >/dev/null
    wait_for_sounds 30 "$scratch/bad" 4
    drive click "$IDC_AUTOPLAY" >/dev/null
    e2e_wait_settled_idle 15
    sleep 0.3
    e2e_record_stop
    local plays
    read_whole_plays "$scratch/bad" "${files[@]}"
    [[ "$plays" =~ ^"first.mp3 truncated.mp3 second.mp3 first.mp3" ]] ||
        fail "heard '$plays', expected first.mp3 truncated.mp3 second.mp3 first.mp3 ..."
    expect_equal "$(drive items | tr '\n' ' ')" \
        "empty.mp3 first.mp3 missing.mp3 random.mp3 second.mp3 text.mp3 truncated.mp3 " "the list box"
    e2e_quit_program
}

# $1 bytes from a generator with a fixed seed, the same in every run. No byte is 0xFF, so no
# MPEG frame sync can occur and the file holds no sound by chance.
random_bytes() {
    local count=$1 i hex escapes=""
    RANDOM=13
    for ((i = 0; i < count; i++)); do
        printf -v hex '%02x' $((RANDOM % 255))
        escapes+="\\x$hex"
    done
    printf '%b' "$escapes"
}
