#!/usr/bin/env bash
# Builds everything with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (JUCE included, with libFuzzer's coverage), runs
# the whole test suite in that build, then every fuzz target (tools/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${K72_ASAN_BUILD_DIR:-build-asan}
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DK72_SANITIZER=address,undefined -DK72_FUZZ=ON -DK72_BUILD_BENCHMARKS=OFF > /dev/null
cmake --build "$build_dir"

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Left out: the window tests' screenshots crash inside the system's
# uninstrumented libpng (png_warning) under AddressSanitizer; JUCE's image
# convolution, which blurs the About overlay's backdrop, forms pointers left of
# the image.
ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j "$(nproc)" \
    -E "^Vst3Editor\\.|^EditorWindow\\.AboutOverlay"
bash tools/fuzz.sh "$build_dir"
