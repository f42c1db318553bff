#!/usr/bin/env bash
# Installs what the benchmarks and their peers need, builds the frame suite
# optimised (in build-bench/) and runs it with the given arguments, e.g.
# tools/bench.sh --suite_quick --benchmark_filter=1920x1080.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD"
# Debug information names the build folder; leaving it out of the hash lets
# every clone (CI's among them) reuse the same compilations.
export CCACHE_NOHASHDIR=true
tools/setup.sh --bench
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF >/dev/null
cmake --build build-bench --target bench_Frames
exec build-bench/bench/bench_Frames "$@"
