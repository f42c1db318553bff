#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test. Fails when a test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache hashes paths relative to the checkout, so clones share its cache.
export CCACHE_BASEDIR="$PWD"
# Debug information names the build folder; leaving it out of the hash lets
# every clone (CI's among them) reuse the same compilations.
export CCACHE_NOHASHDIR=true
tools/setup.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DENGINE_SANITIZE=ON -DENGINE_BENCH=OFF >/dev/null
cmake --build build-asan
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
# Leaks of system libraries are named in the suppressions, not reported.
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp"
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
