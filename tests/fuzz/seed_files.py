"""What the seed scripts of the fuzz harnesses share: the writing of the
seeds, one file each, into the folder given on the command line; importing
it makes the tests' support modules (the wire's frames) importable too."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))


def write_seeds(seeds):
    """Writes each seed of the dictionary (name: bytes) into the folder that
    is the first argument of the command line."""
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
