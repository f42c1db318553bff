#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it on the bundled data.
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache hashes paths relative to the checkout, so clones share its cache.
export CCACHE_BASEDIR="$PWD"
tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DENGINE_TESTS=OFF >/dev/null
cmake --build build
exec build/adventure "$@"
