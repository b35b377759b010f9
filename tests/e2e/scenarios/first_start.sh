# First start in an empty folder: the idle status line, no option checked, an empty list, and
# on Quit a 16-byte "Config.dat" of zeros (volume 0, no option) and an empty "Default.list".
run_scenario() {
    e2e_start 44100
    local run
    run=$(e2e_folder run)
    e2e_start_program "$run"

    e2e_wait_status 5 "$IDLE_STATUS"
    expect_equal "$(drive checks)" "000" "Loop, Auto Play and Random"
    expect_equal "$(drive items)" "" "the list box"

    e2e_quit_program
    [ -f "$run/Config.dat" ] || fail "Config.dat was not written"
    expect_equal "$(od -An -v -tx1 "$run/Config.dat" | tr -d ' \n')" "$(printf '0%.0s' $(seq 32))" \
        "Config.dat"
    [ -f "$run/Default.list" ] || fail "Default.list was not written"
    expect_equal "$(stat -c %s "$run/Default.list")" 0 "the size of Default.list"
    expect_equal "$(ls "$run" | tr '\n' ' ')" "Config.dat Default.list " "the files in the start folder"
}
