#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need:
# those below, and (but to play) the Debian package's own build
# dependencies, which debian/control lists. As root it installs what is
# missing with apt-get; otherwise it prints the command to run and fails
# when something is missing.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

PACKAGES=(
  build-essential cmake ninja-build g++ clang libclang-rt-14-dev llvm-14
  libgtest-dev libgmock-dev libbenchmark-dev
  freeglut3-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri libx11-dev libxtst-dev
  libpng-dev zlib1g-dev nlohmann-json3-dev libgtkmm-4.0-dev libcli11-dev pkg-config
  xvfb xauth xdotool x11-apps libxfixes3 python3
  dbus dbus-x11 at-spi2-core python3-pyatspi strace
  dpkg-dev debhelper
  lintian devscripts desktop-file-utils appstream man-db autopkgtest debootstrap
  clang-format
  stockfish
  nodejs
  pgn-extract
)
# The tests read the game records with two independent readers: chess.js
# (through npm, below) and pgn-extract.
# The panel's window tests read it through the accessibility tree, in a
# D-Bus session of their own (dbus, at-spi2-core's bus, Debian's pyatspi);
# its benchmark counts its main loop's wake-ups with strace.
# Playing needs only the build tools, the libraries and, to play against the
# computer, the chess engine (Debian puts it in /usr/games); making the
# Debian package needs dpkg-buildpackage (dpkg-dev) and debhelper as well,
# and its build dependencies; checking it needs lintian, hardening-check
# (devscripts), desktop-file-validate, appstreamcli, man and autopkgtest.
# Trying it in a clean Debian 12 chroot (scripts/check-in-chroot.sh) needs
# debootstrap; checking that it builds reproducibly
# (scripts/check-reproducible.sh), faketime.
PLAY_PACKAGES=(build-essential cmake g++ freeglut3-dev libgl1-mesa-dev libglu1-mesa-dev libx11-dev libpng-dev zlib1g-dev
               nlohmann-json3-dev libgtkmm-4.0-dev libcli11-dev pkg-config
               stockfish)
case "${1:-}" in
  --play) PACKAGES=("${PLAY_PACKAGES[@]}") ;;
  --package) PACKAGES=("${PLAY_PACKAGES[@]}" dpkg-dev debhelper) ;;
  --reproducible) PACKAGES=("${PLAY_PACKAGES[@]}" dpkg-dev debhelper faketime) ;;
  --chroot) PACKAGES=("${PLAY_PACKAGES[@]}" dpkg-dev debhelper debootstrap) ;;
esac
BUILD_DEPENDENCIES=1
[ "${1:-}" = --play ] && BUILD_DEPENDENCIES=0

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# The tests read PGN files with two independent readers: pgn-extract, and
# chess.js, which npm installs: Debian packages npm apart from nodejs, other
# builds of nodejs carry it.
if [[ " ${PACKAGES[*]} " == *" nodejs "* ]] && ! command -v npm >/dev/null; then
  missing+=(npm)
fi
# The build dependencies, once dpkg-checkbuilddeps (dpkg-dev) is there.
build_dependencies_met() {
  [ "$BUILD_DEPENDENCIES" -eq 0 ] || dpkg-checkbuilddeps "$ROOT/debian/control" 2>/dev/null
}
if [ ${#missing[@]} -eq 0 ] && build_dependencies_met; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then
    apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
  fi
  if ! build_dependencies_met; then
    apt-get build-dep -y -qq --no-install-recommends "$ROOT" </dev/null
  fi
else
  echo "Missing packages. Install them with:" >&2
  [ ${#missing[@]} -eq 0 ] || echo "  sudo apt-get install ${missing[*]}" >&2
  build_dependencies_met || echo "  sudo apt-get build-dep $ROOT" >&2
  exit 1
fi
