#!/usr/bin/env python3
"""End-to-end games: the real server and client programs, each on its own
Xvfb display, driven with xdotool as a player would and read back from
screenshots of the display.

Usage: e2e.py [--server BIN] [--client BIN] --root DIR [--slow N]
              [--engine-peer BIN --replay BIN] SCENARIO

The programs run in DIR, which holds their images/ unless they find them
themselves (the installed commands).
"""
import argparse
import ctypes
import ctypes.util
import os
import re
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

SCREEN = (1024, 768)
SECTION_OFFSET = 20     # the board section's corner in the window, pixels
SECTION_SIDE = 250      # half of the 500-pixel window
SQUARE = SECTION_SIDE / 8.0
FORBIDDEN_STDERR = ("freeglut", "ThreadSanitizer", "AddressSanitizer",
                    "LeakSanitizer", "runtime error")

ARGS = None
STARTED = []  # every program started, for the report of a failure
XSERVERS = []  # every X server started, stopped however the test ends


def fail(text):
    raise AssertionError(text)


def check(condition, text):
    if not condition:
        fail(text)


def liveness(seconds):
    return seconds * ARGS.slow


class Xvfb:
    """One X server on a display number of its own choosing."""

    def __init__(self):
        XSERVERS.append(self)
        self.log = tempfile.TemporaryFile()
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             "%dx%dx24" % SCREEN, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=self.log)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        check(number, "Xvfb did not report a display: %s" % self.messages())
        self.display = ":" + number
        self.reader = None
        self.screen()  # it answers before any program uses it

    def messages(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def screen(self):
        if self.reader is None:
            self.reader = Screen(self.display)
        return self.reader

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        return env

    def xdotool(self, *args):
        result = subprocess.run(["xdotool"] + [str(a) for a in args],
                                env=self.env(), capture_output=True, text=True)
        return result

    def stop(self):
        if self.reader is not None:
            self.reader.close()
            self.reader = None
        if self.process.poll() is None:
            self.process.terminate()  # lets it remove its socket
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Shot:
    """A picture of a rectangle of the screen of a display (the whole screen
    by default) whose top-left corner is origin: 24-bit pixels, 3 or 4 bytes
    each, lines bytes_per_line apart, blue first when little. Pixels are
    addressed in screen coordinates."""

    def __init__(self, data, bytes_per_line, bits_per_pixel, little, origin=(0, 0)):
        check(bits_per_pixel in (24, 32), "unexpected pixel size %d" % bits_per_pixel)
        self.data = data
        self.bytes_per_line = bytes_per_line
        self.step = bits_per_pixel // 8
        self.little = little
        self.origin = origin

    def pixel(self, x, y):
        x -= self.origin[0]
        y -= self.origin[1]
        at = y * self.bytes_per_line + self.step * x
        b = self.data[at:at + self.step]
        if self.little:
            return (b[2], b[1], b[0])
        return (b[-3], b[-2], b[-1])

    def block_mean(self, x0, y0, x1, y1):
        total = [0, 0, 0]
        count = 0
        for y in range(y0, y1):
            for x in range(x0, x1):
                p = self.pixel(x, y)
                total[0] += p[0]; total[1] += p[1]; total[2] += p[2]
                count += 1
        return tuple(t / count for t in total)


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class XFixesCursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


class Screen:
    """Reads the root window of one display with XGetImage (through libX11):
    a poll takes milliseconds, so the time a move takes to show is measured
    finely. The pointer's cursor, which a screenshot does not show, is read
    with the XFixes extension."""

    ZPIXMAP = 2

    def __init__(self, display):
        x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11 = x11
        self.display = x11.XOpenDisplay(display.encode())
        check(self.display, "cannot open display %s" % display)
        self.root = x11.XDefaultRootWindow(self.display)
        xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
        xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(XFixesCursorImage)
        xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
        x11.XFree.argtypes = [ctypes.c_void_p]
        self.xfixes = xfixes

    def grab(self, left=0, top=0, width=SCREEN[0], height=SCREEN[1]):
        """The whole screen, or the rectangle given: a small one is read in a
        fraction of a millisecond."""
        image = self.x11.XGetImage(self.display, self.root, left, top, width, height,
                                   ctypes.c_ulong(-1).value, self.ZPIXMAP)
        check(bool(image), "XGetImage failed")
        i = image.contents
        shot = Shot(ctypes.string_at(i.data, i.bytes_per_line * i.height),
                    i.bytes_per_line, i.bits_per_pixel, i.byte_order == 0, (left, top))
        self.x11.XDestroyImage(image)
        return shot

    def cursor(self):
        """The shown cursor's size, hot spot and pixels: equal for equal
        shapes."""
        image = self.xfixes.XFixesGetCursorImage(self.display)
        check(bool(image), "XFixesGetCursorImage failed")
        i = image.contents
        shape = (i.width, i.height, i.xhot, i.yhot,
                 tuple(i.pixels[k] for k in range(i.width * i.height)))
        self.x11.XFree(image)
        return shape

    def close(self):
        self.x11.XCloseDisplay(self.display)


def screenshot(x, keep_as=None):
    if keep_as and os.environ.get("E2E_SHOTS"):  # a directory to look at them in
        result = subprocess.run(["xwd", "-root", "-silent"], env=x.env(), capture_output=True)
        with open(os.path.join(os.environ["E2E_SHOTS"], keep_as + ".xwd"), "wb") as f:
            f.write(result.stdout)
    return x.screen().grab()


class Program:
    """One of the programs, its terminal dialogue on pipes."""

    def __init__(self, binary, x, answers, name, cwd=None, args=()):
        check(binary, "no %s program given" % name)
        self.name = name
        STARTED.append(self)
        env = x.env() if x else {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        self.process = subprocess.Popen(
            [binary] + list(args), cwd=cwd or ARGS.root, env=env, stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.out = bytearray()
        self.err = bytearray()
        self.readers = [threading.Thread(target=self._read, args=(self.process.stdout, self.out), daemon=True),
                        threading.Thread(target=self._read, args=(self.process.stderr, self.err), daemon=True)]
        for reader in self.readers:
            reader.start()
        if answers:
            self.process.stdin.write(answers.encode())
            self.process.stdin.flush()
        self.x = x

    @staticmethod
    def _read(stream, into):
        while True:
            chunk = stream.read1(4096)
            if not chunk:
                return
            into.extend(chunk)

    def close_input(self):
        self.process.stdin.close()

    def wait(self, seconds):
        try:
            status = self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            fail("%s still running after %.0f s; stdout %r stderr %r"
                 % (self.name, seconds, bytes(self.out), bytes(self.err)))
        for reader in self.readers:
            reader.join(5)
        return status

    def stdout(self):
        return bytes(self.out).decode(errors="replace")

    def stderr(self):
        return bytes(self.err).decode(errors="replace")

    def check_stderr(self):
        text = self.stderr()
        for word in FORBIDDEN_STDERR:
            check(word not in text, "%s stderr has %r: %s" % (self.name, word, text))

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def listening(port):
    """True when some socket listens on the TCP port (from /proc)."""
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        try:
            with open(table) as f:
                lines = f.readlines()[1:]
        except OSError:
            continue
        for line in lines:
            fields = line.split()
            if fields[3] == "0A" and int(fields[1].split(":")[1], 16) == port:
                return True
    return False


def identity():
    name = socket.gethostname()
    return name, socket.gethostbyname(name)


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
        return self.signatures(screenshot(self.x))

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


def wait_for_window(x, title, seconds=None):
    deadline = time.monotonic() + (seconds or liveness(20))
    while time.monotonic() < deadline:
        found = x.xdotool("search", "--name", "^%s$" % re.escape(title))
        if found.returncode == 0 and found.stdout.split():
            return found.stdout.split()[0]
        time.sleep(0.05)
    fail("no window titled %r on %s" % (title, x.display))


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
    seconds it took."""
    start = time.monotonic()
    deadline = start + seconds
    while time.monotonic() < deadline:
        if predicate(board.shot()):
            return time.monotonic() - start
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


def unchanged(before):
    return lambda now: not squares_equal(now, before)


def start_server(start):
    """Starts a server with start(port) on free ports until one listens
    (another process may take a free port first); returns (port, program)."""
    for _ in range(3):
        port = free_port()
        server = start(port)
        deadline = time.monotonic() + liveness(10)
        while not listening(port) and server.process.poll() is None \
                and time.monotonic() < deadline:
            time.sleep(0.02)
        if listening(port):
            return port, server
        server.kill()
    fail("the server never listened: %r" % server.stdout())


class Game:
    """A server and a client connected over 127.0.0.1, each on its own Xvfb."""

    def __init__(self, server_dir=None, show=True):
        """server_dir: the server's working directory (the project root by
        default). show: wait for both boards to be drawn."""
        self.xs = []
        self.programs = []
        self.server_x = self._xvfb()
        self.client_x = self._xvfb()
        self.port, self.server = start_server(
            lambda port: self._program(ARGS.server, self.server_x, "%d\n" % port,
                                       "server", server_dir))
        self.client = self._program(ARGS.client, self.client_x,
                                    "127.0.0.1\n%d\n" % self.port, "client")
        if not show:
            return
        self.server_board = Board(self.server_x, "server")
        self.client_board = Board(self.client_x, "client")
        self.server_start = wait_stable(self.server_board)
        self.client_start = wait_stable(self.client_board)

    def _xvfb(self):
        x = Xvfb()
        self.xs.append(x)
        return x

    def _program(self, binary, x, answers, name, cwd=None):
        program = Program(binary, x, answers, name, cwd)
        self.programs.append(program)
        return program

    def close(self):
        for program in self.programs:
            program.kill()
        for x in self.xs:
            x.stop()

    def settle(self):
        time.sleep(liveness(1.0))

    def expected_transcripts(self):
        name, address = identity()
        server = ('Entrez le port a ecouter: Je suis "%s" a %s\n\n'
                  "Connection recu de 127.0.0.1\n\n" % (name, address))
        client = ("Entrez le IP auquel se connecter:\n"
                  'Entrez le port auquel se connecter: Je suis "%s" a %s\n\n'
                  "Connection a 127.0.0.1\n\n" % (name, address))
        return server, client

    def quit_by_space(self, quitter, quitter_board, peer):
        quitter_board.key("space")
        check(quitter.wait(liveness(10)) == 0, "%s did not end with status 0" % quitter.name)
        status = peer.wait(liveness(10))
        check(status == 1, "%s ended with status %r, not 1" % (peer.name, status))
        for program in (quitter, peer):
            program.check_stderr()
            check(program.stderr() == "", "%s wrote on stderr: %r" % (program.name, program.stderr()))

    def check_transcripts(self, server_tail, client_tail):
        server, client = self.expected_transcripts()
        check(self.server.stdout() == server + server_tail,
              "server transcript %r" % self.server.stdout())
        check(self.client.stdout() == client + client_tail,
              "client transcript %r" % self.client.stdout())


def report_move(board, predicate, what, start=None, since="the drop"):
    """Waits for a move to show; prints the time since start (the drop)."""
    start = start or time.monotonic()
    wait_for(board, predicate, liveness(3), what)
    seconds = time.monotonic() - start
    print("%s: on the %s screen %.0f ms after %s" % (what, board.name, seconds * 1000, since))
    return seconds


def scenario_game():
    game = Game()
    try:
        s, c = game.server_board, game.client_board
        s0, c0 = game.server_start, game.client_start

        # Black cannot move first.
        c.drag(sq("e7"), sq("e5"))
        game.settle()
        check(not squares_equal(c.shot(), c0), "the client moved before the server")
        check(not squares_equal(s.shot(), s0), "the server's board changed")

        # White's double step, then black's answer.
        s.drag(sq("e2"), sq("e4"))
        drop = time.monotonic()
        report_move(c, moved(c0, sq("e2"), sq("e4")), "e2-e4 received", drop)
        report_move(s, moved(s0, sq("e2"), sq("e4")), "e2-e4 moved", drop)
        c.drag(sq("e7"), sq("e5"))
        drop = time.monotonic()
        report_move(s, moved(s0, sq("e7"), sq("e5")), "e7-e5 received", drop)
        report_move(c, moved(c0, sq("e7"), sq("e5")), "e7-e5 moved", drop)

        # An illegal drop changes nothing on either side, nor does one with
        # Ctrl and Shift held.
        s_before, c_before = s.shot(), c.shot()
        s.drag(sq("g1"), sq("g3"))
        s.drag(sq("d1"), sq("d3"), modifiers=("ctrl", "shift"))
        game.settle()
        check(not squares_equal(s.shot(), s_before), "an illegal drop changed the server's board")
        check(not squares_equal(c.shot(), c_before), "an illegal drop changed the client's board")

        # Ctrl alone forces an illegal move (the queen jumps its own pawn).
        s.drag(sq("d1"), sq("d3"), modifiers=("ctrl",))
        drop = time.monotonic()
        report_move(c, moved(c0, sq("d1"), sq("d3")), "forced d1-d3 received", drop)
        report_move(s, moved(s0, sq("d1"), sq("d3")), "forced d1-d3 moved", drop)
        screenshot(s.x, "game-server")
        screenshot(c.x, "game-client")

        game.quit_by_space(game.client, c, game.server)
        game.check_transcripts("Connection lost.\n", "")
    finally:
        game.close()


def scenario_latency():
    """A white move and a black answer several times over; prints how long
    each received move takes to reach the other screen."""
    game = Game()
    try:
        s, c = game.server_board, game.client_board
        s0, c0 = game.server_start, game.client_start
        times = []
        # Double pawn steps on distinct files: each an even distance.
        for white, black in (("a2", "h7"), ("c2", "f7"), ("g2", "b7")):
            w_from, w_to = sq(white), (sq(white)[0], sq(white)[1] + 2)
            b_from, b_to = sq(black), (sq(black)[0], sq(black)[1] - 2)
            s.drag(w_from, w_to)
            times.append(report_move(c, moved(c0, w_from, w_to), white + " received"))
            c.drag(b_from, b_to)
            times.append(report_move(s, moved(s0, b_from, b_to), black + " received"))
        shot_cost = []
        for _ in range(5):
            start = time.monotonic()
            s.shot()
            shot_cost.append(time.monotonic() - start)
        print("drop-to-peer-screen latency, ms: %s (median %.0f); one screenshot poll takes %.0f ms"
              % (" ".join("%.0f" % (t * 1000) for t in times),
                 sorted(times)[len(times) // 2] * 1000,
                 sorted(shot_cost)[2] * 1000))
        game.quit_by_space(game.server, s, game.client)
    finally:
        game.close()


def scenario_switch_windows():
    game = Game()
    try:
        s, c = game.server_board, game.client_board
        s0, c0 = game.server_start, game.client_start

        def welcome_shown(board):
            wait_for_window(board.x, "Welcome To Velmora", liveness(3))
            wait_for(board, lambda now: all(
                distance(now[square], [(0, 0, 76.5)] * 16) < 3 for square in ALL_SQUARES),
                liveness(3), "dark blue welcome window")

        s.key("W")
        welcome_shown(s)
        # A drag here reaches the welcome window, which ignores it.
        s.drag(sq("e2"), sq("e4"))
        s.key("w")  # lower case: stays
        game.settle()
        wait_for_window(s.x, "Welcome To Velmora", 1)
        s.key("W")
        wait_for_window(s.x, "Main Window", liveness(3))
        wait_for(s, unchanged(s0), liveness(3), "the board after W twice")

        # The board takes mouse input at once, without a resize.
        s.drag(sq("e2"), sq("e4"))
        report_move(c, moved(c0, sq("e2"), sq("e4")), "e2-e4 after W twice")

        # A move received while the welcome window is current shows on return.
        s.key("W")
        welcome_shown(s)
        c.drag(sq("e7"), sq("e5"))
        report_move(c, moved(c0, sq("e7"), sq("e5")), "e7-e5 moved")
        game.settle()
        welcome_shown(s)
        s.key("W")
        wait_for_window(s.x, "Main Window", liveness(3))
        wait_for(s, lambda now: moved(s0, sq("e7"), sq("e5"))(now)
                 and moved(s0, sq("e2"), sq("e4"))(now),
                 liveness(3), "both moves after returning to the main window")

        game.quit_by_space(game.server, s, game.client)
        game.check_transcripts("", "Connection lost.\n")
    finally:
        game.close()


def scenario_lost_on_welcome():
    """A move received and the peer leaving while the welcome window is
    current: the loss is reported and the program ends at once, without
    going back to the main window."""
    game = Game()
    try:
        s, c = game.server_board, game.client_board
        c0 = game.client_start
        s.drag(sq("e2"), sq("e4"))
        report_move(c, moved(c0, sq("e2"), sq("e4")), "e2-e4 received")
        s.key("W")
        wait_for_window(s.x, "Welcome To Velmora", liveness(3))
        c.drag(sq("e7"), sq("e5"))
        report_move(c, moved(c0, sq("e7"), sq("e5")), "e7-e5 moved")
        game.quit_by_space(game.client, c, game.server)
        game.check_transcripts("Connection lost.\n", "")
    finally:
        game.close()


def scenario_lost_unmapped():
    """The peer leaving while the window is unmapped (GLUT draws nothing
    then): the loss is still reported and the program ends."""
    game = Game()
    try:
        s, c = game.server_board, game.client_board
        result = s.x.xdotool("windowunmap", "--sync", s.window)
        check(result.returncode == 0, "xdotool failed: %s" % result.stderr)
        game.quit_by_space(game.client, c, game.server)
        game.check_transcripts("Connection lost.\n", "")
    finally:
        game.close()


def scenario_switch_while_dragging():
    """A piece is held when W hands the window to the welcome window: the
    drag ends there as a drop outside the board, and nothing of it is left
    for a later click on the main window."""
    game = Game()
    try:
        s, c = game.server_board, game.client_board
        s0, c0 = game.server_start, game.client_start
        screen = s.x.screen()

        # Hold the e2 pawn over e4, a legal square: red under the copy there.
        ex, ey = s.centre(sq("e2"))
        tx, ty = s.centre(sq("e4"))
        result = s.x.xdotool("mousemove", ex, ey, "sleep", 0.05, "mousedown", 1, "sleep", 0.05,
                             "mousemove", ex, (ey + ty) // 2, "sleep", 0.05, "mousemove", tx, ty)
        check(result.returncode == 0, "xdotool failed: %s" % result.stderr)
        wait_for(s, lambda now: not looks_like(now[sq("e4")], s0[sq("e4")]),
                 liveness(3), "the pawn held over e4")
        drag_cursor = screen.cursor()

        # W with the button still down (the pointer stays where it is).
        check(s.x.xdotool("key", "W").returncode == 0, "xdotool key W failed")
        wait_for_window(s.x, "Welcome To Velmora", liveness(3))
        wait_for(s, lambda now: all(
            distance(now[square], [(0, 0, 76.5)] * 16) < 3 for square in ALL_SQUARES),
            liveness(3), "a dark blue welcome window with no piece over it")
        welcome_cursor = screen.cursor()
        check(welcome_cursor != drag_cursor, "the cursor kept its drag shape on the welcome window")
        screenshot(s.x, "switch-while-dragging-welcome")

        check(s.x.xdotool("mouseup", 1).returncode == 0, "xdotool mouseup failed")
        check(s.x.xdotool("sleep", 0.1, "key", "W").returncode == 0, "xdotool key W failed")
        wait_for_window(s.x, "Main Window", liveness(3))
        wait_for(s, unchanged(s0), liveness(3),
                 "the board back on the main window without red square, shadow or copy")
        screenshot(s.x, "switch-while-dragging-back")

        # A plain click on the legal empty square e4 moves nothing anywhere.
        result = s.x.xdotool("mousemove", tx, ty, "sleep", 0.05, "mousedown", 1, "sleep", 0.05,
                             "mouseup", 1)
        check(result.returncode == 0, "xdotool failed: %s" % result.stderr)
        game.settle()
        check(not squares_equal(s.shot(), s0), "the click changed the server's board")
        check(not squares_equal(c.shot(), c0), "the client received a move from the click")

        # The game goes on as usual: d2-d4, and nothing else, reaches the client.
        s.drag(sq("d2"), sq("d4"))
        drop = time.monotonic()
        for board, start in ((c, c0), (s, s0)):
            report_move(board, lambda now, start=start: moved(start, sq("d2"), sq("d4"))(now)
                        and squares_equal(now, start) == [sq("d2"), sq("d4")],
                        "d2-d4 after the switch", drop)
        check(screen.cursor() == welcome_cursor,
              "the cursor on the welcome window was not the one a drop leaves")

        game.quit_by_space(game.server, s, game.client)
        game.check_transcripts("", "Connection lost.\n")
    finally:
        game.close()


def scenario_no_images():
    """A server that finds no images says so once connected and ends."""
    with tempfile.TemporaryDirectory() as empty:
        game = Game(server_dir=empty, show=False)
        check(game.server.wait(liveness(10)) == 1, "the server did not end with status 1")
        check(game.server.stderr() == "Unable to load texture.\n",
              "server stderr %r" % game.server.stderr())
        check(game.client.wait(liveness(10)) == 1, "the client did not end with status 1")
        game.client.check_stderr()
        game.check_transcripts("", "Connection lost.\n")


def scenario_huge_image():
    """A server whose board image declares 26800 x 26800 pixels (a valid,
    2 MB file of black pixels) refuses it as it refuses any image it cannot
    load, and ends; the client sees the connection lost."""
    import shutil
    import struct
    import zlib

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data)))

    def blank_png(path, width, height):
        # RGB rows of zero bytes, each after its zero filter byte: one
        # compressed block of zeros, ended by a full flush so that it decodes
        # the same anywhere, stands for all of them.
        total = height * (1 + 3 * width)
        block = 1 << 16
        compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
        piece = compressor.compress(bytes(block)) + compressor.flush(zlib.Z_FULL_FLUSH)
        compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
        last = compressor.compress(bytes(total % block)) + compressor.flush()
        adler = (total % 65521) << 16 | 1  # of zero bytes only
        stream = b"\x78\xda" + piece * (total // block) + last + struct.pack(">I", adler)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", stream))
            f.write(chunk(b"IEND", b""))

    with tempfile.TemporaryDirectory() as root:
        os.mkdir(os.path.join(root, "images"))
        blank_png(os.path.join(root, "images", "board1.png"), 26800, 26800)
        shutil.copy(os.path.join(ARGS.root, "images", "chess1.png"),
                    os.path.join(root, "images", "chess1.png"))
        game = Game(server_dir=root, show=False)
        try:
            status = game.server.wait(liveness(30))
            check(status == 1, "the server ended with status %r, not 1" % status)
            check(game.server.stderr() == "Unable to load texture.\n",
                  "server stderr %r" % game.server.stderr())
            status = game.client.wait(liveness(10))
            check(status == 1, "the client ended with status %r, not 1" % status)
            game.client.check_stderr()
            game.check_transcripts("", "Connection lost.\n")
        finally:
            game.close()


def run_alone(binary, answers, seconds=None):
    """Runs one program without any display: it must end before it would
    open a window (freeglut would complain on stderr if it tried)."""
    program = Program(binary, None, answers, os.path.basename(binary))
    program.close_input()
    status = program.wait(seconds or liveness(10))
    program.check_stderr()
    return status, program.stdout(), program.stderr()


def scenario_refused():
    port = free_port()  # bound and closed again: nobody listens there
    status, out, err = run_alone(ARGS.client, "127.0.0.1\n%d\n" % port)
    name, address = identity()
    check(status == 1, "status %r" % status)
    check(out == ("Entrez le IP auquel se connecter:\n"
                  'Entrez le port auquel se connecter: Je suis "%s" a %s\n\n'
                  "Unable to connect :Connection refused\n" % (name, address)),
          "client transcript %r" % out)
    check(err == "", "stderr %r" % err)


def scenario_bad_port():
    cases = [
        (ARGS.server, "abc\n", "Entrez le port a ecouter: "),
        (ARGS.server, "", "Entrez le port a ecouter: "),
        (ARGS.server, "99999999999\n", "Entrez le port a ecouter: "),
        (ARGS.client, "127.0.0.1\nport\n",
         "Entrez le IP auquel se connecter:\nEntrez le port auquel se connecter: "),
        (ARGS.client, "127.0.0.1\n",
         "Entrez le IP auquel se connecter:\nEntrez le port auquel se connecter: "),
    ]
    # A port whose low 16 bits are 0 would let the server listen on a port
    # of the system's choice that nobody is told, and the client try port 0.
    for port in ("0", "65536", "-65536"):
        cases += [
            (ARGS.server, port + "\n", "Entrez le port a ecouter: "),
            (ARGS.client, "127.0.0.1\n%s\n" % port,
             "Entrez le IP auquel se connecter:\nEntrez le port auquel se connecter: "),
        ]
    for binary, answers, prompts in cases:
        status, out, err = run_alone(binary, answers)
        what = "%s with %r" % (os.path.basename(binary), answers)
        check(status == 1, "%s: status %r" % (what, status))
        check(out == prompts + "Invalid port number.\n", "%s: transcript %r" % (what, out))
        check(err == "", "%s: stderr %r" % (what, err))


def move_frame(source, target):
    """A move message as the peer sends it: type 1, length 2, then the two
    square codes (column in the low four bits, row in the high four)."""
    return struct.pack(">II", 1, 2) + bytes(
        (row << 4) | column for column, row in (source, target))


def play_against_fake_peer(program, connection, move):
    """program has connected to the fake peer over connection: its window
    opens on the board, shows the move the peer sends and ends with status 0
    on the space bar, having sent nothing."""
    board = Board(program.x, program.name)
    start = wait_stable(board)
    connection.sendall(move_frame(*move))
    report_move(board, moved(start, *move), "move from the fake peer", since="it was sent")
    board.key("space")
    check(program.wait(liveness(10)) == 0, "%s did not end with status 0" % program.name)
    connection.settimeout(liveness(10))
    check(connection.recv(16) == b"", "%s sent a message" % program.name)
    program.check_stderr()
    check(program.stderr() == "", "%s wrote on stderr: %r" % (program.name, program.stderr()))


def scenario_fake_client():
    """The server against a client that is a bare socket sending one black
    move."""
    x = Xvfb()
    port, server = start_server(
        lambda port: Program(ARGS.server, x, "%d\n" % port, "server"))
    with socket.create_connection(("127.0.0.1", port), timeout=liveness(10)) as connection:
        play_against_fake_peer(server, connection, (sq("e7"), sq("e5")))
    name, address = identity()
    check(server.stdout() == ('Entrez le port a ecouter: Je suis "%s" a %s\n\n'
                              "Connection recu de 127.0.0.1\n\n" % (name, address)),
          "server transcript %r" % server.stdout())


def scenario_fake_server():
    """The client against a server that is a bare socket sending one white
    move."""
    x = Xvfb()
    with socket.socket() as listener:
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        listener.settimeout(liveness(10))
        port = listener.getsockname()[1]
        client = Program(ARGS.client, x, "127.0.0.1\n%d\n" % port, "client")
        connection, _ = listener.accept()
    with connection:
        play_against_fake_peer(client, connection, (sq("e2"), sq("e4")))
    name, address = identity()
    check(client.stdout() == ("Entrez le IP auquel se connecter:\n"
                              'Entrez le port auquel se connecter: Je suis "%s" a %s\n\n'
                              "Connection a 127.0.0.1\n\n" % (name, address)),
          "client transcript %r" % client.stdout())


MOVE_LINE = re.compile(r"^[a-h][1-8][a-h][1-8][qrbn]?$")
# White's moves, taken in this order whenever one is legal: a quiet
# development that castles and cannot be mated in a few moves.
WHITE_PLAN = ["e2e4", "g1f3", "f1e2", "e1g1", "d2d3", "b1c3", "c1e3", "h2h3", "a2a3",
              "d1d2", "f1e1", "a1d1", "c2c3", "b2b3", "g2g3", "g1h1"]
KINDS = {"n": 1, "b": 2, "r": 3, "q": 4}


def replay(moves):
    """Our own rules' judgement of a game: (legal, legal moves after it)."""
    result = subprocess.run([ARGS.replay] + moves, capture_output=True, text=True)
    check(result.returncode in (0, 1), "replay failed: %r" % result.stderr)
    if result.returncode != 0:
        return False, result.stdout.strip()
    lines = dict(line.split(" ", 1) for line in result.stdout.splitlines() if " " in line)
    return True, lines.get("moves", "").split()


def move_frames(text):
    """The frames a peer sends for a move: an under-promotion is announced
    before the move and undone after it."""
    move = move_frame(sq(text[0:2]), sq(text[2:4]))
    if len(text) == 5 and text[4] != "q":
        return (struct.pack(">III", 2, 4, KINDS[text[4]]) + move
                + struct.pack(">III", 2, 4, KINDS["q"]))
    return move


def same_position(board, mirror):
    """The two windows show the same pieces on every square."""
    def predicate(now):
        theirs = mirror.shot()
        return all(looks_like(now[s], theirs[s]) for s in ALL_SQUARES)
    return predicate


def scenario_engine_game():
    """The player's server window against the engine peer with the real
    engine. After each white move dragged on the window, the engine's answer
    must show there by itself, and be legal by our own rules. A second
    window, a client fed the same moves by this script, shows what the
    position must look like."""
    check(ARGS.engine_peer and ARGS.replay, "engine_game needs --engine-peer and --replay")
    server_x, mirror_x = Xvfb(), Xvfb()
    port, server = start_server(lambda port: Program(ARGS.server, server_x, "%d\n" % port, "server"))
    peer = Program(ARGS.engine_peer, None, None, "engine peer",
                   args=["client", "127.0.0.1", str(port), "--movetime", "100"])
    with socket.socket() as listener:
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        listener.settimeout(liveness(20))
        mirror = Program(ARGS.client, mirror_x, "127.0.0.1\n%d\n" % listener.getsockname()[1],
                         "mirror client")
        feed, _ = listener.accept()
    try:
        board = Board(server_x, "server")
        reference = Board(mirror_x, "mirror")
        check(mirror_x.xdotool("mousemove", 0, 0).returncode == 0, "xdotool failed")
        wait_stable(board)
        wait_stable(reference)
        wait_for(board, same_position(board, reference), liveness(5), "the same initial position")

        moves = []
        for turn in range(8):
            legal, choices = replay(moves)
            check(legal and choices, "white has no move after %s" % " ".join(moves))
            plan = [m for m in WHITE_PLAN if m in choices]
            white = plan[0] if plan else next(m for m in choices if len(m) == 4 or m[4] == "q")
            board.drag(sq(white[0:2]), sq(white[2:4]))
            drop = time.monotonic()

            # The engine peer prints the move it received and its answer.
            deadline = time.monotonic() + liveness(30)
            while True:
                lines = [l for l in peer.stdout().splitlines() if MOVE_LINE.match(l)]
                if len(lines) >= len(moves) + 2 or time.monotonic() > deadline \
                        or peer.process.poll() is not None:
                    break
                time.sleep(0.02)
            check(len(lines) >= len(moves) + 2,
                  "no answer to %s after %s" % (white, " ".join(moves)))
            check(lines[len(moves)] == white, "the engine peer received %r, not %r"
                  % (lines[len(moves)], white))
            answer = lines[len(moves) + 1]
            legal, why = replay(moves + [white, answer])
            check(legal, "the engine's answer %s is not legal: %s" % (answer, why))
            moves += [white, answer]

            feed.sendall(move_frames(white) + move_frames(answer))
            wait_for(board, same_position(board, reference), liveness(10),
                     "the position after %s %s" % (white, answer))
            print("%d. %s %s: on the server screen %.0f ms after the drop"
                  % (turn + 1, white, answer, (time.monotonic() - drop) * 1000))
        screenshot(server_x, "engine-game-server")

        # The player leaves: the engine peer's normal end.
        board.key("space")
        check(server.wait(liveness(10)) == 0, "the server did not end with status 0")
        check(peer.wait(liveness(10)) == 0, "the engine peer did not end with status 0")
        out = peer.stdout()
        check(out.startswith("Engine: ") and out.endswith("The peer has left.\n"),
              "engine peer transcript %r" % out)
        check("\n" + "\n".join(moves) + "\n" in out, "the moves printed: %r" % out)
        for program in (server, peer):
            program.check_stderr()
            check(program.stderr() == "", "%s wrote on stderr: %r" % (program.name, program.stderr()))
    finally:
        feed.close()
        for program in (server, peer, mirror):
            program.kill()


SCENARIOS = {
    "game": scenario_game,
    "latency": scenario_latency,
    "switch_windows": scenario_switch_windows,
    "lost_on_welcome": scenario_lost_on_welcome,
    "lost_unmapped": scenario_lost_unmapped,
    "switch_while_dragging": scenario_switch_while_dragging,
    "refused": scenario_refused,
    "no_images": scenario_no_images,
    "huge_image": scenario_huge_image,
    "bad_port": scenario_bad_port,
    "fake_client": scenario_fake_client,
    "fake_server": scenario_fake_server,
    "engine_game": scenario_engine_game,
}


def report_failure(error):
    print("FAILED: %s" % error)
    for program in STARTED:
        print("--- %s: status %r\nstdout: %r\nstderr:\n%s"
              % (program.name, program.process.poll(), program.stdout(), program.stderr()))
    for x in XSERVERS:
        print("--- Xvfb %s: status %r\n%s" % (x.display, x.process.poll(), x.messages()))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", help="the server program (most scenarios)")
    parser.add_argument("--client", help="the client program (most scenarios)")
    parser.add_argument("--root", required=True)
    parser.add_argument("--engine-peer", help="the engine_peer program (engine_game)")
    parser.add_argument("--replay", help="the replay tool (engine_game)")
    parser.add_argument("--slow", type=float, default=1.0,
                        help="factor for liveness deadlines (sanitizer builds)")
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    ARGS = parser.parse_args()
    try:
        SCENARIOS[ARGS.scenario]()
    except AssertionError as error:
        report_failure(error)
        return 1
    finally:
        for program in STARTED:
            program.kill()
        for x in XSERVERS:
            x.stop()
    print("%s: passed" % ARGS.scenario)
    return 0


if __name__ == "__main__":
    sys.exit(main())
