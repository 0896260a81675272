#!/usr/bin/env bash
# The cross build's emulator (cmake/MinGW-w64.cmake): ctest lists and runs each
# Windows test program through it, as `wine-launch.sh wine PROGRAM ARGS...`.
#
# Now and then, on a loaded machine, Wine fails to start a program: the process
# prints nothing at all and exits non-zero within its first moments, before the
# program could have reached its main (a healthy start under Wine takes some
# 150 ms here; the failures seen exited within about 4 ms). Such a launch says
# nothing about the program, so it is launched once more, and the relaunch is
# named on stderr and in the file $K72_RELAUNCH_LOG if that is set (which
# windows-build.sh prints after ctest). A second launch failure is the result.
# A program that printed anything, or ran past its first moments, has started,
# and whatever it returned stands: it is never launched again.
set -uo pipefail

first_moments_ms=${K72_LAUNCH_MOMENTS_MS:-1000}
output=$(mktemp -d)
trap 'rm -rf "$output"' EXIT

# Runs the command once, passing its stdout and stderr through on their own
# streams as they come and keeping a copy of each; returns its exit status.
launch() (
    { "$@" 2>&1 >&3 3>&- | tee "$output/stderr" >&2 3>&-; exit "${PIPESTATUS[0]}"; } 3>&1 | tee "$output/stdout"
    exit "${PIPESTATUS[0]}"
)

# The test a command runs, by the name ctest knows it by, or the command itself.
name_of() {
    local argument
    for argument; do
        case $argument in
            --gtest_filter=*) echo "${argument#--gtest_filter=}"; return ;;
        esac
    done
    echo "$*"
}

report() {
    echo "wine-launch: $1" >&2
    if [ -n "${K72_RELAUNCH_LOG:-}" ]; then
        echo "$1" >>"$K72_RELAUNCH_LOG"
    fi
}

for launches in 1 2; do
    started=$(date +%s%N)
    launch "$@"
    status=$?
    elapsed_ms=$((($(date +%s%N) - started) / 1000000))

    if ((status == 0 || elapsed_ms >= first_moments_ms)) || [ -s "$output/stdout" ] || [ -s "$output/stderr" ]; then
        exit "$status"
    fi

    if ((launches == 2)); then
        report "$(name_of "$@") failed to launch again (exit $status after $elapsed_ms ms, no output): a failure"
        exit "$status"
    fi
    report "$(name_of "$@") printed nothing and exited with $status after $elapsed_ms ms, a launch failure: launching it again"
done
