#!/usr/bin/env bash
# Loads every game of a PGN file with chess.js's loadPgn, an independent PGN
# reader, in its strict mode (moves in standard algebraic notation only),
# and prints one line per game:
#   game N: P plies, result R, fen F
# (P the moves it read, R the Result tag, F the position reached). Exits 0
# when every game loads whole, 1 when one does not (naming it and why).
#
#   tests/pgn/check_pgn.sh FILE
#
# chess.js is installed with npm on first use into CHESSJS_DIR (default
# $XDG_CACHE_HOME/velmora/chessjs, or ~/.cache/velmora/chessjs).
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 FILE" >&2; exit 2; }
FILE="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
[ -r "$FILE" ] || { echo "cannot read $1" >&2; exit 2; }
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

cd "$JSDIR"
node - "$FILE" <<'JS'
const fs = require("fs");
const { Chess } = require("chess.js");
const text = fs.readFileSync(process.argv[2], "utf8");

// One game per run of tag lines and the movetext after them: a tag line
// after movetext starts the next game.
const games = [];
let current = null, inMovetext = false;
for (const line of text.split("\n")) {
  const isTag = line.startsWith("[");
  if (isTag && (current === null || inMovetext)) {
    current = [];
    games.push(current);
    inMovetext = false;
  }
  if (current === null) {
    if (line.trim() !== "") { console.error("text before the first game: " + line); process.exit(1); }
    continue;
  }
  if (!isTag && line.trim() !== "") inMovetext = true;
  current.push(line);
}
if (games.length === 0) { console.error("no game in the file"); process.exit(1); }

let failed = false;
games.forEach((lines, i) => {
  const game = new Chess();
  try {
    game.loadPgn(lines.join("\n"), { strict: true });
  } catch (e) {
    console.log(`game ${i + 1}: does not load: ${e.message}`);
    failed = true;
    return;
  }
  const result = game.getHeaders().Result;
  console.log(`game ${i + 1}: ${game.history().length} plies, result ${result}, fen ${game.fen()}`);
});
process.exit(failed ? 1 : 0);
JS
