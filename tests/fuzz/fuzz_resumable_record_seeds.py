#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_resumable_record into the folder given:
records of ours that go on (an under-promotion, a forced move between two
games, a move sent out of turn), that are over (a mate, a fivefold
repetition played on), that stop (a king taken), and the hand-written file
of other programs' games."""
import os

from seed_files import write_seeds

HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, "..", "pgn", "fixtures", "other_programs.pgn"), "rb") as fixture:
    OTHER_PROGRAMS = fixture.read()

ROSTER = (b'[Event "Velmora chess game"]\n[Site "box"]\n[Date "2026.12.31"]\n[Round "?"]\n'
          b'[White "Ann"]\n[Black "Bob"]\n')


def game(result, movetext, fen=None, computer=None):
    text = ROSTER + b'[Result "' + result + b'"]\n'
    if computer:
        text += b'[' + computer + b'Type "program"]\n'
    if fen:
        text += b'[SetUp "1"]\n[FEN "' + fen + b'"]\n'
    return text + b"\n" + movetext + b"\n\n"


SEEDS = {
    "under promotion": game(b"*", b"1. a4 h5 2. a5 h4 3. a6 h3 4. axb7 hxg2 5. Nf3 gxh1=N *",
                            computer=b"Black"),
    "forced move": game(b"*", b"1. e4 e5 {2. e1e3 (forced: not a legal move); the game goes on "
                              b"from the position reached, in the next record.} *")
                   + game(b"*", b"2... d5 *",
                          b"rnbqkbnr/pppp1ppp/8/4p3/4P3/4K3/PPPP1PPP/RNBQ1BNR b kq - 1 2"),
    "out of turn": game(b"*", b"1. e4 {1... f2f3 (out of turn: sent by white); the game goes on "
                              b"from the position reached, in the next record.} *")
                   + game(b"*", b"2. e5 *",
                          b"rnbqkbnr/pppppppp/8/8/4P3/5P2/PPPP2PP/RNBQKBNR w KQkq - 0 2"),
    "mate": game(b"0-1", b"1. f3 e5 2. g4 Qh4# {Checkmate: black wins.} 0-1"),
    "fivefold": game(b"1/2-1/2", b"1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Ng1 Ng8 5. Nf3 Nf6 6. Ng1 "
                                 b"Ng8 7. Nf3 Nf6 8. Ng1 Ng8 {Draw: fivefold repetition. The game "
                                 b"goes on from the position reached, in the next record.} 1/2-1/2")
                + game(b"*", b"9. e4 *",
                       b"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 16 9"),
    "king taken": game(b"*", b"1. e4 {1... d8e1 (forced: not a legal move); No longer chess: "
                             b"white has no king. The record ends here.} *"),
    "other programs": OTHER_PROGRAMS,
}


if __name__ == "__main__":
    write_seeds({name.replace(" ", "-"): data for name, data in SEEDS.items()})
