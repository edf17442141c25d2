#!/usr/bin/env bash
# Builds the game and plays it.
#   scripts/play.sh                        a server and a client on this machine,
#                                          in two windows playing each other
#   scripts/play.sh server [port]          the server (white), waiting on port
#   scripts/play.sh client [host] [port]   the client (black), connecting to host
#   scripts/play.sh computer [white|black] [engine_peer options]
#                                          you against the computer: your window
#                                          plays white (or black), an engine peer
#                                          the other side; options such as
#                                          --skill 5 or --movetime 2000 go to it
# Without the optional answers the program asks for them on the terminal.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"  # the programs load "images/" from the working directory

"$ROOT/scripts/install-deps.sh" --play
BUILD="${PLAY_BUILD_DIR:-$ROOT/build}"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target server client engine_peer >/dev/null
BIN="$BUILD/bin"

listening() {  # listening PORT: true when a socket listens on that TCP port
  local hex
  hex="$(printf '%04X' "$1")"
  # grep reads the tables itself: in a pipe, its early exit on a match
  # would fail the writer with SIGPIPE, and pipefail the whole test.
  grep -qsE "^ *[0-9]+: [0-9A-F]+:$hex [0-9A-F]+:[0-9A-F]+ 0A " /proc/net/tcp /proc/net/tcp6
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
wait_listening() {  # wait_listening PORT PID: until PORT listens; fails when PID ends
  for _ in $(seq 200); do
    listening "$1" && return 0
    kill -0 "$2" 2>/dev/null || return 1
    sleep 0.05
  done
  listening "$1"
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
    wait_listening "$port" "$server" || exit 1  # the client may connect once the server listens
    printf '127.0.0.1\n%s\n' "$port" | "$BIN/client" &
    client=$!
    side_by_side
    wait -n "$server" "$client" || true
    ;;
  computer)
    shift
    colour=white
    if [ "${1:-}" = white ] || [ "${1:-}" = black ]; then colour="$1"; shift; fi
    port="$(free_port)"
    window=""
    engine=""
    # When the player's window ends, the engine peer ends by itself; when
    # the engine peer fails, the window is told the connection is lost.
    trap 'kill $window $engine 2>/dev/null || true' EXIT
    if [ "$colour" = white ]; then
      printf '%s\n' "$port" | "$BIN/server" &
      window=$!
      wait_listening "$port" "$window" || exit 1
      "$BIN/engine_peer" client 127.0.0.1 "$port" "$@" &
      engine=$!
    else
      "$BIN/engine_peer" server "$port" "$@" &
      engine=$!
      wait_listening "$port" "$engine" || exit 1
      printf '127.0.0.1\n%s\n' "$port" | "$BIN/client" &
      window=$!
    fi
    wait -n "$window" "$engine" || true
    wait "$engine" 2>/dev/null || true  # its last words, once the window has gone
    ;;
  *)
    echo "usage: $0 [server [port] | client [host] [port] | computer [white|black] [engine_peer options]]" >&2
    exit 2
    ;;
esac
