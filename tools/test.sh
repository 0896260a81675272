#!/usr/bin/env bash
# Builds what changed (everything on a fresh checkout) and runs every test:
# the unit tests and the integration tests through the built modules.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/build.sh
ctest --test-dir "${K72_BUILD_DIR:-build}" --output-on-failure --no-tests=error -j "$(nproc)"
