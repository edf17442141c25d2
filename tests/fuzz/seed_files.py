"""What the seed scripts of the fuzz harnesses share: the frame of the wire
(a big-endian type and length before the payload) and the writing of the
seeds, one file each, into the folder given on the command line."""
import os
import struct
import sys


def frame(kind, payload):
    return struct.pack(">II", kind, len(payload)) + payload


def write_seeds(seeds):
    """Writes each seed of the dictionary (name: bytes) into the folder that
    is the first argument of the command line."""
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
