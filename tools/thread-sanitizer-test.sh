#!/usr/bin/env bash
# Builds the thread-safety test with ThreadSanitizer (JUCE included) and runs
# it: parameters automated from one thread while another processes audio.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${K72_TSAN_BUILD_DIR:-build-tsan}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DK72_SANITIZER=thread \
    -DK72_BUILD_BENCHMARKS=OFF > /dev/null
cmake --build "$build_dir" --target k72_thread_tests
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/threads/tsan.supp" "$build_dir/tests/k72_thread_tests"
