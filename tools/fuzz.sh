#!/usr/bin/env bash
# Runs every fuzz target of a K72_FUZZ build: first on each past finding, which
# must now run clean, then for a fixed time from the seed corpus, all targets
# at once. The findings of the run are written to BUILD_DIR/fuzz-findings.
#   bash tools/fuzz.sh [BUILD_DIR]    (K72_FUZZ_SECONDS sets the time, 60 s)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build-asan}
seconds=${K72_FUZZ_SECONDS:-60}
findings="$build_dir/fuzz-findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$findings"
mkdir -p "$findings"

# libFuzzer links the C++ library ahead of the shared AddressSanitizer runtime,
# which must be loaded first.
asan_runtime=$(clang++ -print-file-name=libclang_rt.asan-x86_64.so)

# target, seed corpus, past findings (may be empty)
targets=(
    "StateBlockFuzzer state-blocks state-blocks"
    "PresetFilesFuzzer state-blocks state-blocks"
    "ParameterTextFuzzer parameter-text -"
    "ProcessingFuzzer processing -"
)

fuzz() {
    local name=$1 corpus=$2 regressions=$3
    local fuzzer="$build_dir/tests/fuzz/k72_$name"
    local options=(-timeout=10 -rss_limit_mb=2048 -artifact_prefix="$findings/$name-")
    # The targets' documents folders go under the work folder, removed at the end.
    local TMPDIR="$work/$name-tmp"
    mkdir -p "$TMPDIR"
    export TMPDIR

    if [[ $regressions != - ]]; then
        LD_PRELOAD=$asan_runtime "$fuzzer" "${options[@]}" tests/fuzz/regressions/"$regressions"/* > "$work/$name-regressions.log" 2>&1 || {
            echo "fuzz $name: a past finding fails again"
            tail -n 40 "$work/$name-regressions.log"
            return 1
        }
    fi

    mkdir -p "$work/$name"
    cp tests/fuzz/corpus/"$corpus"/* "$work/$name"/
    LD_PRELOAD=$asan_runtime "$fuzzer" "${options[@]}" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 "$work/$name" > "$work/$name.log" 2>&1 || {
        echo "fuzz $name: finding (see $findings)"
        tail -n 60 "$work/$name.log"
        return 1
    }

    echo "fuzz $name: clean, $(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/$name.log" | grep -o '[0-9]*$') inputs in ${seconds} s"
}

pids=()
for target in "${targets[@]}"; do
    # shellcheck disable=SC2086
    fuzz $target &
    pids+=($!)
done

status=0
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
exit $status
