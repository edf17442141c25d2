#!/usr/bin/env bash
# Writes the records of real games (record_games) and loads each with
# chess.js (check_pgn.sh): every game must load whole, with the moves,
# result and final position that our rules give.
#
#   tests/pgn/check_records.sh RECORD_GAMES FOLDER
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
GENERATOR="$1"
FOLDER="$2"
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
  echo "$name: $(grep -c . "$FOLDER/$name.expected") game(s) load whole"
done
[ "$count" -gt 0 ] || { echo "no record written" >&2; exit 1; }
exit $status
