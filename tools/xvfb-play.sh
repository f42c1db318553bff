#!/usr/bin/env bash
# Plays the game under Xvfb with the mouse and the keyboard, as a player
# would, and keeps the pictures of the way: tools/xvfb-play.sh [SCRIPT [OUT]].
# SCRIPT defaults to tools/xplay/village.txt, OUT (the pictures and the
# game's log) to build/xplay. A fresh player folder is used, so the run
# starts without profiles. Each step waits for the screen it acts on (the
# game's "screen:" lines, or a picture change) and the run fails, exit 1,
# when one does not come within XPLAY_TIMEOUT seconds (default 180).
# XPLAY_SWITCHES adds the game's switches (cheats_on, ...) to its command line.
set -euo pipefail
cd "$(dirname "$0")/.."
script="$(realpath "${1:-tools/xplay/village.txt}")"
out="$(realpath -m "${2:-build/xplay}")"
mkdir -p "$out"
home="$(mktemp -d)"
trap 'kill ${game:-} ${server:-} 2>/dev/null || true; rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
# Set-up and build first, so that the script's waits count from the start.
tools/setup.sh --xvfb
tools/run.sh --help >/dev/null
# Xvfb picks a free display and writes its number once it takes clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$home/display" >/dev/null 2>&1 &
server=$!
for _ in $(seq 300); do
  [ -s "$home/display" ] && break
  kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$home/display" ] || { echo "Xvfb did not take clients within 30 seconds" >&2; exit 1; }
display=":$(cat "$home/display")"
DISPLAY="$display" XDG_DATA_HOME="$home" XDG_RUNTIME_DIR="$home/run" SDL_AUDIODRIVER=dummy \
  build/adventure --data "$PWD/build" ${XPLAY_SWITCHES:-} >"$out/game.log" 2>&1 &
game=$!
(cd "$out" && DISPLAY="$display" XPLAY_GAME_PID="$game" \
  python3 "$OLDPWD/tools/xplay.py" "$script" "$out/game.log")
echo "pictures in $out"
