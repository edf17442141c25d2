#!/usr/bin/env bash
# Writes the records of real games (record_games) and reads each back with
# our reader (read_pgn): every game must read whole, with the moves, result
# and final position that our rules give, as chess.js must (check_records.sh).
# The moves' times left are chess.js's to confirm: our reader keeps no
# comment.
#
#   tests/pgn/read_records_back.sh RECORD_GAMES READ_PGN FOLDER
set -euo pipefail
GENERATOR="$1" READER="$2" FOLDER="$3"
rm -rf "$FOLDER"
mkdir -p "$FOLDER"
"$GENERATOR" "$FOLDER"
status=0 count=0
for pgn in "$FOLDER"/*.pgn; do
  name="$(basename "$pgn" .pgn)"
  count=$((count + 1))
  if ! got="$("$READER" "$pgn")"; then
    echo "$name: our reader does not read it:"; echo "$got"; sed 's/^/    /' "$pgn"
    status=1
  elif [ "$got" != "$(sed 's/, clocks [0-9]*$//' "$FOLDER/$name.expected")" ]; then
    echo "$name: our reader reads"; echo "$got" | sed 's/^/    /'
    echo "  our rules give"; sed 's/^/    /' "$FOLDER/$name.expected"
    status=1
  else
    echo "$name: $(grep -c . "$FOLDER/$name.expected") game(s) read back"
  fi
done
[ "$count" -gt 0 ] || { echo "no record written" >&2; exit 1; }
exit $status
