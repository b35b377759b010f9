# First start with nothing stored: the idle status line, no option checked, an empty list; on
# Quit a 16-byte "Config.dat" of zeros (volume 0, no option) and an empty "Default.list" where
# the program keeps its files, and nothing else written.
run_scenario() {
    e2e_start 44100
    local run
    run=$(e2e_folder run)
    e2e_start_program "$run"

    e2e_wait_status 5 "$IDLE_STATUS"
    expect_equal "$(drive checks)" "000" "Loop, Auto Play and Random"
    expect_equal "$(drive items)" "" "the list box"
    expect_nothing_stored_yet "$run"

    e2e_quit_program
    expect_equal "$(od -An -v -tx1 "$(stored_file "$run" Config.dat)" | tr -d ' \n')" \
        "$(printf '0%.0s' $(seq 32))" "Config.dat"
    expect_equal "$(stat -c %s "$(stored_file "$run" Default.list)")" 0 "the size of Default.list"
    expect_only_stored_files_written "$run"
}
