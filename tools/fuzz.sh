#!/usr/bin/env bash
# Fuzzes the readers of outside input with libFuzzer (fuzz/targets/).
#
#   tools/fuzz.sh NAME[,NAME...]|all [SECONDS]
#                                        build the harnesses with clang (in
#                                        build-fuzz/) and run those named, or
#                                        every one, for SECONDS each (default 60)
#   tools/fuzz.sh --minimize NAME CRASH  minimise a crash input into
#                                        fuzz/regressions/NAME/, where the test
#                                        command replays it
#
# Everything a run makes stays in build-fuzz/: the seed corpora (seeds/), the
# corpus grown by the runs (corpus/NAME), logs (logs/NAME.log) and crash
# inputs with their stack (crashes/NAME/crash-*, and *.log beside each).
# FUZZ_JOBS runs that many harnesses at a time (default 1); FUZZ_BUDGET caps
# the seconds of a whole "all" pass by shortening each run; FUZZ_TIMEOUT is
# the wall-clock seconds after which one input counts as a hang (default 25;
# raise it on a machine under heavy load). Files a harness reads by path go
# below TMPDIR, memory (/dev/shm) when none is set. Exits non-zero when a
# harness crashed, leaked, hung or broke a sanitizer rule.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

usage() {
  sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed (tools/setup.sh installs it)" >&2
  exit 2
fi

harnesses=()
for file in fuzz/targets/*.cpp; do harnesses+=("$(basename "$file" .cpp)"); done
known() {
  local h
  for h in "${harnesses[@]}"; do [ "$h" = "$1" ] && return 0; done
  return 1
}

build() {
  # The coverage ignore list changes objects without changing a command line.
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true CCACHE_EXTRAFILES="$root/fuzz/coverage-ignore.txt"
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DENGINE_FUZZ=ON -DENGINE_TESTS=OFF -DENGINE_BENCH=OFF >/dev/null
  cmake --build build-fuzz --target fuzz_seeds "${@/#/fuzz_}" >build-fuzz/build.log 2>&1 || {
    tail -40 build-fuzz/build.log >&2
    echo "fuzz: build failed (build-fuzz/build.log)" >&2
    exit 1
  }
}

# SDL would turn the SIGINT of `timeout` into a quiet quit of the game;
# libFuzzer's own handler reports the interrupted run instead.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_NO_SIGNAL_HANDLERS=1
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp"
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

if [ "${1:-}" = "--minimize" ]; then
  [ $# -eq 3 ] || usage
  name=$2
  crash=$3
  known "$name" || { echo "fuzz: no harness $name" >&2; exit 2; }
  build "$name"
  mkdir -p "fuzz/regressions/$name"
  out="fuzz/regressions/$name/$(basename "$crash")"
  build-fuzz/fuzz/fuzz_"$name" -minimize_crash=1 -max_total_time=120 \
    -exact_artifact_path="$out" "$crash" >"build-fuzz/minimize-$name.log" 2>&1 || true
  [ -f "$out" ] || cp "$crash" "$out"
  echo "fuzz: kept $out ($(stat -c %s "$out") bytes); rename it after the fault it shows"
  exit 0
fi

[ $# -ge 1 ] && [ $# -le 2 ] || usage
seconds=${2:-60}
if [ "$1" = all ]; then
  selected=("${harnesses[@]}")
else
  IFS=, read -r -a selected <<<"$1"
  for name in "${selected[@]}"; do
    known "$name" || { echo "fuzz: no harness $name (one of: ${harnesses[*]})" >&2; exit 2; }
  done
fi
jobs=${FUZZ_JOBS:-1}
if [ -n "${FUZZ_BUDGET:-}" ]; then
  # Rounds of `jobs` runs share the budget; each run also starts and ends.
  rounds=$(((${#selected[@]} + jobs - 1) / jobs))
  per=$((FUZZ_BUDGET / rounds - 5))
  [ "$per" -lt "$seconds" ] && seconds=$((per > 5 ? per : 5))
fi

build "${selected[@]}"
rm -rf build-fuzz/seeds
build-fuzz/fuzz/fuzz_seeds build-fuzz/seeds "$root" >/dev/null
mkdir -p build-fuzz/logs

run_one() {
  local name=$1 seconds=$2
  local corpus=build-fuzz/corpus/$name crashes=build-fuzz/crashes/$name
  local log=build-fuzz/logs/$name.log
  mkdir -p "$corpus" "$crashes"
  local args=(-max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-25}" -rss_limit_mb=2560 -print_final_stats=1
    -artifact_prefix="$crashes/")
  [ -f "fuzz/dictionaries/$name.dict" ] && args+=(-dict="fuzz/dictionaries/$name.dict")
  local inputs=("$corpus")
  for folder in "build-fuzz/seeds/$name" "fuzz/regressions/$name"; do
    [ -d "$folder" ] && inputs+=("$folder")
  done
  local status=0
  timeout --signal=INT $((seconds + 120)) build-fuzz/fuzz/fuzz_"$name" "${args[@]}" "${inputs[@]}" \
    >"$log" 2>&1 || status=$?
  local stats
  stats=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
  if [ "$status" -eq 0 ]; then
    printf '%-18s ok     %4ss  %s\n' "$name" "$seconds" "$stats"
  else
    local artifact
    artifact=$(grep -oE "Test unit written to [^ ]+" "$log" | tail -1 | cut -d' ' -f5 || true)
    [ -n "$artifact" ] && cp "$log" "$artifact.log"
    printf '%-18s FAILED %4ss  %s  %s (log: %s)\n' "$name" "$seconds" "$stats" \
      "${artifact:-no input saved}" "$log"
    # The reason and the input as text, so a run on a clean machine tells it.
    # (The game's own "screen: ..." lines are progress, not the reason.)
    grep -v '^screen: ' "$log" |
      grep -m1 -A25 -E '^==[0-9]+== ?(ERROR|WARNING)|^[a-z_]+: |runtime error|deadly signal' |
      sed 's/^/    | /' >&2 || true
    [ -n "$artifact" ] && [ -f "$artifact" ] &&
      echo "    | input (base64): $(head -c 4096 "$artifact" | base64 -w0)" >&2
    return 1
  fi
}
export -f run_one

echo "fuzz: ${#selected[@]} harness(es), ${seconds}s each, $jobs at a time"
summary=build-fuzz/logs/summary.txt
printf '%s\n' "${selected[@]}" |
  xargs -P "$jobs" -I{} bash -c 'run_one "$1" "$2"' _ {} "$seconds" | tee "$summary" || true
passed=$(grep -c ' ok ' "$summary" || true)
failed=$((${#selected[@]} - passed))
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
