#!/usr/bin/env bash
# Loads every game of a PGN file with chess.js's loadPgn, an independent PGN
# reader, in its strict mode (moves in standard algebraic notation only),
# and prints one line per game:
#   game N: P plies, result R, fen F[, clocks C]
# (P the moves it read, R the Result tag, F the position reached, C the
# moves whose comment starts with their time left, when there are any). Exits 0
# when every game loads whole, 1 when one does not (naming it and why).
# With --moves it reads in chess.js's permissive mode (castling in digits
# and promotions without "=" too, as other programs write them) and prints
# the moves in coordinates:
#   game N: M1 M2 ... | fen F
#
#   tests/pgn/check_pgn.sh [--moves] FILE
#
# chess.js is installed with npm on first use into CHESSJS_DIR (default
# $XDG_CACHE_HOME/velmora/chessjs, or ~/.cache/velmora/chessjs).
set -euo pipefail
MOVES=false
if [ "${1:-}" = --moves ]; then MOVES=true; shift; fi
[ $# -eq 1 ] || { echo "usage: $0 [--moves] FILE" >&2; exit 2; }
FILE="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
[ -r "$FILE" ] || { echo "cannot read $1" >&2; exit 2; }
JSDIR="$("$(dirname "$0")/install_chessjs.sh")"

cd "$JSDIR"
node - "$FILE" "$MOVES" <<'JS'
const fs = require("fs");
const { Chess } = require("chess.js");
const text = fs.readFileSync(process.argv[2], "utf8");
const moves = process.argv[3] === "true";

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
    game.loadPgn(lines.join("\n"), { strict: !moves });
  } catch (e) {
    console.log(`game ${i + 1}: does not load: ${e.message}`);
    failed = true;
    return;
  }
  if (moves) {
    const played = game.history({ verbose: true }).map((m) => " " + m.from + m.to + (m.promotion || ""));
    console.log(`game ${i + 1}:${played.join("")} | fen ${game.fen()}`);
    return;
  }
  const result = game.getHeaders().Result;
  // The moves' times left, as live records give them: {[%clk 0:04:57]}.
  const clocks = game.getComments().filter((c) => /^\[%clk \d+:\d\d:\d\d\]/.test(c.comment)).length;
  console.log(`game ${i + 1}: ${game.history().length} plies, result ${result}, fen ${game.fen()}` +
              (clocks > 0 ? `, clocks ${clocks}` : ""));
});
process.exit(failed ? 1 : 0);
JS
