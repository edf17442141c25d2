#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_referee into the folder given. An input's
first byte says where white's bytes end and black's begin (0: all black's,
255: all white's); the rest is what the two sides send. The seeds are the
opening of real games (a mate, a castling, an under-promotion kind, the
knights out and back until the position repeats five times) and the
frames the judge stops at (longer than 64 KiB), which the fuzzer does not
make by itself."""
from seed_files import write_seeds
from peer_wire import MAX_KEPT_PAYLOAD, frame, move_frame as move, promotion_frame as kind  # noqa: E402,E501


def game(white, black):
    """White's and black's bytes as one input, split where white's end (as
    near as the split's steps of a 255th of the input allow)."""
    body = white + black
    split = 0 if not body else round(255 * len(white) / len(body))
    # The harness splits at 1 + (size - 1) * split // 255.
    while split < 255 and (len(body)) * split // 255 < len(white):
        split += 1
    while split > 0 and (len(body)) * (split - 1) // 255 >= len(white):
        split -= 1
    return bytes([split]) + body


SEEDS = {
    "fools-mate": game(move("f2f3") + move("g2g4"), move("e7e5") + move("d8h4")),
    "castling": game(move("e2e4") + move("g1f3") + move("f1c4") + move("e1g1"),
                     move("e7e5") + move("b8c6") + move("f8c5") + move("g8f6")),
    "knights": game((move("g1f3") + move("f3g1")) * 5, (move("g8f6") + move("f6g8")) * 5),
    "kinds": game(kind(1) + move("a2a4") + kind(4), kind(3) + move("h7h5") + kind(-1)),
    "unknown-types": game(frame(0, b"") + frame(9, b"\x01\x02\x03") + move("d2d4"),
                          frame(0xffffffff, b"\x00" * 7) + move("d7d5")),
    "overlong": game(frame(5, b"\x00" * (MAX_KEPT_PAYLOAD + 1)) + move("e2e4"), move("e7e5")),
}


if __name__ == "__main__":
    write_seeds(SEEDS)
