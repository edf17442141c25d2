#!/usr/bin/python3
"""Draws the board image and the piece image the game renders with.

    /usr/bin/python3 tools/images/make_images.py [OUTPUT_DIR]

writes OUTPUT_DIR/board1.png and OUTPUT_DIR/chess1.png (default: the
repository's images/ folder). The output is the same bytes on every run: no
randomness without a fixed seed, no timestamps in the files.

Board image: 2 x 2 squares, dark on the lower-left and upper-right quarters
(so the board's square (0, 0) is dark), opaque RGB.

Piece image: 6 x 2 cells, columns pawn, knight, bishop, castle, queen, king;
white pieces on the upper row, black ones on the lower row; RGBA with a
transparent background. The game samples these cells with nearest filtering
down to squares of about 31 pixels, so every stroke is several percent of a
cell wide and no gap is narrower than a sampling step.

Each piece is a set of shapes (polygons, circles, ellipses, rounded boxes)
in cell units (0..1, y downwards). A shape is drawn twice: once grown by the
outline width (the rim), once as it is (the body); detail strokes go on top,
clipped to the body. Everything is drawn at SS times the final size and
reduced, which gives anti-aliased edges.
"""

import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw

CELL = 256            # final cell size in pixels (one board square, one piece)
SS = 4                # supersampling factor
BIG = CELL * SS

RIM = 0.046           # outline width around every piece, in cell units
DETAIL = 0.040        # width of the inner detail strokes, in cell units

WHITE_BODY_HI = (250, 246, 236)
WHITE_BODY_LO = (214, 204, 186)
WHITE_RIM = (30, 26, 24)
WHITE_DETAIL = (30, 26, 24)

BLACK_BODY_HI = (74, 68, 64)
BLACK_BODY_LO = (30, 28, 27)
BLACK_RIM = (226, 218, 200)
BLACK_DETAIL = BLACK_RIM

BOARD_LIGHT = (238, 216, 180)
BOARD_DARK = (176, 124, 86)


# ---------------------------------------------------------------- geometry

def bezier(p0, p1, p2, p3, n=24):
    """Points of a cubic curve, p0 excluded, p3 included."""
    pts = []
    for i in range(1, n + 1):
        t = i / n
        u = 1 - t
        x = u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0]
        y = u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]
        pts.append((x, y))
    return pts


def profile(start, *segments):
    """A path from start through line points (x, y) and curves ((c1, c2, end))."""
    pts = [start]
    for seg in segments:
        if isinstance(seg[0], tuple):
            pts.extend(bezier(pts[-1], seg[0], seg[1], seg[2]))
        else:
            pts.append(seg)
    return pts


def mirrored(right_half):
    """A symmetric outline from its right half, given top to bottom as
    (offset from the centre line, y)."""
    right = [(0.5 + dx, y) for dx, y in right_half]
    left = [(0.5 - dx, y) for dx, y in reversed(right_half)]
    return right + left


def smooth(points, rounds=3):
    """Chaikin corner cutting of a closed polygon."""
    for _ in range(rounds):
        out = []
        n = len(points)
        for i in range(n):
            a = points[i]
            b = points[(i + 1) % n]
            out.append((0.75 * a[0] + 0.25 * b[0], 0.75 * a[1] + 0.25 * b[1]))
            out.append((0.25 * a[0] + 0.75 * b[0], 0.25 * a[1] + 0.75 * b[1]))
        points = out
    return points


def px(v):
    return v * BIG


class Shape:
    """Poly, circle, ellipse or rounded box in cell units."""

    def __init__(self, kind, data):
        self.kind = kind
        self.data = data

    def draw(self, d, grow, fill=255):
        g = px(grow)
        if self.kind == "poly":
            pts = [(px(x), px(y)) for x, y in self.data]
            d.polygon(pts, fill=fill)
            if g > 0:
                # Minkowski sum with a disc: thick edges with round ends.
                d.line(pts + [pts[0]], fill=fill, width=int(round(2 * g)), joint="curve")
                for x, y in pts:
                    d.ellipse((x - g, y - g, x + g, y + g), fill=fill)
        elif self.kind == "circle":
            (cx, cy), r = self.data
            r = px(r) + g
            d.ellipse((px(cx) - r, px(cy) - r, px(cx) + r, px(cy) + r), fill=fill)
        elif self.kind == "ellipse":
            (cx, cy), rx, ry = self.data
            rx = px(rx) + g
            ry = px(ry) + g
            d.ellipse((px(cx) - rx, px(cy) - ry, px(cx) + rx, px(cy) + ry), fill=fill)
        elif self.kind == "box":
            (x0, y0, x1, y1), rad = self.data
            d.rounded_rectangle((px(x0) - g, px(y0) - g, px(x1) + g, px(y1) + g),
                                radius=px(rad) + g, fill=fill)
        else:
            raise ValueError(self.kind)


def poly(points):
    return Shape("poly", points)


def circle(c, r):
    return Shape("circle", (c, r))


def ellipse(c, rx, ry):
    return Shape("ellipse", (c, rx, ry))


def box(x0, y0, x1, y1, rad=0.02):
    return Shape("box", ((x0, y0, x1, y1), rad))


# ---------------------------------------------------------------- pieces
# Each piece: (parts, details). Parts are drawn back to front, each a union
# of shapes with its own rim, so a part in front is set off from the one
# behind by a line. A detail is an open polyline in cell units drawn DETAIL
# wide, or ("dot", centre, radius); details are clipped to the bodies.

BASE_Y0 = 0.775
BASE_Y1 = 0.865


def plinth(half=0.30):
    return box(0.5 - half, BASE_Y0, 0.5 + half, BASE_Y1, 0.03)


def flare(top, half_top, half_bottom):
    """The foot of a piece: from half_top wide at top to half_bottom on the plinth."""
    return poly(mirrored(profile(
        (half_top, top),
        ((half_top + 0.01, top + 0.5 * (BASE_Y0 - top)),
         (half_bottom - 0.06, BASE_Y0 - 0.03), (half_bottom, BASE_Y0 + 0.01)),
        (half_bottom, BASE_Y0 + 0.02))))


def pawn():
    bell = mirrored(profile(
        (0.075, 0.44),
        ((0.085, 0.58), (0.15, 0.70), (0.235, BASE_Y0 + 0.01)),
        (0.235, BASE_Y0 + 0.02)))
    parts = [
        [poly(bell)],
        [circle((0.5, 0.285), 0.115)],
        [ellipse((0.5, 0.447), 0.160, 0.036)],
        [plinth(0.275)],
    ]
    return parts, []


def knight():
    head = [
        (0.760, 0.775), (0.790, 0.640), (0.785, 0.500), (0.750, 0.370),
        (0.690, 0.275), (0.610, 0.215), (0.540, 0.190),
        (0.430, 0.195), (0.350, 0.240), (0.285, 0.310),
        (0.200, 0.420), (0.140, 0.500), (0.150, 0.570), (0.200, 0.600),
        (0.255, 0.585), (0.320, 0.545), (0.400, 0.515), (0.450, 0.480),
        (0.440, 0.560), (0.380, 0.640), (0.320, 0.720), (0.300, 0.775),
    ]
    ear = smooth([(0.440, 0.245), (0.530, 0.080), (0.565, 0.090), (0.660, 0.275)], 1)
    parts = [
        [poly(ear)],
        [poly(smooth(head, 2))],
        [plinth(0.285)],
    ]
    details = [
        ("dot", (0.420, 0.300), 0.036),
        ("dot", (0.205, 0.525), 0.022),
        [(0.650, 0.270), (0.710, 0.380), (0.735, 0.520), (0.725, 0.660)],
    ]
    return parts, details


def bishop():
    mitre = mirrored(profile(
        (0.0, 0.205),
        ((0.07, 0.25), (0.155, 0.33), (0.155, 0.43)),
        ((0.155, 0.51), (0.11, 0.555), (0.07, 0.575))))
    parts = [
        [circle((0.5, 0.160), 0.058)],
        [poly(mitre)],
        [flare(0.59, 0.085, 0.24)],
        [ellipse((0.5, 0.597), 0.170, 0.034)],
        [plinth(0.285)],
    ]
    details = [[(0.585, 0.300), (0.455, 0.445)]]
    return parts, details


def castle():
    top, notch, half = 0.135, 0.235, 0.255
    # Three merlons of 0.11 with two notches of 0.09 between them.
    edges = [-0.145, -0.055, 0.055, 0.145]
    crown = [(0.5 - half, top)]
    for i, e in enumerate(edges):
        if i % 2 == 0:
            crown += [(0.5 + e, top), (0.5 + e, notch)]
        else:
            crown += [(0.5 + e, notch), (0.5 + e, top)]
    crown += [(0.5 + half, top), (0.5 + half, 0.325), (0.5 + 0.205, 0.370),
              (0.5 - 0.205, 0.370), (0.5 - half, 0.325)]
    parts = [
        [box(0.5 - 0.185, 0.340, 0.5 + 0.185, 0.700, 0.0)],
        [poly(crown)],
        [flare(0.680, 0.200, 0.255)],
        [plinth(0.295)],
    ]
    return parts, []


def queen():
    tips = [(-0.300, 0.265), (-0.160, 0.190), (0.0, 0.160), (0.160, 0.190), (0.300, 0.265)]
    valleys = [(-0.205, 0.420), (-0.080, 0.380), (0.080, 0.380), (0.205, 0.420)]
    crown = [(0.5 - 0.185, 0.610)]
    for i, (dx, y) in enumerate(tips):
        crown.append((0.5 + dx, y + 0.03))
        if i < len(valleys):
            crown.append((0.5 + valleys[i][0], valleys[i][1]))
    crown.append((0.5 + 0.185, 0.610))
    parts = [
        [poly(crown)],
        [circle((0.5 + dx, y), 0.048) for dx, y in tips],
        [flare(0.630, 0.140, 0.250)],
        [box(0.5 - 0.195, 0.590, 0.5 + 0.195, 0.645, 0.02)],
        [plinth(0.295)],
    ]
    return parts, []


def king():
    parts = [
        [box(0.5 - 0.030, 0.075, 0.5 + 0.030, 0.255, 0.008),
         box(0.5 - 0.085, 0.120, 0.5 + 0.085, 0.178, 0.008)],
        [circle((0.340, 0.440), 0.125), circle((0.660, 0.440), 0.125),
         poly([(0.240, 0.500), (0.760, 0.500), (0.690, 0.620), (0.310, 0.620)])],
        [ellipse((0.5, 0.420), 0.082, 0.150)],
        [flare(0.640, 0.150, 0.250)],
        [box(0.5 - 0.205, 0.595, 0.5 + 0.205, 0.650, 0.02)],
        [plinth(0.295)],
    ]
    return parts, []


PIECES = [pawn, knight, bishop, castle, queen, king]


# ---------------------------------------------------------------- drawing

def mask_of(shapes, grow):
    m = Image.new("L", (BIG, BIG), 0)
    d = ImageDraw.Draw(m)
    for s in shapes:
        s.draw(d, grow)
    return m


def detail_mask(details):
    m = Image.new("L", (BIG, BIG), 0)
    d = ImageDraw.Draw(m)
    w = px(DETAIL)
    for det in details:
        if det[0] == "dot":
            (cx, cy), r = det[1], det[2]
            d.ellipse((px(cx - r), px(cy - r), px(cx + r), px(cy + r)), fill=255)
            continue
        pts = [(px(x), px(y)) for x, y in det]
        d.line(pts, fill=255, width=int(round(w)), joint="curve")
        for x, y in (pts[0], pts[-1]):
            d.ellipse((x - w / 2, y - w / 2, x + w / 2, y + w / 2), fill=255)
    return m


def reduce(m):
    return m.resize((CELL, CELL), Image.BOX)


def shading(hi, lo):
    """Body colour lit from the upper left: a diagonal blend of hi into lo."""
    g = Image.new("RGB", (CELL, CELL))
    pixels = []
    for y in range(CELL):
        for x in range(CELL):
            t = (x * 0.8 + y * 0.35) / (CELL * 1.15)
            t = min(1.0, max(0.0, (t - 0.25) * 1.6))
            pixels.append(tuple(int(round(h + (l - h) * t)) for h, l in zip(hi, lo)))
    g.putdata(pixels)
    return g


def multiply(a, b):
    return Image.frombytes("L", a.size, bytes(x * y // 255 for x, y in zip(a.tobytes(), b.tobytes())))


def draw_piece(make, white):
    parts, details = make()
    if white:
        rim_c, hi, lo, det_c = WHITE_RIM, WHITE_BODY_HI, WHITE_BODY_LO, WHITE_DETAIL
    else:
        rim_c, hi, lo, det_c = BLACK_RIM, BLACK_BODY_HI, BLACK_BODY_LO, BLACK_DETAIL
    fill = shading(hi, lo).convert("RGBA")
    cell = Image.new("RGBA", (CELL, CELL), (0, 0, 0, 0))
    coverage = Image.new("L", (CELL, CELL), 0)
    bodies = Image.new("L", (CELL, CELL), 0)
    for shapes in parts:
        rim = reduce(mask_of(shapes, RIM))
        body = reduce(mask_of(shapes, 0.0))
        cell.paste(rim_c + (255,), (0, 0), rim)
        cell.paste(fill, (0, 0), body)
        coverage = ImageChops.lighter(coverage, rim)
        bodies = ImageChops.lighter(ImageChops.subtract(bodies, rim), body)
    if details:
        cell.paste(det_c + (255,), (0, 0), multiply(reduce(detail_mask(details)), bodies))
    # The pastes above blend the alpha channel too; the union of the rims is
    # the piece's true coverage.
    cell.putalpha(coverage)
    return cell


def piece_image():
    img = Image.new("RGBA", (CELL * 6, CELL * 2), (0, 0, 0, 0))
    for k, make in enumerate(PIECES):
        img.paste(draw_piece(make, True), (k * CELL, 0))
        img.paste(draw_piece(make, False), (k * CELL, CELL))
    return img


def grain(seed):
    """Smooth low-contrast streaks, like fine wood, as a grey image around 128."""
    rnd = random.Random(seed)
    cols, rows = 6, 40
    small = Image.new("L", (cols, rows))
    small.putdata([128 + rnd.randint(-9, 9) for _ in range(cols * rows)])
    return small.resize((CELL, CELL), Image.BICUBIC)


def square(colour, seed):
    g = grain(seed).tobytes()
    out = bytearray()
    for v in g:
        f = 1.0 + (v - 128) / 128.0 * 0.4
        out.extend(min(255, int(round(c * f))) for c in colour)
    return Image.frombytes("RGB", (CELL, CELL), bytes(out))


def board_image():
    img = Image.new("RGB", (CELL * 2, CELL * 2))
    # Image rows run top to bottom: the lower-left and upper-right quarters
    # are dark, so the board's square (0, 0) is dark.
    img.paste(square(BOARD_LIGHT, 1), (0, 0))
    img.paste(square(BOARD_DARK, 2), (CELL, 0))
    img.paste(square(BOARD_DARK, 3), (0, CELL))
    img.paste(square(BOARD_LIGHT, 4), (CELL, CELL))
    return img


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "images")
    os.makedirs(out, exist_ok=True)
    board_image().save(os.path.join(out, "board1.png"), optimize=True)
    piece_image().save(os.path.join(out, "chess1.png"), optimize=True)


if __name__ == "__main__":
    main()
