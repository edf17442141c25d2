"""A program's board read on its screen square by square, and driven with
xdotool: what a square looks like, whether a move shows, waits for it.
"""
import time

from checks import check, fail, liveness
from xserver import wait_for_window


SECTION_OFFSET = 20     # the board section's corner in the window, pixels
SECTION_SIDE = 250      # half of the 500-pixel window
SQUARE = SECTION_SIDE / 8.0


class Board:
    """Where a program's board lies on its display, and how to read it."""

    def __init__(self, x, name):
        self.x = x
        self.name = name
        self.window = wait_for_window(x, "Main Window")
        geometry = x.xdotool("getwindowgeometry", "--shell", self.window).stdout
        values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
        self.left = int(values["X"])
        self.top = int(values["Y"])

    def centre(self, square):
        column, row = square
        return (int(self.left + SECTION_OFFSET + (column + 0.5) * SQUARE),
                int(self.top + SECTION_OFFSET + (7 - row + 0.5) * SQUARE))

    def signature(self, shot, square):
        """4 x 4 block means over the inner part of the square."""
        column, row = square
        x0 = self.left + SECTION_OFFSET + column * SQUARE
        y0 = self.top + SECTION_OFFSET + (7 - row) * SQUARE
        inner = SQUARE * 0.8 / 4
        blocks = []
        for j in range(4):
            for i in range(4):
                bx = int(x0 + SQUARE * 0.1 + i * inner)
                by = int(y0 + SQUARE * 0.1 + j * inner)
                blocks.append(shot.block_mean(bx, by, bx + int(inner), by + int(inner)))
        return blocks

    def signatures(self, shot):
        return Signatures(self, shot)

    def shot(self):
        """The signatures of a picture of the board section alone: a poll
        reads a sixteenth of the screen."""
        return self.signatures(self.x.screen().grab(self.left + SECTION_OFFSET,
                                                    self.top + SECTION_OFFSET,
                                                    SECTION_SIDE, SECTION_SIDE))

    def drag(self, source, target, modifiers=()):
        """Drags from source to target, holding the modifier keys (xdotool
        names) at the drop."""
        sx, sy = self.centre(source)
        tx, ty = self.centre(target)
        mx, my = (sx + tx) // 2, (sy + ty) // 2
        args = ["mousemove", sx, sy, "sleep", 0.05, "mousedown", 1, "sleep", 0.05,
                "mousemove", mx, my, "sleep", 0.05, "mousemove", tx, ty, "sleep", 0.05]
        for key in modifiers:
            args += ["keydown", key, "sleep", 0.05]
        args += ["mouseup", 1]
        for key in modifiers:
            args += ["sleep", 0.05, "keyup", key]
        result = self.x.xdotool(*args)
        check(result.returncode == 0, "xdotool failed: %s" % result.stderr)

    def key(self, key):
        # Keyboard focus follows the pointer (no window manager runs).
        px, py = self.centre((4, 4))
        result = self.x.xdotool("mousemove", px, py, "sleep", 0.05, "key", key)
        check(result.returncode == 0, "xdotool failed: %s" % result.stderr)


class Signatures(dict):
    """Square -> signature of one screenshot, each worked out when first
    asked for, so a poll reads only the squares it looks at."""

    def __init__(self, board, shot):
        super().__init__()
        self.board = board
        self.screen = shot

    def __missing__(self, square):
        value = self.board.signature(self.screen, square)
        self[square] = value
        return value


ALL_SQUARES = [(c, r) for c in range(8) for r in range(8)]


def distance(a, b):
    return sum(abs(p - q) for pa, pb in zip(a, b) for p, q in zip(pa, pb)) / (3.0 * len(a))


SAME = 6.0  # mean difference per channel below which two squares look alike


def looks_like(signature, reference):
    return distance(signature, reference) < SAME


def squares_equal(now, before):
    """The squares that look different (empty when none)."""
    return [s for s in ALL_SQUARES if not looks_like(now[s], before[s])]


def sq(name):
    """'e2' -> (4, 1)"""
    return (ord(name[0]) - ord("a"), int(name[1]) - 1)


def wait_for(board, predicate, seconds, what):
    """Polls screenshots until predicate(signatures) holds; returns the
    seconds it took. A pause of 2 ms between polls keeps the times to within
    a few milliseconds and leaves the processor to the programs that draw."""
    start = time.monotonic()
    deadline = start + seconds
    while time.monotonic() < deadline:
        if predicate(board.shot()):
            return time.monotonic() - start
        time.sleep(0.002)
    fail("%s: not seen on the %s screen within %.1f s" % (what, board.name, seconds))


def wait_stable(board):
    """Waits until the board is drawn and two screenshots agree."""
    previous = None
    deadline = time.monotonic() + liveness(20)
    while time.monotonic() < deadline:
        now = board.shot()
        drawn = not looks_like(now[sq("e2")], now[sq("e4")])
        if drawn and previous is not None and not squares_equal(now, previous):
            return now
        previous = now
        time.sleep(0.1)
    fail("the %s board was never drawn" % board.name)


def closer(signature, expected, other):
    """signature is clearly nearer to expected than to other. Squares an even
    number of squares apart may lie a fraction of a pixel differently on the
    screen, so a piece that moved is compared by its nearest reference, not
    by a fixed threshold."""
    return distance(signature, expected) < 0.6 * distance(signature, other)


def moved(initial, source, target):
    """The piece of source now stands on target and source looks as target
    did at the start (empty). The two squares lie an even distance apart, so
    the board image under them is the same."""
    if target[0] % 2 != source[0] % 2 or target[1] % 2 != source[1] % 2:
        raise ValueError("only moves by even distances can be checked")

    def predicate(now):
        return (closer(now[target], initial[source], initial[target])
                and closer(now[source], initial[target], initial[source]))
    return predicate


def moved_alone(initial, source, target, before=None):
    """The move shows (see moved) and no other square looks different from
    before (initial by default). Input reaches a program in order, and
    moves reach the peer in order, so once a move shows alone, nothing sent
    before it changed the board: an earlier input that must change nothing
    is checked here, with no wait of a fixed length."""
    shown = moved(initial, source, target)
    before = before or initial
    return lambda now: shown(now) and set(squares_equal(now, before)) == {source, target}


def unchanged(before):
    return lambda now: not squares_equal(now, before)


def report_move(board, predicate, what, start=None, since="the drop"):
    """Waits for a move to show; prints the time since start (the drop)."""
    start = start or time.monotonic()
    wait_for(board, predicate, liveness(3), what)
    seconds = time.monotonic() - start
    print("%s: on the %s screen %.0f ms after %s" % (what, board.name, seconds * 1000, since))
    return seconds
