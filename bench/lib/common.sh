# Sourced by the benchmark scripts, from the project's root: installs what they need, takes the
# lock that keeps two benchmarks from running at once (they would measure each other), and
# builds the native talvero-render.
#
#   bench_prepare SETUP_PART...   sets render (the program) and inputs (bench/make-inputs.sh's folder)
#   bench_require_inputs FILE...  stops with a message when an input is missing
#   bench_switch_and_count SWITCH DEFAULT ARGS...
#                                 for the usage "[SWITCH] [COUNT]": prints 1 when ARGS start with
#                                 SWITCH (else 0), then COUNT (else DEFAULT)

bench_prepare() {
    scripts/setup.sh bench "$@"
    exec 9>/tmp/talvero-bench.lock
    flock 9
    cmake --preset native >/dev/null
    cmake --build --preset native --target talvero-render -j2 >/dev/null
    render=$PWD/build/native/bin/talvero-render
    inputs=$PWD/build/bench-inputs
}

bench_require_inputs() {
    local file
    for file in "$@"; do
        if [ ! -s "$file" ]; then
            echo "missing $file: run bench/make-inputs.sh first" >&2
            exit 1
        fi
    done
}

bench_switch_and_count() {
    local switch=$1 default=$2 given=0
    shift 2
    if [ "${1:-}" = "$switch" ]; then
        given=1
        shift
    fi
    echo "$given ${1:-$default}"
}
