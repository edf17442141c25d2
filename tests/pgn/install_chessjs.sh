#!/usr/bin/env bash
# Installs chess.js with npm on first use into CHESSJS_DIR (default
# $XDG_CACHE_HOME/velmora/chessjs, or ~/.cache/velmora/chessjs) and prints
# that folder, for the PGN checks that read files with it.
set -euo pipefail
JSDIR="${CHESSJS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora/chessjs}"
VERSION=1.4.0

# One installation at a time: tests run side by side.
mkdir -p "$JSDIR"
(
  flock 9
  if [ ! -f "$JSDIR/node_modules/chess.js/package.json" ]; then
    npm install --prefix "$JSDIR" --no-audit --no-fund --loglevel=error "chess.js@$VERSION" >&2
  fi
) 9>"$JSDIR/.install-lock"
echo "$JSDIR"
