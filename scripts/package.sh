#!/usr/bin/env bash
# Builds the Debian packages: velmora-chess_<version>_<arch>.deb and its
# debug symbols, velmora-chess-dbgsym_<version>_<arch>.deb, with
#   dpkg-buildpackage -us -uc -b
# (debian/rules: debhelper's CMake build, hardened, reproducible). It builds
# in a copy of the sources, PACKAGE_DIR/source (PACKAGE_DIR is build-deb/
# unless given), made anew each time from the working tree's files that git
# tracks or would track, so that uncommitted changes are packaged too and
# nothing of the other build folders is; the packages, .buildinfo and
# .changes land in PACKAGE_DIR, beside the copy, and so does the source
# package of the copy (dpkg-source, before the build), for lintian.
# Arguments are passed on to dpkg-buildpackage, and so is DEB_BUILD_OPTIONS.
# The last line printed is the .changes file's path.
#   scripts/package.sh
#   sudo apt install ./build-deb/velmora-chess_*_"$(dpkg --print-architecture)".deb
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

"$ROOT/scripts/install-deps.sh" --package
OUT="${PACKAGE_DIR:-$ROOT/build-deb}"
JOBS="${JOBS:-$(nproc)}"
SOURCE="$OUT/source"

rm -rf "$SOURCE" "$OUT"/velmora-chess_* "$OUT"/velmora-chess-dbgsym_*
mkdir -p "$SOURCE"
if git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Files deleted from the working tree but still in git's index are left
  # out, as they are from a build of the working tree.
  (cd "$ROOT" && git ls-files -z --cached --others --exclude-standard \
     | while IFS= read -r -d '' file; do
         if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
       done \
     | tar --null --no-recursion -T - -cf -) | tar -xf - -C "$SOURCE"
else
  (cd "$ROOT" && tar --exclude='./build*' -cf - .) | tar -xf - -C "$SOURCE"
fi

if ! (cd "$OUT" && dpkg-source --build source) >"$OUT/source.log" 2>&1; then
  cat "$OUT/source.log" >&2
  exit 1
fi
if ! (cd "$SOURCE" && dpkg-buildpackage -us -uc -b -j"$JOBS" "$@") >"$OUT/build.log" 2>&1; then
  cat "$OUT/build.log" >&2
  exit 1
fi
grep -E "warning:" "$OUT/build.log" >&2 || true

changes=("$OUT"/velmora-chess_*.changes)
if [ ${#changes[@]} -ne 1 ] || [ ! -f "${changes[0]}" ]; then
  cat "$OUT/build.log" >&2
  echo "dpkg-buildpackage made no single .changes file." >&2
  exit 1
fi
echo "${changes[0]}"
