#!/usr/bin/env bash
# Runs every test against the build of tools/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${K72_BUILD_DIR:-build}
[ -d "$build_dir" ] || bash tools/build.sh
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
