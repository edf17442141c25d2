#!/usr/bin/env bash
# Writes the records of real games (record_games) and loads each with two
# independent readers: chess.js (check_pgn.sh), whose every game must load
# whole, with the moves, result and final position that our rules give, and
# pgn-extract, which must read every game without a diagnostic. Each file
# must be UTF-8.
#
#   tests/pgn/check_records.sh RECORD_GAMES FOLDER
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
GENERATOR="$1"
FOLDER="$2"
PGN_EXTRACT="$(command -v pgn-extract || echo /usr/games/pgn-extract)"
[ -x "$PGN_EXTRACT" ] || { echo "pgn-extract is not installed (scripts/install-deps.sh)" >&2; exit 1; }
rm -rf "$FOLDER"
mkdir -p "$FOLDER"
"$GENERATOR" "$FOLDER"
status=0
count=0
for pgn in "$FOLDER"/*.pgn; do
  name="$(basename "$pgn" .pgn)"
  count=$((count + 1))
  if ! got="$("$HERE/check_pgn.sh" "$pgn")"; then
    echo "$name: chess.js does not load it:"; echo "$got"; sed 's/^/    /' "$pgn"
    status=1
    continue
  fi
  if [ "$got" != "$(cat "$FOLDER/$name.expected")" ]; then
    echo "$name: chess.js reads"; echo "$got" | sed 's/^/    /'
    echo "  our rules give"; sed 's/^/    /' "$FOLDER/$name.expected"
    status=1
    continue
  fi
  if ! iconv -f UTF-8 -t UTF-8 "$pgn" >/dev/null 2>&1; then
    echo "$name: not UTF-8:"; sed 's/^/    /' "$pgn"
    status=1
    continue
  fi
  games="$(grep -c . "$FOLDER/$name.expected")"
  # pgn-extract writes every game it could read and says what it could not.
  diagnostics="$("$PGN_EXTRACT" -s -o "$FOLDER/$name.extracted" "$pgn" 2>&1)"
  extracted="$(grep -c '^\[Event ' "$FOLDER/$name.extracted" || true)"
  if [ -n "$diagnostics" ] || [ "$extracted" != "$games" ]; then
    echo "$name: pgn-extract read $extracted of $games game(s):"; echo "$diagnostics" | sed 's/^/    /'
    sed 's/^/    /' "$pgn"
    status=1
    continue
  fi
  echo "$name: $games game(s) load whole in chess.js and pgn-extract"
done
[ "$count" -gt 0 ] || { echo "no record written" >&2; exit 1; }
exit $status
