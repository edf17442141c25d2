#!/usr/bin/env python3
"""Reads a PGN file with pgn-extract (Debian's pgn-extract), an independent
PGN reader, and prints one line per game:
    game N: M1 M2 ... | fen F
(the main line's moves in coordinates, F the position reached, its en
passant square only where a capture is possible). Exits 1 when pgn-extract
reports a problem with a game.

    tests/pgn/pgn_extract_moves.py FILE
"""
import re
import shutil
import subprocess
import sys

PROGRAM = shutil.which("pgn-extract") or "/usr/games/pgn-extract"


def main():
    if len(sys.argv) != 2:
        print("usage: pgn_extract_moves.py FILE", file=sys.stderr)
        return 2
    # -Wuci: moves in coordinates; -F: the final position as a comment;
    # --nofauxep: an en passant square only where a capture is possible;
    # a line width no game reaches keeps each game's moves on one line.
    run = subprocess.run([PROGRAM, "-s", "-Wuci", "-F", "--nofauxep", "-w100000", sys.argv[1]],
                         capture_output=True, text=True, check=False)
    if run.returncode != 0 or run.stderr.strip():
        print(run.stderr, file=sys.stderr)
        return 1
    number = 0
    for line in run.stdout.splitlines():
        if not line or line.startswith("["):
            continue
        found = re.fullmatch(r'(.*?)\s*\{ "([^"]*)" \}\s*(1-0|0-1|1/2-1/2|\*)', line)
        if not found:
            print("unexpected output of pgn-extract: " + line, file=sys.stderr)
            return 1
        number += 1
        # pgn-extract writes a promotion's letter in upper case.
        moves = " ".join(move.lower() for move in found.group(1).split())
        print("game %d:%s | fen %s" % (number, " " + moves if moves else "", found.group(2)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
