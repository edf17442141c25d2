#!/usr/bin/env bash
# Runs a command on an X server of its own: tests that drive the real pointer
# and keyboard would take each other's input on a shared display.
set -euo pipefail
# shellcheck source=scripts/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
start_xvfb
trap stop_xvfb EXIT
"$@"
