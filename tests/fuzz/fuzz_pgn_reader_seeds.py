#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_pgn_reader into the folder given: PGN
texts in our records' style and other programs' (tags, comments, nested
variations, NAGs, escape lines, castling, promotions, a FEN start), the
hand-written file of other programs' games, and FEN records on a line of
their own."""
import os

from seed_files import write_seeds

HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, "..", "pgn", "fixtures", "other_programs.pgn"), "rb") as fixture:
    OTHER_PROGRAMS = fixture.read()

SEEDS = {
    "record": b'[Event "?"]\n[Site "?"]\n[Date "2026.01.01"]\n[Round "?"]\n[White "Anna"]\n'
              b'[Black "Ben"]\n[Result "0-1"]\n\n1. f3 e5 2. g4 Qh4# {Checkmate: black wins. 3. '
              b'e1e2 (forced: not a legal move);\nthe game goes on from the position reached, in '
              b'the next record.} 0-1\n\n[Event "?"]\n[Result "*"]\n[SetUp "1"]\n'
              b'[FEN "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPK2P/RNBQ1BNR b kq - 0 3"]\n\n'
              b'3... Qxh2+ 4. Kf2 *\n',
    "everything": b'% escape\n[Event "x \\"y\\" \\\\"]\n\n{start} 1.e4 $1 e5!? (1...c5 (1...e6 2.d4))'
                  b' 2. Nf3 ; rest of line\nNc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. 0-0?? *\n',
    "promotions": b'[SetUp "1"]\n[FEN "8/PPPP4/7k/8/8/8/4pppp/K7 w - - 0 1"]\n\n'
                  b'1. a8=N f1=B 2. b8Q g1=R 3. c8=R+ h1Q 4. d8=B *',
    "en passant": b'[FEN "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 41"]\n\n41. exd6 Kd7 42. Kd2 Kxd6 1/2-1/2',
    "other programs": OTHER_PROGRAMS,
    "fen initial": b"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "fen castling": b"r3k2r/8/8/8/8/8/8/R3K2R b Kq - 3 17",
    "fen passant": b"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1",
    "fen check": b"4k3/8/8/8/8/8/4R3/4K3 w - - 0 1",
}


if __name__ == "__main__":
    write_seeds({name.replace(" ", "-"): data for name, data in SEEDS.items()})
