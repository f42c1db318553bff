#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need;
# with --bench also what the benchmarks' peers need (EGL, OpenGL and Mesa's
# llvmpipe for the frame suite), with --xvfb the virtual X server that
# tools/xvfb-play.sh plays in. Idempotent: quiet and quick when everything
# is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libtinyxml-dev libminizip-dev zlib1g-dev
  libpng-dev libjpeg-dev libsquish-dev libpixman-1-dev
  libsndfile1-dev libopenmpt-dev
  librsvg2-bin libfreetype-dev fonts-dejavu-core fonts-dejavu-extra
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  locales
  clang libclang-rt-dev
)
for option in "$@"; do
  case "$option" in
    --bench) packages+=(libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri) ;;
    # A real window under a virtual X server, played by tools/xplay.py.
    --xvfb) packages+=(xvfb libx11-6 libxtst6 python3) ;;
  esac
done

# A locale with decimal commas, so the tests can prove that numbers in data
# files do not follow the locale.
ensure_test_locale() {
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
  [ "$(id -u)" -eq 0 ] || return 0
  localedef -i de_DE -f UTF-8 de_DE.UTF-8 >/dev/null 2>&1 || true
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  ensure_test_locale
  exit 0
fi

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
ensure_test_locale
