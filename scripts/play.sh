#!/usr/bin/env bash
# Builds the game and plays it.
#   scripts/play.sh                        a server and a client on this machine,
#                                          in two windows playing each other
#   scripts/play.sh server [port]          the server (white), waiting on port
#   scripts/play.sh client [host] [port]   the client (black), connecting to host
# Without the optional answers the program asks for them on the terminal.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"  # the programs load "images/" from the working directory

"$ROOT/scripts/install-deps.sh" --play
BUILD="${PLAY_BUILD_DIR:-$ROOT/build}"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target server client >/dev/null
BIN="$BUILD/bin"

listening() {  # listening PORT: true when a socket listens on that TCP port
  local hex
  hex="$(printf '%04X' "$1")"
  cat /proc/net/tcp /proc/net/tcp6 2>/dev/null |
    grep -qE "^ *[0-9]+: [0-9A-F]+:$hex [0-9A-F]+:[0-9A-F]+ 0A "
}
# Both windows open centred on the screen; with xdotool at hand, put them
# side by side.
side_by_side() {
  command -v xdotool >/dev/null || return 0
  local ids=() width
  for _ in $(seq 100); do
    mapfile -t ids < <(xdotool search --name '^Main Window$' 2>/dev/null)
    [ ${#ids[@]} -ge 2 ] && break
    sleep 0.1
  done
  [ ${#ids[@]} -ge 2 ] || return 0
  width="$(xdotool getdisplaygeometry | cut -d' ' -f1)"
  xdotool windowmove "${ids[0]}" $((width / 2 - 510)) y windowmove "${ids[1]}" $((width / 2 + 10)) y || true
}
free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 40000))
    listening "$port" || { echo "$port"; return; }
  done
}

case "${1:-}" in
  server)
    if [ $# -ge 2 ]; then printf '%s\n' "$2" | "$BIN/server"; else exec "$BIN/server"; fi
    ;;
  client)
    if [ $# -ge 3 ]; then printf '%s\n%s\n' "$2" "$3" | "$BIN/client"
    elif [ $# -ge 2 ]; then { printf '%s\n' "$2"; head -n 1; } | "$BIN/client"  # port typed
    else exec "$BIN/client"; fi
    ;;
  "")
    port="$(free_port)"
    printf '%s\n' "$port" | "$BIN/server" &
    server=$!
    client=""
    # When one program ends (space bar or a closed window), end the other.
    trap 'kill $server $client 2>/dev/null || true' EXIT
    for _ in $(seq 200); do  # the client may connect once the server listens
      listening "$port" && break
      kill -0 "$server" 2>/dev/null || exit 1
      sleep 0.05
    done
    printf '127.0.0.1\n%s\n' "$port" | "$BIN/client" &
    client=$!
    side_by_side
    wait -n "$server" "$client" || true
    ;;
  *)
    echo "usage: $0 [server [port] | client [host] [port]]" >&2
    exit 2
    ;;
esac
