#!/usr/bin/env bash
# Builds the test programs that hold thread tests with ThreadSanitizer (in
# build-tsan/) and runs every test whose name contains "Thread". Any report of
# the sanitizer fails the run, as does a failing test.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD"
# Debug information names the build folder; leaving it out of the hash lets
# every clone (CI's among them) reuse the same compilations.
export CCACHE_NOHASHDIR=true
tools/setup.sh

# Test folders with at least one test named "...Thread...".
folders=()
for dir in tests/*/; do
  folder=$(basename "$dir")
  [ "$folder" = support ] && continue
  if grep -qsE '^\s*TEST(_F|_P)?\([^)]*Thread' "$dir"*.cpp; then folders+=("$folder"); fi
done
[ ${#folders[@]} -gt 0 ] || { echo "no thread tests found" >&2; exit 1; }

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DENGINE_TSAN=ON -DENGINE_BENCH=OFF \
  >/dev/null
cmake --build build-tsan --target "${folders[@]/#/test_}"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 history_size=4"
# The sanitizer's fixed memory layout does not fit every randomised address
# space, so the programs run without address randomisation when that works.
run=()
if setarch "$(uname -m)" -R true 2>/dev/null; then run=(setarch "$(uname -m)" -R); fi

status=0
for folder in "${folders[@]}"; do
  echo "== test_$folder (*Thread*)"
  if ! "${run[@]}" "build-tsan/tests/test_$folder" --gtest_filter='*Thread*' --gtest_brief=1; then
    echo "test_$folder: thread tests failed" >&2
    status=1
  fi
done
exit $status
