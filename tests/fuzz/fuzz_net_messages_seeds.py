#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_net_messages into the folder given: byte
streams a peer could send. Most are what the fuzzer finds by itself within
seconds; the overlong payload (more than the 64 KiB a message keeps) is
larger than any input it makes, and only a seed reaches that path."""
from seed_files import write_seeds
from peer_wire import MAX_KEPT_PAYLOAD, frame, header, promotion_frame  # noqa: E402 (seed_files makes it importable)

SEEDS = {
    "move": frame(1, bytes([0x14, 0x34])),
    "promotion": promotion_frame(3),
    "unknown-then-move": frame(7, b"\x01\x02\x03") + frame(1, bytes([0x64, 0x44])),
    "short-move-and-promotion": frame(1, b"\x14") + frame(2, b"\x00\x00\x01"),
    "cut-payload": header(1, 10) + b"\x14\x34",
    "overlong-then-move": frame(3, bytes(range(256)) * (MAX_KEPT_PAYLOAD // 256 + 40))
                          + frame(1, bytes([0x06, 0x26])),
}


if __name__ == "__main__":
    write_seeds(SEEDS)
