#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it on the bundled data.
# With ENGINE_SANITIZE=ON it builds and runs the sanitizer build (build-asan,
# as tools/test.sh makes it) instead, leaks of system libraries suppressed.
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache hashes paths relative to the checkout, so clones share its cache.
export CCACHE_BASEDIR="$PWD"
# Debug information names the build folder; leaving it out of the hash lets
# every clone (CI's among them) reuse the same compilations.
export CCACHE_NOHASHDIR=true
tools/setup.sh
build=build
if [ "${ENGINE_SANITIZE:-OFF}" = ON ]; then
  build=build-asan
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DENGINE_SANITIZE=ON -DENGINE_BENCH=OFF >/dev/null
  cmake --build "$build" --target adventure
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
  export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp"
  # SDL unloads Mesa's EGL and its driver before the leak check runs, which
  # then sees the memory they still hold as leaked in an unnamed module; kept
  # loaded (behind the sanitizer runtime, which must come first), their
  # memory stays theirs.
  keep=()
  for lib in libglapi.so.0 libEGL_mesa.so.0 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so; do
    if [ -e "$lib" ] || ldconfig -p | grep -q "$lib"; then keep+=("$lib"); fi
  done
  if [ "${#keep[@]}" -gt 0 ]; then
    export LD_PRELOAD="$(gcc -print-file-name=libasan.so) ${keep[*]}${LD_PRELOAD:+ $LD_PRELOAD}"
  fi
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DENGINE_TESTS=OFF -DENGINE_BENCH=OFF >/dev/null
  cmake --build build
fi
# The build folder holds the assembled data set (sources copied, pictures and
# effects generated), so it is the program's data root.
exec "$build/adventure" --data "$PWD/$build" "$@"
