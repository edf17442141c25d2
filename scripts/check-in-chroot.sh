#!/usr/bin/env bash
# Installs the Debian package in a clean Debian 12 chroot and plays there:
# apt installs it with the dependencies it declares and nothing else (no
# Recommends), then velmora --help must answer and a fool's mate through
# the installed referee (debian/tests/referee-game) must end in a record
# that says 0-1. The spectator's window of that game shows on an Xvfb of
# this machine's, which takes a display that no other X server here holds
# (-displayfd): one started inside the chroot would only see the chroot's
# own. Needs root.
#
# The clean system is made once with debootstrap (minbase, from
# deb.debian.org) and kept in CHROOT_DIR (build-chroot/ unless given),
# with the packages apt downloads; each run plays in a fresh overlay on it,
# thrown away at the end, so that every run starts from the same clean
# system. The package is DEB, or else the one scripts/package.sh builds.
#   sudo scripts/check-in-chroot.sh [DEB]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
CACHE="$(realpath -m "${CHROOT_DIR:-$ROOT/build-chroot}")"
MIRROR=http://deb.debian.org/debian
SUITE=bookworm

if [ "$(id -u)" -ne 0 ]; then
  echo "check-in-chroot.sh needs root (debootstrap, mount, chroot)." >&2
  exit 1
fi
"$ROOT/scripts/install-deps.sh" --chroot
start=$SECONDS

if [ $# -gt 0 ]; then
  package="$(realpath "$1")"
else
  changes="$("$ROOT/scripts/package.sh" | tail -n 1)"
  package="$(ls "$(dirname "$changes")"/velmora-chess_*_"$(dpkg --print-architecture)".deb)"
fi
echo "Package: $package"

BASE="$CACHE/$SUITE"
ARCHIVES="$CACHE/archives"
mkdir -p "$ARCHIVES/partial"
if [ ! -f "$BASE/.complete" ]; then
  echo "Making a clean $SUITE system with debootstrap (once, kept in $BASE)..."
  rm -rf "$BASE"
  debootstrap --variant=minbase "$SUITE" "$BASE" "$MIRROR" >"$CACHE/debootstrap.log" 2>&1 \
    || { tail -n 20 "$CACHE/debootstrap.log" >&2; exit 1; }
  cat >"$BASE/etc/apt/sources.list" <<EOF
deb $MIRROR $SUITE main
deb $MIRROR $SUITE-updates main
deb http://deb.debian.org/debian-security $SUITE-security main
EOF
  rm -f "$BASE"/var/cache/apt/archives/*.deb
  touch "$BASE/.complete"
fi

# A fresh overlay on the clean system, and what a system needs mounted.
RUN="$(mktemp -d "$CACHE/run.XXXXXX")"
mounted=()
XVFB=""
# Unmounts in the reverse order, then removes the overlay's folders: never
# across a file system still mounted there (--one-file-system), and not at
# all while anything is.
cleanup() {
  local i process tries
  [ -z "$XVFB" ] || kill "$XVFB" 2>/dev/null || true
  # What the run started in the system and left first.
  for process in /proc/[0-9]*; do
    [[ "$(readlink "$process/root" 2>/dev/null)" == "$RUN/root"* ]] && kill "${process#/proc/}" 2>/dev/null
  done
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    for tries in 1 2 3 4 5 6 7 8 9 10; do
      umount "${mounted[$i]}" 2>/dev/null && break
      sleep 0.2
    done
  done
  if grep -qF " $RUN/" /proc/mounts; then
    echo "Still mounted under $RUN: left as it is." >&2
  else
    rm -rf --one-file-system "$RUN"
  fi
}
trap cleanup EXIT
trap 'exit 1' TERM INT HUP
mkdir -p "$RUN/upper" "$RUN/work" "$RUN/root"
mount -t overlay overlay -o "lowerdir=$BASE,upperdir=$RUN/upper,workdir=$RUN/work" "$RUN/root"
mounted+=("$RUN/root")
SYSTEM="$RUN/root"
mount -t proc proc "$SYSTEM/proc"
mounted+=("$SYSTEM/proc")
# debootstrap made the system's own device nodes; X wants shared memory.
mount -t tmpfs shm "$SYSTEM/dev/shm"
mounted+=("$SYSTEM/dev/shm")
mount --bind "$ARCHIVES" "$SYSTEM/var/cache/apt/archives"
mounted+=("$SYSTEM/var/cache/apt/archives")
cp /etc/resolv.conf "$SYSTEM/etc/resolv.conf"

# The package and the game's test, laid out as in the sources (the test
# takes the wire's helpers from tests/support).
mkdir -p "$SYSTEM/tmp/velmora/debian/tests" "$SYSTEM/tmp/velmora/tests/support"
cp "$package" "$SYSTEM/tmp/velmora/"
cp "$ROOT/debian/tests/referee-game" "$SYSTEM/tmp/velmora/debian/tests/"
cp "$ROOT"/tests/support/*.py "$SYSTEM/tmp/velmora/tests/support/"

# Runs a command in the system, with a clean environment (and the display
# and its key when given: "DISPLAY=... XAUTHORITY=...").
IN_SYSTEM=(chroot "$SYSTEM" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
           HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive)
in_system() {
  "${IN_SYSTEM[@]}" "$@"
}
setup_start=$SECONDS
if ! in_system sh -c "apt-get update -qq && apt-get install -y -qq --no-install-recommends \
      /tmp/velmora/$(basename "$package") python3" >"$RUN/install.log" 2>&1; then
  cat "$RUN/install.log" >&2
  echo "FAILED: apt could not install the package in the clean system." >&2
  exit 1
fi
echo "Installed with its dependencies in a clean $SUITE system: $((SECONDS - setup_start)) s"

status=0
if help="$(in_system /usr/games/velmora --help </dev/null 2>&1)" \
    && grep -qi "^usage: velmora" <<<"$help"; then
  echo "velmora --help: $(head -n 1 <<<"$help")"
else
  echo "FAILED: velmora --help: $help"
  status=1
fi
# The X server: its display number comes on descriptor 3 once it listens.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$RUN/display" 2>"$RUN/xvfb.log" &
XVFB=$!
for tries in $(seq 100); do
  [ -s "$RUN/display" ] && break
  sleep 0.05
done
if [ ! -s "$RUN/display" ]; then
  cat "$RUN/xvfb.log" >&2
  echo "FAILED: Xvfb did not start" >&2
  exit 1
fi
if in_system DISPLAY=":$(cat "$RUN/display")" python3 /tmp/velmora/debian/tests/referee-game \
     </dev/null; then
  :
else
  echo "FAILED: the fool's mate in the clean system"
  status=1
fi
echo "The clean-system check took $((SECONDS - start)) s."
exit "$status"
