"""What the end-to-end scenarios share: X servers, screens read back
square by square, the programs started and fed their answers, the mouse and
keyboard driven with xdotool, and the game protocol's frames. The scenarios
live in the *_scenarios.py modules; e2e.py runs one of them.
"""
import argparse
import ctypes
import ctypes.util
import fcntl
import os
import re
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from child_output import draining  # noqa: E402
from peer_wire import free_port, move_frame  # noqa: E402,F401 (move_frame: for the scenarios)

SCREEN = (1024, 768)
SECTION_OFFSET = 20     # the board section's corner in the window, pixels
SECTION_SIDE = 250      # half of the 500-pixel window
SQUARE = SECTION_SIDE / 8.0
FORBIDDEN_STDERR = ("freeglut", "ThreadSanitizer", "AddressSanitizer",
                    "LeakSanitizer", "runtime error")

# The command line of e2e.py, filled in place when it has parsed it, so
# that every module importing it sees the same object.
ARGS = argparse.Namespace(slow=1.0)
STARTED = []  # every program started, for the report of a failure
XSERVERS = []  # every X server started, stopped however the test ends


def fail(text):
    raise AssertionError(text)


def check(condition, text):
    if not condition:
        fail(text)


def liveness(seconds):
    return seconds * ARGS.slow


def loopback_listener(seconds, backlog=1):
    """A socket listening on a free port of 127.0.0.1 (its getsockname()[1]),
    for a scenario that stands in for a server; accepting gives up after
    seconds (times the liveness factor)."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(backlog)
    listener.settimeout(liveness(seconds))
    return listener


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
        """The mean (red, green, blue) over the rectangle: each line's bytes
        are summed channel by channel, a slice each, which a poll of many
        squares needs to be fast."""
        x0 -= self.origin[0]
        x1 -= self.origin[0]
        step = self.step
        # The byte offset of red, green and blue in a pixel.
        offsets = (2, 1, 0) if self.little else (step - 3, step - 2, step - 1)
        total = [0, 0, 0]
        for y in range(y0 - self.origin[1], y1 - self.origin[1]):
            line = self.data[y * self.bytes_per_line + step * x0:
                             y * self.bytes_per_line + step * x1]
            for channel, offset in enumerate(offsets):
                total[channel] += sum(line[offset::step])
        count = (x1 - x0) * (y1 - y0)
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


def xlib():
    """libX11 through ctypes, with the calls every user needs declared:
    opening a display and finding its root window."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    return x11


class Screen:
    """Reads the root window of one display with XGetImage (through libX11):
    a poll takes milliseconds, so the time a move takes to show is measured
    finely. The pointer's cursor, which a screenshot does not show, is read
    with the XFixes extension."""

    ZPIXMAP = 2

    def __init__(self, display):
        x11 = xlib()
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

    def __init__(self, binary, x, answers, name, cwd=None, args=(), env=None, own_group=False,
                 unread_output=False):
        """env: the environment (default: this one, with x's display or
        none). own_group: the program leads a process group of its own, so
        that what it starts can be found by its group. (Not a session of its
        own: a session is a scheduling group of its own as well, which the
        busy test command's group starved for seconds on two cores.)
        unread_output: its standard output is a pipe of one page (the
        smallest) that is not read until unread() is called."""
        check(binary, "no %s program given" % name)
        self.name = name
        STARTED.append(self)
        if env is None:
            env = x.env() if x else {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        self.unread = None
        stdout = subprocess.PIPE
        if unread_output:
            self.unread, stdout = os.pipe()
            fcntl.fcntl(stdout, fcntl.F_SETPIPE_SZ, 4096)
        self.process = subprocess.Popen(
            [binary] + list(args), cwd=cwd or ARGS.root, env=env, stdin=subprocess.PIPE,
            stdout=stdout, stderr=subprocess.PIPE, process_group=0 if own_group else None)
        self.out = bytearray()
        self.err = bytearray()
        self.readers = [draining(self.process.stderr, self.err)]
        if unread_output:
            os.close(stdout)
        else:
            self.readers.append(draining(self.process.stdout, self.out))
        for reader in self.readers:
            reader.start()
        if answers:
            self.process.stdin.write(answers.encode())
            self.process.stdin.flush()
        self.x = x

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

    def unread_output(self):
        """What the unread pipe holds (taken once the program has ended)."""
        os.set_blocking(self.unread, False)
        data = b""
        try:
            while True:
                chunk = os.read(self.unread, 65536)
                if not chunk:
                    break
                data += chunk
        except BlockingIOError:
            pass
        return data.decode(errors="replace")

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


def tcp_sockets():
    """(local port, remote port, state, queues) of every socket in the
    system's TCP tables (from /proc): the state in hex ("01" established,
    "0A" listening), the queues as "tx:rx" in hex."""
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        try:
            with open(table) as f:
                lines = f.readlines()[1:]
        except OSError:
            continue
        for line in lines:
            fields = line.split()
            yield (int(fields[1].split(":")[1], 16), int(fields[2].split(":")[1], 16),
                   fields[3], fields[4])


def connection_sockets(port):
    """(tx_queue, rx_queue) of each established TCP socket at either end of
    a connection to port: bytes sent and not yet acknowledged, bytes
    received and not yet read."""
    return [tuple(int(q, 16) for q in queues.split(":"))
            for local, remote, state, queues in tcp_sockets()
            if state == "01" and port in (local, remote)]


def wait_all_read(port, what):
    """Waits until both ends of the connection to port have read every byte
    sent to them (their receiving threads took it)."""
    deadline = time.monotonic() + liveness(5)
    while time.monotonic() < deadline:
        queues = connection_sockets(port)
        if queues and all(q == (0, 0) for q in queues):
            return
        time.sleep(0.005)
    fail("%s: still unread on the connection to port %d: %r"
         % (what, port, connection_sockets(port)))


def listening(port):
    """True when some socket listens on the TCP port (from /proc)."""
    return any(state == "0A" and local == port for local, _, state, _ in tcp_sockets())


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


def run_alone(binary, answers, seconds=None):
    """Runs one program without any display: it must end before it would
    open a window (freeglut would complain on stderr if it tried)."""
    program = Program(binary, None, answers, os.path.basename(binary))
    program.close_input()
    status = program.wait(seconds or liveness(10))
    program.check_stderr()
    return status, program.stdout(), program.stderr()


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


def report_failure(error):
    print("FAILED: %s" % error)
    for program in STARTED:
        print("--- %s: status %r\nstdout: %r\nstderr:\n%s"
              % (program.name, program.process.poll(), program.stdout(), program.stderr()))
    for x in XSERVERS:
        print("--- Xvfb %s: status %r\n%s" % (x.display, x.process.poll(), x.messages()))
