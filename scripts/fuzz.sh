#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs them.
#
#   scripts/fuzz.sh [TARGET|all] [SECONDS]      default: all targets, 60 seconds each
#
# Targets: mp3_play (a whole file through PlayFile), playlist_file (LoadPlaylist, then the save),
# settings_file (LoadSettings), folder_scan (AddPathCommand's folder scan).
# Each target grows its corpus in build/fuzz/corpus/TARGET, seeded from tests/fuzz/seeds/TARGET
# (and the MP3 fixtures); findings land in build/fuzz/findings/TARGET and the log in
# build/fuzz/logs/TARGET.log. Inputs kept under tests/fuzz/crashes/TARGET run first, as
# regression cases. Exits non-zero when a target crashes, hangs, leaks or breaks a property.
#
# libmad is compiled into the fuzzers from Debian's patched source (TALVERO_LIBMAD_SOURCE_DIR, or
# what scripts/unpack-libmad-source.sh unpacks from third_party/libmad), so that its code is
# covered and checked too; when that cannot be had, the system's libmad is linked, unchecked.
set -euo pipefail
cd "$(dirname "$0")/.."

all_targets=(mp3_play playlist_file settings_file folder_scan)
target=${1:-all}
seconds=${2:-60}

scripts/setup.sh native fuzz >/dev/null

libmad_source=${TALVERO_LIBMAD_SOURCE_DIR:-}
if [ -z "$libmad_source" ]; then
    libmad_source=$(scripts/unpack-libmad-source.sh) || libmad_source=""
fi
if [ -z "$libmad_source" ]; then
    echo "fuzz: libmad's source is not at hand; the system's libmad is linked, unchecked" >&2
fi
cmake --preset fuzz -DTALVERO_FUZZ_LIBMAD_SOURCE_DIR="$libmad_source" >/dev/null
cmake --build --preset fuzz -j 2 >/dev/null

# Options per target: the largest input worth trying, and standard error closed where the code
# reports every skipped frame there.
declare -A OPTIONS=(
    [mp3_play]="-max_len=16384 -close_fd_mask=2"
    [playlist_file]="-max_len=4096"
    [settings_file]="-max_len=64"
    [folder_scan]="-max_len=4096"
)

if [ "$target" = all ]; then
    targets=("${all_targets[@]}")
else
    targets=("$target")
fi

failed=()
for name in "${targets[@]}"; do
    binary=build/fuzz/bin/${name}_fuzzer
    if [ ! -x "$binary" ]; then
        echo "fuzz: $name is not built (unknown target, or its code is missing)" >&2
        failed+=("$name")
        continue
    fi
    corpus=build/fuzz/corpus/$name
    findings=build/fuzz/findings/$name
    log=build/fuzz/logs/$name.log
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    [ -d "tests/fuzz/seeds/$name" ] && cp -n tests/fuzz/seeds/"$name"/* "$corpus"/
    # Tagged files of other projects among them: inputs longer than the target's limit are cut.
    [ "$name" = mp3_play ] && cp -n tests/fixtures/*.mp3 tests/fixtures/corpus/*.mp[123] "$corpus"/

    # shellcheck disable=SC2086
    if [ -d "tests/fuzz/crashes/$name" ] &&
        ! "$binary" ${OPTIONS[$name]} -runs=1 tests/fuzz/crashes/"$name"/* >"$log.regression" 2>&1; then
        echo "fuzz: $name fails on a kept input of tests/fuzz/crashes/$name (see $log.regression)"
        failed+=("$name")
        continue
    fi

    # shellcheck disable=SC2086
    if "$binary" ${OPTIONS[$name]} -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1; then
        outcome=ok
    else
        outcome="FOUND A FAULT (input in $findings, details in $log)"
        failed+=("$name")
    fi
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    coverage=$(grep -E '^#[0-9]+.*cov:' "$log" | tail -n 1 | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [^ ]+')
    echo "fuzz: $name: ${executions:-?} executions in ${seconds} s, ${coverage:-no coverage line}: $outcome"
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: failed: ${failed[*]}" >&2
    exit 1
fi
