# First start with no configuration folder: the idle status line, no option checked, an empty
# list; on Quit the folder $XDG_CONFIG_HOME/talvero is made and holds a 16-byte "Config.dat" of
# zeros (volume 0, no option) and an empty "Default.list"; the start folder stays empty.
run_scenario() {
    e2e_start 44100
    local run
    run=$(e2e_folder run)
    e2e_start_program "$run"

    e2e_wait_status 5 "$IDLE_STATUS"
    expect_equal "$(drive checks)" "000" "Loop, Auto Play and Random"
    expect_equal "$(drive items)" "" "the list box"
    [ ! -e "$config/talvero" ] || fail "the configuration folder was made before anything was saved"

    e2e_quit_program
    expect_equal "$(stat -c %a "$config/talvero")" 700 "the configuration folder's mode"
    expect_equal "$(od -An -v -tx1 "$config/talvero/Config.dat" | tr -d ' \n')" \
        "$(printf '0%.0s' $(seq 32))" "Config.dat"
    expect_equal "$(stat -c %s "$config/talvero/Default.list")" 0 "the size of Default.list"
    expect_equal "$(ls "$run" | tr '\n' ' ')" "" "the files in the start folder"
}
