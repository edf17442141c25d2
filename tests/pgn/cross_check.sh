#!/usr/bin/env bash
# Writes random games in other programs' styles (cross_games) and reads them
# with our reader (read_pgn --moves), chess.js (check_pgn.sh --moves) and
# pgn-extract (pgn_extract_moves.py): all three must read every game's moves
# and final position as the games were played.
#
#   tests/pgn/cross_check.sh CROSS_GAMES READ_PGN FOLDER [GAMES [SEED]]
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
GENERATOR="$1" READER="$2" FOLDER="$3" GAMES="${4:-300}" SEED="${5:-1}"
rm -rf "$FOLDER"
mkdir -p "$FOLDER"
"$GENERATOR" "$FOLDER" "$GAMES" "$SEED"
status=0
check() {  # check NAME COMMAND...: the reader's lines against the games played
  local name="$1"; shift
  if ! "$@" "$FOLDER/games.pgn" >"$FOLDER/$name" 2>"$FOLDER/$name.errors"; then
    echo "$name does not read the games:"; head -n 20 "$FOLDER/$name.errors" "$FOLDER/$name"
    status=1
  elif ! diff -u "$FOLDER/games.expected" "$FOLDER/$name" >"$FOLDER/$name.diff"; then
    echo "$name reads other moves or positions than were played:"; head -n 40 "$FOLDER/$name.diff"
    status=1
  else
    echo "$name: $(wc -l <"$FOLDER/$name") games read as they were played"
  fi
}
check ours "$READER" --moves
check chess.js "$HERE/check_pgn.sh" --moves
check pgn-extract "$HERE/pgn_extract_moves.py"
exit $status
