#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it on the bundled data.
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache hashes paths relative to the checkout, so clones share its cache.
export CCACHE_BASEDIR="$PWD"
tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DENGINE_TESTS=OFF -DENGINE_BENCH=OFF >/dev/null
cmake --build build
# The build folder holds the assembled data set (sources copied, pictures and
# effects generated), so it is the program's data root.
exec build/adventure --data "$PWD/build" "$@"
