#!/usr/bin/env bash
# Builds what changed (everything on a fresh checkout) and runs every test:
# the thread-safety test under ThreadSanitizer; the whole suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target for a
# fixed time; then the unit tests and the integration tests through the built
# modules. Editors open real windows, so everything runs on a virtual display
# (Xvfb) large enough for the biggest editor size.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${K72_ON_VIRTUAL_DISPLAY:-}" ]; then
    export K72_ON_VIRTUAL_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 2560x1600x24" bash "$0" "$@"
fi

bash tools/build.sh
# The sanitizer runs first, so that the last ctest's summary closes the output.
bash tools/thread-sanitizer-test.sh
bash tools/address-sanitizer-test.sh
ctest --test-dir "${K72_BUILD_DIR:-build}" --output-on-failure --no-tests=error -j "$(nproc)"
