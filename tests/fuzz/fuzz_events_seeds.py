#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_events into the folder given. An input's
first byte chooses the pieces the stream arrives in (and, with its high
bit, a short line limit); the rest is the feed. The seeds are a whole game
as the referee publishes it, each event type once, lines the reader must
refuse, and a line too long, which the fuzzer does not make by itself."""
import json

from seed_files import write_seeds

INITIAL = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"


def lines(*events):
    return "".join(json.dumps(e, separators=(",", ":")) + "\n" for e in events).encode()


GAME = {"type": "game", "version": 1, "white": "Ann", "black": "Bob", "computer": None,
        "start": "2027-01-01T14:22:05+01:00", "record": "/tmp/a.pgn",
        "time_control": {"text": "5+3", "base_ms": 300000, "increment_ms": 3000},
        "port": 4000, "addresses": ["192.168.1.20"], "watch_port": 4001, "fen": INITIAL}


def move(ply, side, text, san, uci, white_ms=None, black_ms=None):
    event = {"type": "move", "ply": ply, "side": side, "text": text, "san": san, "uci": uci,
             "fen": INITIAL}
    if white_ms is not None:
        event.update(white_ms=white_ms, black_ms=black_ms)
    return event


SEEDS = {
    "fools-mate": b"\x07" + lines(
        GAME, {"type": "record", "path": "/tmp/a.pgn"},
        {"type": "joined", "side": "black", "white_ms": 300000, "black_ms": 300000},
        move(1, "white", "1. f3", "f3", "f2f3", 299000, 300000),
        move(2, "black", "1... e5", "e5", "e7e5", 302000, 297000),
        move(3, "white", "2. g4", "g4", "g2g4", 301000, 302000),
        move(4, "black", "2... Qh4#", "Qh4#", "d8h4", 301000, 300000),
        {"type": "ending", "kind": "checkmate", "text": "Checkmate: black wins.", "result": "0-1"},
        {"type": "clock", "white_ms": 301000, "black_ms": 300000, "running": None},
        {"type": "left", "side": "black", "text": "black has left."}),
    "each-type": b"\x01" + lines(
        {"type": "spectators", "count": 2, "text": "Spectator 2 (127.0.0.1) is watching."},
        {"type": "notice", "text": "A spectator from 10.0.0.9 was refused."},
        move(25, "white", "13. e1e8 (forced: not a legal move)", None, "e1e8"),
        {"type": "ending", "kind": "threefold", "text": "Threefold repetition: a draw may be "
         "claimed.", "result": None},
        {"type": "ending", "kind": "flag", "text": "White's time is up: black wins.",
         "result": "0-1", "side": "white"},
        {"type": "record", "path": "/tmp/a.pgn", "error": "No space left on device",
         "text": "The record cannot be written."}),
    "refused": b"\x03" + b"\n".join([
        b"{", b"[]", b"{}", b'{"type":"x"}', b'{"type":"move","ply":-1}',
        b'{"type":"notice","text":"caf\xe9"}', b'[[[[[[[[[[1]]]]]]]]]]', b"\r", b""]) + b"\n",
    "too-long": b"\x85" + b'{"type":"notice","text":"' + b"x" * 100 + b'"}\n'
                + lines({"type": "notice", "text": "after"}),
    "too-long-full": b"\x7f" + b'{"type":"notice","text":"' + b"y" * (64 * 1024) + b'"}\n'
                     + lines({"type": "notice", "text": "after"}),
}


if __name__ == "__main__":
    write_seeds(SEEDS)
