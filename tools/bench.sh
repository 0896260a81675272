#!/usr/bin/env bash
# Runs the benchmarks pinned to one core (K72_BENCH_CPU, default 1), so the
# scheduler moving the process does not add to the noise. Extra arguments go
# to Google Benchmark, e.g. --benchmark_filter='BM_Chain|BM_Bare'.
set -euo pipefail
cd "$(dirname "$0")/.."

exec taskset -c "${K72_BENCH_CPU:-1}" "${K72_BUILD_DIR:-build}/bench/k72_bench" "$@"
