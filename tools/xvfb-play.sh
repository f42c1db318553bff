#!/usr/bin/env bash
# Plays the game under Xvfb with the mouse and the keyboard, as a player
# would, and keeps the pictures of the way: tools/xvfb-play.sh [SCRIPT [OUT]].
# SCRIPT defaults to tools/xplay/village.txt, OUT (the pictures) to
# build/xplay. A fresh player folder is used, so the run starts without
# profiles.
set -euo pipefail
cd "$(dirname "$0")/.."
script="$(realpath "${1:-tools/xplay/village.txt}")"
out="$(realpath -m "${2:-build/xplay}")"
mkdir -p "$out"
home="$(mktemp -d)"
trap 'kill ${game:-} ${server:-} 2>/dev/null || true; rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
# Set-up and build first, so that the script's waits count from the start.
tools/run.sh --help >/dev/null
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
sleep 1
DISPLAY="$display" XDG_DATA_HOME="$home" XDG_RUNTIME_DIR="$home/run" SDL_AUDIODRIVER=dummy \
  tools/run.sh >"$out/game.log" 2>&1 &
game=$!
(cd "$out" && DISPLAY="$display" python3 "$OLDPWD/tools/xplay.py" "$script")
echo "pictures in $out"
