# Sourced by the benchmarks that measure beside a loaded processor: two busy loops at normal
# priority, started and stopped by process id (nothing else of the machine is touched).
#
#   start_hogs   starts the two loops
#   stop_hogs    stops them and waits for them; harmless when none run (for an EXIT trap)

hog_pids=()

start_hogs() {
    local i
    for i in 1 2; do
        bash -c 'while :; do :; done' &
        hog_pids+=($!)
    done
}

stop_hogs() {
    local pid
    for pid in "${hog_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${hog_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    hog_pids=()
}
