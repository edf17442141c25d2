#!/usr/bin/env bash
# Runs ctest in the current folder, with the options given, beside a pool of
# X servers, one per core (DISPLAYS=N for another count), that ctest hands
# out to the tests that draw, one test on each server at a time (the
# resource "displays" of discover_drawing_tests in tests/CMakeLists.txt).
set -euo pipefail
# shellcheck source=scripts/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
resources="$(mktemp)"
trap 'stop_xvfb; rm -f "$resources"' EXIT
start_xvfb_pool "${DISPLAYS:-$(nproc)}" "$resources"
ctest --resource-spec-file "$resources" "$@"
