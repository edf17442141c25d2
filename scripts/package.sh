#!/usr/bin/env bash
# Builds the Debian package velmora-chess_<version>_<arch>.deb from a build
# of the installed programs. With PACKAGE_BUILD_DIR naming a build that
# exists (the test command's build/), that build is used as it is, and only
# what is out of date is built again; otherwise a release build is made in
# build-package/. The last line printed is the package's path.
#   scripts/package.sh
#   sudo apt install ./build-package/velmora-chess_*.deb
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

"$ROOT/scripts/install-deps.sh" --package
BUILD="${PACKAGE_BUILD_DIR:-$ROOT/build-package}"
JOBS="${JOBS:-$(nproc)}"

# cpack installs without building everything first (its preinstall step
# would otherwise build every test, on one core).
if [ -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
else
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCHMARKS=OFF \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
fi
if ! cmake --build "$BUILD" -j "$JOBS" --target installed_programs >"$BUILD/package-build.log" 2>&1; then
  cat "$BUILD/package-build.log" >&2
  exit 1
fi
grep -E "warning:" "$BUILD/package-build.log" >&2 || true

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
