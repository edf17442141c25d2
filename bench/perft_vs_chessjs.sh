#!/usr/bin/env bash
# Times perft(4) from the initial position in our rules model (the perft
# tool, as a whole process: it counts depths 1 to 3 first, and its start-up
# is included) against chess.js 1.4.0's own perft(4) (the call alone, timed
# inside node), in one run, and prints both times and the ratio.
#
#   bench/perft_vs_chessjs.sh [BUILD_DIR]     (default: build)
#
# chess.js is installed with npm into BUILD_DIR/chessjs when it is missing.
# RUNS (default 5) runs of each are made, alternating; the medians are
# compared.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
RUNS="${RUNS:-5}"
PERFT="$BUILD/tools/perft/perft"
JSDIR="$BUILD/chessjs"

[ -x "$PERFT" ] || { echo "no $PERFT: build the project first" >&2; exit 1; }
if [ ! -f "$JSDIR/node_modules/chess.js/package.json" ]; then
  mkdir -p "$JSDIR"
  npm install --prefix "$JSDIR" --no-audit --no-fund --loglevel=error chess.js@1.4.0 >&2
fi

# Seconds taken by one run of our perft 4; checks its leaf count too.
ours() {
  local start end out
  start=$(date +%s%N)
  out="$("$PERFT" 4)"
  end=$(date +%s%N)
  [ "$(tail -n 1 <<<"$out")" = "depth 4: 197281" ] || { echo "perft 4 printed: $out" >&2; exit 1; }
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

# Seconds taken by chess.js's perft(4) inside node; checks its count too.
theirs() {
  (cd "$JSDIR" && node -e '
    const { Chess } = require("chess.js");
    const game = new Chess();
    const start = process.hrtime.bigint();
    const leaves = game.perft(4);
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    if (leaves !== 197281) { console.error("chess.js perft(4) = " + leaves); process.exit(1); }
    console.log(seconds.toFixed(3));
  ')
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

ourTimes=()
theirTimes=()
for ((i = 0; i < RUNS; ++i)); do
  ourTimes+=("$(ours)")
  theirTimes+=("$(theirs)")
done
ourMedian="$(printf '%s\n' "${ourTimes[@]}" | median)"
theirMedian="$(printf '%s\n' "${theirTimes[@]}" | median)"
echo "perft(4), 197281 leaves, $RUNS runs each"
echo "  ours (tools/perft 4):      ${ourTimes[*]} s   median $ourMedian s"
echo "  chess.js 1.4.0 perft(4):   ${theirTimes[*]} s   median $theirMedian s"
awk -v a="$ourMedian" -v b="$theirMedian" 'BEGIN { printf "  ours is %.2f x as fast as chess.js\n", b / a }'
