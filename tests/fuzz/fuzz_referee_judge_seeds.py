#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_referee_judge into the folder given: its
inputs are cut as fuzz_referee's are, so the seeds are the same."""
from seed_files import write_seeds
from fuzz_referee_seeds import SEEDS

if __name__ == "__main__":
    write_seeds(SEEDS)
