#!/usr/bin/env bash
# Builds the VST3 and AAX modules, the offline hosts, tests and benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${K72_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir"
