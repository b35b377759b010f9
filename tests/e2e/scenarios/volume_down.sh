# Volume down three times while a file plays: from that point on the file goes on 30 dB
# quieter (within 0.5 dB) to its end; the stored volume is then -3000 hundredths of a dB.
run_scenario() {
    local run music
    e2e_start_with_one_file

    e2e_record_from_play "$scratch/volume" long.mp3
    sleep 0.8
    local answer
    answer=$(drive click "$IDC_VOLUMEDOWN" "$IDC_VOLUMEDOWN" "$IDC_VOLUMEDOWN")
    e2e_wait_status 10 "$IDLE_STATUS"
    sleep 0.3
    e2e_record_stop
    check_sound "the volume did not drop as it should" \
        volume "$scratch/volume" "$E2E_SINK_RATE" "$music/long.mp3" "$(action_time "$answer")" "${E2E_VOLUME_LIMIT_MS:-100}" 30 0.5

    e2e_quit_program
    expect_equal "$(od -An -t d4 -N4 "$(stored_file "$run" Config.dat)" | tr -d ' ')" -3000 \
        "the stored volume"
}
