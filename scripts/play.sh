#!/usr/bin/env bash
# Builds the game and plays it with the velmora launcher of the build tree,
# with the same arguments (velmora --help lists them):
#   scripts/play.sh                        two windows on this machine
#   scripts/play.sh computer [white|black] [engine options]
#   scripts/play.sh server [port]          white of a network game
#   scripts/play.sh client [host [port]]   black of a network game
#   scripts/play.sh watch host port        a spectator's window
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

"$ROOT/scripts/install-deps.sh" --play
BUILD="${PLAY_BUILD_DIR:-$ROOT/build}"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Every program the launcher may start, those that exist in this tree.
targets=(velmora server client engine_peer)
for optional in referee watch; do
  if cmake --build "$BUILD" --target help 2>/dev/null | grep -qx "\.\.\. $optional"; then
    targets+=("$optional")
  fi
done
cmake --build "$BUILD" -j "$(nproc)" --target "${targets[@]}" >/dev/null
exec "$BUILD/bin/velmora" "$@"
