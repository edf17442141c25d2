#!/usr/bin/env bash
# Runs ctest in the current folder, with the options given, beside a pool of
# X servers, one per core (DISPLAYS=N for another count), listed for the
# tests that draw in VELMORA_TEST_DISPLAYS: each such test holds one server
# of the pool alone while it runs (tests/support/test_display.h).
set -euo pipefail
# shellcheck source=scripts/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
trap stop_xvfb EXIT
start_xvfb_pool "${DISPLAYS:-$(nproc)}"
ctest "$@"
