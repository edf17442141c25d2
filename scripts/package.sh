#!/usr/bin/env bash
# Builds the Debian package velmora-chess_<version>_<arch>.deb from a release
# build of the installed programs, in build-package/ (or $PACKAGE_BUILD_DIR).
# The last line printed is the package's path.
#   scripts/package.sh
#   sudo apt install ./build-package/velmora-chess_*.deb
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

"$ROOT/scripts/install-deps.sh" --package
BUILD="${PACKAGE_BUILD_DIR:-$ROOT/build-package}"
JOBS="${JOBS:-$(nproc)}"

# cpack installs without building everything first (its preinstall step
# would otherwise build every test, on one core).
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCHMARKS=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
if ! cmake --build "$BUILD" -j "$JOBS" --target installed_programs >"$BUILD/build.log" 2>&1; then
  cat "$BUILD/build.log" >&2
  exit 1
fi
grep -E "warning:" "$BUILD/build.log" >&2 || true

rm -f "$BUILD"/velmora-chess_*.deb
if ! (cd "$BUILD" && cpack -G DEB) >"$BUILD/cpack.log" 2>&1; then
  cat "$BUILD/cpack.log" >&2
  exit 1
fi
packages=("$BUILD"/velmora-chess_*.deb)
if [ ${#packages[@]} -ne 1 ] || [ ! -f "${packages[0]}" ]; then
  cat "$BUILD/cpack.log" >&2
  echo "cpack made no single velmora-chess package." >&2
  exit 1
fi
echo "${packages[0]}"
