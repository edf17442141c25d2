#!/usr/bin/python3
"""Shows the two images as the game draws them, to judge them by eye.

    /usr/bin/python3 tools/images/preview.py SIZE OUT.png [initial|gallery] [IMAGE_DIR]

Renders a board of SIZE x SIZE pixels sampling both images with nearest
filtering, as the board view's textured quads do: the board image repeated
4 x 4 with its lower-left quarter on square (0, 0), each piece from its cell.
"initial" shows the starting position plus a piece being dragged (the dark
red shadow on d1, the red target square on d3); "gallery" shows every kind
of both colours on light and on dark squares.
"""

import os
import sys

from PIL import Image

BACK_RANK = [3, 1, 2, 4, 5, 2, 1, 3]   # castle knight bishop queen king ...


def initial():
    pieces = {}
    for c in range(8):
        pieces[(c, 0)] = (BACK_RANK[c], 0)
        pieces[(c, 1)] = (0, 0)
        pieces[(c, 6)] = (0, 1)
        pieces[(c, 7)] = (BACK_RANK[c], 1)
    return pieces, (3, 0), (3, 2)


def gallery():
    pieces = {}
    for k in range(6):
        pieces[(k, 2)] = (k, 0)
        pieces[(k + 1, 3)] = (k, 0)
        pieces[(k, 4)] = (k, 1)
        pieces[(k + 1, 5)] = (k, 1)
    return pieces, (4, 4), None


def render(size, board, piece, pieces, shadow, target):
    bw, bh = board.size
    pw, ph = piece.size
    bpx = board.load()
    ppx = piece.load()
    out = Image.new("RGB", (size, size))
    opx = out.load()
    for py in range(size):
        v = 8.0 - (py + 0.5) / size * 8.0          # board units, upwards
        for qx in range(size):
            u = (qx + 0.5) / size * 8.0
            s, t = (u / 2.0) % 1.0, (py + 0.5) / size * 4.0 % 1.0
            col = list(bpx[int(s * bw), int(t * bh)][:3])
            sq = (int(u), int(v))
            if sq == target:
                col = [77, 0, 0]
            layers = []
            if sq in pieces:
                layers.append((pieces[sq], (1.0, 1.0, 1.0)))
            if sq == shadow:
                layers.append(((pieces[sq][0], 0), (0.5, 0.0, 0.0)))
            for (kind, colour), mod in layers:
                fu, fv = u - sq[0], v - sq[1]
                ps = kind / 6.0 + fu / 6.0
                pt = colour * 0.5 + (1.0 - fv) * 0.5
                r, g, b, a = ppx[min(pw - 1, int(ps * pw)), min(ph - 1, int(pt * ph))]
                al = a / 255.0
                src = (r * mod[0], g * mod[1], b * mod[2])
                col = [src[i] * al + col[i] * (1 - al) for i in range(3)]
            opx[qx, py] = tuple(int(round(c)) for c in col)
    return out


def main():
    size = int(sys.argv[1])
    dest = sys.argv[2]
    mode = sys.argv[3] if len(sys.argv) > 3 else "initial"
    here = os.path.dirname(os.path.abspath(__file__))
    imgdir = sys.argv[4] if len(sys.argv) > 4 else os.path.join(here, "..", "..", "images")
    board = Image.open(os.path.join(imgdir, "board1.png")).convert("RGB")
    piece = Image.open(os.path.join(imgdir, "chess1.png")).convert("RGBA")
    pieces, shadow, target = initial() if mode == "initial" else gallery()
    render(size, board, piece, pieces, shadow, target).save(dest)


if __name__ == "__main__":
    main()
