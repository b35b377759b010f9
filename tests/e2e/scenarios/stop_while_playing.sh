# Stop while a file plays: the sound stops within 100 ms of the command, on the host's clock
# that both the driver and the recorder stamp with, and nothing follows it.
run_scenario() {
    local run music
    e2e_start_with_one_file

    e2e_record_from_play "$scratch/stop" long.mp3
    sleep 0.8
    local answer
    answer=$(drive command "$CMD_STOP")
    e2e_wait_status 5 "$IDLE_STATUS"
    sleep 0.5  # long enough to hear anything that would wrongly follow
    e2e_record_stop
    check_sound "Stop did not end the sound as it should" \
        stop "$scratch/stop" "$E2E_SINK_RATE" "$music/long.mp3" "$(action_time "$answer")" 100
    e2e_quit_program
}
