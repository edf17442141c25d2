#!/usr/bin/python3
"""Draws the game's icon, for desktops' menus, from the game's own images:
the white knight of the piece image on four squares of the board image,
with rounded corners.

    /usr/bin/python3 tools/images/make_icons.py [OUTPUT_DIR]

writes OUTPUT_DIR/velmora-SIZE.png for SIZE 48, 64, 128 and 256 (default:
the repository's images/icons/ folder), RGBA, the same bytes on every run.
"""

import os
import sys

from PIL import Image, ImageDraw

import make_images

SIZES = (48, 64, 128, 256)
CORNER = 0.14  # radius of the rounded corners, in icon widths


def icon(size):
    big = make_images.CELL * 2  # drawn at twice the largest size, then reduced
    board = make_images.board_image().resize((big, big), Image.LANCZOS)
    knight = make_images.draw_piece(make_images.knight, True).resize((big, big), Image.LANCZOS)
    picture = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    mask = Image.new("L", (big, big), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, big - 1, big - 1), radius=int(CORNER * big),
                                           fill=255)
    picture.paste(board.convert("RGBA"), (0, 0), mask)
    picture.alpha_composite(knight)
    return picture.resize((size, size), Image.LANCZOS)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "images", "icons")
    os.makedirs(out, exist_ok=True)
    for size in SIZES:
        icon(size).save(os.path.join(out, "velmora-%d.png" % size), optimize=True)


if __name__ == "__main__":
    main()
