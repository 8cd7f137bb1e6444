#!/usr/bin/env python3
"""Writes damaged copies of archives for fuzzing the program's extraction path under Wine.

usage: extract-mutations.py SEED-FILE OUT-FILE RANDOM-SEED

Each copy gets a few of: flipped bits, bytes set to edge values (0, 0xFF, 0x7F, 0x80), a cut end,
a piece repeated or removed, a 16- or 32-bit field made huge. The extension of the seed is kept,
so that the program picks the same archive kind.
"""
import random
import sys


def mutate(data: bytearray, rnd: random.Random) -> bytearray:
    for _ in range(rnd.randint(1, 4)):
        if not data:
            data.extend(rnd.randbytes(rnd.randint(1, 64)))
            continue
        kind = rnd.randrange(6)
        at = rnd.randrange(len(data))
        if kind == 0:
            data[at] ^= 1 << rnd.randrange(8)
        elif kind == 1:
            data[at] = rnd.choice((0, 0xFF, 0x7F, 0x80))
        elif kind == 2:
            del data[rnd.randrange(len(data)):]
        elif kind == 3:
            size = rnd.randint(1, 64)
            data[at:at] = data[at:at + size]
        elif kind == 4:
            del data[at:at + rnd.randint(1, 64)]
        else:
            width = rnd.choice((2, 4))
            data[at:at + width] = rnd.choice((b"\xff" * width, b"\x00" * (width - 1) + b"\x80"))
    return data


def main() -> int:
    seed_file, out_file, random_seed = sys.argv[1], sys.argv[2], int(sys.argv[3])
    rnd = random.Random(random_seed)
    with open(seed_file, "rb") as f:
        data = bytearray(f.read())
    with open(out_file, "wb") as f:
        f.write(mutate(data, rnd))
    return 0


if __name__ == "__main__":
    sys.exit(main())
