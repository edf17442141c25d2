#!/usr/bin/env bash
# Checks that the Debian packages build reproducibly: builds them twice
# with scripts/package.sh, from two clones of this repository's HEAD in
# different folders (of different depths), and compares the .deb files byte
# for byte. The second build differs from the first in all a build should
# not depend on: it runs later (faketime puts its clock a day and a half
# ahead), under umask 002 (folders and files made group-writable), in
# another time zone and locale, with half as many parallel jobs. Both take
# their date from debian/changelog (SOURCE_DATE_EPOCH, which
# dpkg-buildpackage sets) and map their build folder out of the debug
# information (dpkg-buildflags' -ffile-prefix-map). Prints each package's
# SHA-256 in both builds; on a difference, the files that differ.
#   scripts/check-reproducible.sh [FOLDER]   (build-repro/ unless given)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
WORK="$(realpath -m "${1:-$ROOT/build-repro}")"

"$ROOT/scripts/install-deps.sh" --reproducible
JOBS="$(nproc)"

rm -rf "$WORK"
FIRST="$WORK/first/velmora"
SECOND="$WORK/second/somewhere/deeper/velmora-chess"
git clone -q "$ROOT" "$FIRST"
git clone -q "$ROOT" "$SECOND"
echo "Commit $(git -C "$FIRST" rev-parse --short HEAD), built in $FIRST and $SECOND"

build() {  # build CLONE: the packages' folder
  if ! "$1/scripts/package.sh" >"$1.log" 2>&1; then
    cat "$1.log" >&2
    echo "The build in $1 failed." >&2
    exit 1
  fi
  echo "$1/build-deb"
}
start=$SECONDS
first="$(JOBS="$JOBS" build "$FIRST")"
echo "First build: $((SECONDS - start)) s"
start=$SECONDS
second="$( (umask 002
            export TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 LANG=C.UTF-8 JOBS=$(((JOBS + 1) / 2))
            # The files' own times stay true (NO_FAKE_STAT), which Ninja
            # compares with its log's.
            NO_FAKE_STAT=1 faketime -f +36h bash -c "$(declare -f build); build '$SECOND'"))"
echo "Second build: $((SECONDS - start)) s, a day and a half later by its clock, under umask 002"

status=0
for first_deb in "$first"/*.deb; do
  name="$(basename "$first_deb")"
  second_deb="$second/$name"
  if [ ! -f "$second_deb" ]; then
    echo "$name: not made by the second build"
    status=1
    continue
  fi
  printf '%s\n  first  %s\n  second %s\n' "$name" \
    "$(sha256sum "$first_deb" | cut -d' ' -f1)" "$(sha256sum "$second_deb" | cut -d' ' -f1)"
  if cmp -s "$first_deb" "$second_deb"; then
    echo "  identical"
    continue
  fi
  status=1
  echo "  DIFFERENT:"
  diff <(dpkg-deb -c "$first_deb" | sort -k6) <(dpkg-deb -c "$second_deb" | sort -k6) | sed 's/^/    /' || true
  rm -rf "$WORK/unpacked"
  mkdir -p "$WORK/unpacked"
  dpkg-deb -R "$first_deb" "$WORK/unpacked/first"
  dpkg-deb -R "$second_deb" "$WORK/unpacked/second"
  diff -rq "$WORK/unpacked/first" "$WORK/unpacked/second" | sed 's/^/    /' || true
done
[ "$(ls "$second"/*.deb | wc -l)" -eq "$(ls "$first"/*.deb | wc -l)" ] || status=1
if [ "$status" -eq 0 ]; then
  echo "Reproducible: both builds made the same $(ls "$first"/*.deb | wc -l) packages, byte for byte."
else
  echo "NOT reproducible."
fi
exit "$status"
