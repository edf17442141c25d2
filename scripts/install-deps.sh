#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need.
# As root it installs what is missing with apt-get; otherwise it prints the
# command to run and fails when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build g++ clang libclang-rt-14-dev llvm-14
  libgtest-dev libgmock-dev libbenchmark-dev
  freeglut3-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri libx11-dev libxtst-dev
  libpng-dev zlib1g-dev nlohmann-json3-dev libgtkmm-4.0-dev pkg-config
  xvfb xauth xdotool x11-apps libxfixes3 python3
  dbus dbus-x11 at-spi2-core python3-pyatspi strace
  dpkg-dev file
  lintian desktop-file-utils appstream man-db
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
# Debian package needs dpkg-shlibdeps (dpkg-dev) and file as well; checking
# it needs lintian, desktop-file-validate, appstreamcli and man.
PLAY_PACKAGES=(build-essential cmake g++ freeglut3-dev libgl1-mesa-dev libglu1-mesa-dev libx11-dev libpng-dev zlib1g-dev
               nlohmann-json3-dev libgtkmm-4.0-dev pkg-config
               stockfish)
case "${1:-}" in
  --play) PACKAGES=("${PLAY_PACKAGES[@]}") ;;
  --package) PACKAGES=("${PLAY_PACKAGES[@]}" dpkg-dev file) ;;
esac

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
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
else
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
