"""Spectators: the watch program's arguments and statuses, a watcher fed by
a fake spectator feed beside a client fed the same bytes, and whole games
between the real server and client through a referee, watched from its
spectator port.
"""
import re
import socket
import threading
import time

from board_screen import (ALL_SQUARES, Board, looks_like, sq, squares_equal, unchanged, wait_for,
                          wait_stable)
from checks import ARGS, check, fail, liveness
from games import move_frame
from peer_wire import frame, free_port, promotion_frame
from programs import Program, identity, listening, loopback_listener, start_server, tcp_sockets
from xserver import Xvfb, screenshot, wait_for_window


WATCHER_ROLE = "SPECTATEUR"
# The role text in window pixels: its left end and baseline (100 pixels
# right of and above the bottom-left corner of the 500-pixel window), and
# the cells of its 9 x 15 bitmap font.
ROLE_LEFT, ROLE_BASELINE = 100, 400
GLYPH_WIDTH = 9


def start_watcher(x, port, name="watcher"):
    check(ARGS.watch, "no watch program given")
    return Program(ARGS.watch, x, None, name, args=["127.0.0.1", str(port)])


def watcher_transcript(tail):
    name, address = identity()
    return 'Je suis "%s" a %s\n\nConnection a 127.0.0.1\n\n%s' % (name, address, tail)


def role_cells(board, shot, count):
    """The yellow pixels of the role text, one set per glyph cell."""
    cells = []
    for k in range(count):
        pixels = set()
        for dy in range(-13, 5):
            for dx in range(GLYPH_WIDTH):
                r, g, b = shot.pixel(board.left + ROLE_LEFT + GLYPH_WIDTH * k + dx,
                                     board.top + ROLE_BASELINE + dy)
                if r > 160 and g > 160 and b < 100:
                    pixels.add((dx, dy))
        cells.append(frozenset(pixels))
    return cells


def shows_role(board, shot, text):
    """The role text has as many glyphs as text, and two glyphs are drawn
    alike exactly where text repeats a letter (SPECTATEUR: E, T twice):
    CLIENT and SERVEUR fail on the count alone."""
    cells = role_cells(board, shot, len(text) + 2)
    if not all(cells[:len(text)]) or any(cells[len(text):]):
        return False
    return all((cells[i] == cells[j]) == (text[i] == text[j])
               for i in range(len(text)) for j in range(i + 1, len(text)))


def differing(boards):
    """Screenshots of every board and the squares on which any of them
    differs from the first (empty when they all agree)."""
    shots = [board.shot() for board in boards]
    return shots, sorted({s for shot in shots[1:] for s in ALL_SQUARES
                          if not looks_like(shot[s], shots[0][s])})


def wait_agree(boards, changed, what, seconds=None):
    """Waits until every board shows the same position and it differs from
    before on the squares of changed (a dict square -> signature of the
    first board before the move); returns the shots."""
    deadline = time.monotonic() + (seconds or liveness(5))
    while True:
        shots, apart = differing(boards)
        moved_all = all(not looks_like(shots[0][s], old) for s, old in changed.items())
        if not apart and moved_all:
            return shots
        if time.monotonic() > deadline:
            fail("%s: the screens differ on %s%s" % (
                what, ", ".join("%c%d" % (ord("a") + c, r + 1) for c, r in apart) or "nothing",
                "" if moved_all else " and the move does not show"))
        time.sleep(0.02)


def nothing_received(connection, who):
    connection.setblocking(False)
    try:
        data = connection.recv(64)
    except BlockingIOError:
        data = None
    finally:
        connection.setblocking(True)
    check(data is None, "%s sent %r" % (who, data))


def try_to_move(board, legal, forced):
    """What a player would do to move or change the board: drags of the
    legal moves (both sides' pieces, in coordinate notation), drags of the
    forced ones with Ctrl held (which carries out any move), and keys."""
    for move in legal:
        board.drag(sq(move[0:2]), sq(move[2:4]))
    for move in forced:
        board.drag(sq(move[0:2]), sq(move[2:4]), modifiers=("ctrl",))
    for key in ("a", "w", "Return", "BackSpace", "ctrl+z"):
        board.key(key)


def shows_after_input(board, expected, what):
    """Takes the window to the welcome window and back (W twice), then waits
    for its board to show expected, failing if it does not: X delivers
    events in order, so the board drawn after the return shows whatever the
    input before did."""
    board.key("W")
    wait_for_window(board.x, "Welcome To Velmora", liveness(3))
    wait_for(board, lambda now: squares_equal(now, expected), liveness(3),
             "the welcome window in place of the board (%s)" % what)
    board.key("W")
    wait_for_window(board.x, "Main Window", liveness(3))
    wait_for(board, unchanged(expected), liveness(3), what)


def scenario_watch_arguments():
    """The watch program's command line: a fault gives one line and status
    2, a failed connection its text and status 1, --help and --version
    (wherever they stand) status 0. None of them opens a window (no display
    is given)."""
    check(ARGS.watch, "no watch program given")
    usage = re.escape("usage: watch HOST PORT\n")
    help_pointer = re.escape(" (try 'watch --help')") + r"\n"
    port = free_port()  # bound and closed again: nobody listens there
    name, address = identity()
    identity_line = re.escape('Je suis "%s" a %s\n\n' % (name, address))
    cases = [
        # arguments, status, standard output and standard error (regular
        # expressions, matched whole)
        ([], 2, "", r"watch: say HOST and PORT" + help_pointer),
        (["127.0.0.1"], 2, "", r"watch: say HOST and PORT" + help_pointer),
        (["127.0.0.1", "4000", "extra"], 2, "", r"watch: unexpected argument 'extra'" + help_pointer),
        (["--watch", "127.0.0.1", "4000"], 2, "", r"watch: unknown option '--watch'" + help_pointer),
        (["-display", ":0"], 2, "", r"watch: unknown option '-display'" + help_pointer),
        (["", "4000"], 2, "", r"watch: HOST is empty" + help_pointer),
    ]
    # The port is a number from 1 to 65535, given whole, as every program's
    # command line takes one.
    for bad in ("abc", "0", "65536", "-1", "+4000", "4000x", " 4000", "4000 ", "", "99999999999",
                "9" * 5000, str(port + 65536)):
        cases.append((["127.0.0.1", bad], 2, "",
                      r"watch: PORT must be a port number from 1 to 65535, not '%s'" % re.escape(bad)
                      + help_pointer))
    for args in (["--help"], ["-h"], ["127.0.0.1", "--help"], ["--bogus", "-h"]):
        cases.append((args, 0, usage + r"(.*\n)*.*--version.*\n(.*\n)*", ""))
    cases += [
        (["--version"], 0, r"watch \(Velmora chess\) \d+\.\d+\.\d+\n", ""),
        (["127.0.0.1", "0", "--version"], 0, r"watch \(Velmora chess\) \d+\.\d+\.\d+\n", ""),
        (["::1", "4000"], 1, identity_line + re.escape("IPv6 addresses are not supported: ::1\n"),
         ""),
        (["no-such-host.invalid", "4000"], 1,
         identity_line + re.escape("Unable to resolve no-such-host.invalid.\n"), ""),
        (["127.0.0.1", str(port)], 1,
         identity_line + re.escape("Unable to connect :Connection refused\n"), ""),
        # However many zeros lead it, a number is its digits.
        (["127.0.0.1", "0" * 5000 + str(port)], 1,
         identity_line + re.escape("Unable to connect :Connection refused\n"), ""),
    ]
    for args, status, out, err in cases:
        what = "watch %r" % [a if len(a) < 40 else a[:20] + "..." for a in args]
        program = Program(ARGS.watch, None, None, what, args=args)
        program.close_input()
        got = program.wait(liveness(10))
        program.check_stderr()
        check(got == status, "%s: status %r, not %r" % (what, got, status))
        check(re.fullmatch(out, program.stdout()), "%s: stdout %r" % (what, program.stdout()))
        check(re.fullmatch(err, program.stderr()), "%s: stderr %r" % (what, program.stderr()))


def scenario_watch_fake_feed():
    """A watcher and a client (the mirror: a player's window) connected to
    two fake feeds that send the same bytes: moves of both sides, several
    at once, a message of an unknown type, promotions with and without a
    kind message. After each batch both screens agree. Then the watcher's
    drags, a held press and keys change nothing and send nothing, W shows
    the welcome window and back, a move still arrives; the feed closing
    ends it with "Connection lost." and status 1, and the space bar ends a
    second watcher with status 0."""
    watch_x, mirror_x = Xvfb(), Xvfb()
    with loopback_listener(20, backlog=2) as listener:
        port = listener.getsockname()[1]
        watcher = start_watcher(watch_x, port)
        feed, _ = listener.accept()
        mirror = Program(ARGS.client, mirror_x, "127.0.0.1\n%d\n" % port, "mirror client")
        mirror_feed, _ = listener.accept()
    try:
        board = Board(watch_x, "watcher")
        reference = Board(mirror_x, "mirror")
        start = wait_stable(board)
        wait_stable(reference)
        check(shows_role(board, screenshot(watch_x), WATCHER_ROLE),
              "the watcher does not show the role text %s" % WATCHER_ROLE)
        check(not shows_role(reference, screenshot(mirror_x), WATCHER_ROLE),
              "the role text check takes CLIENT for %s" % WATCHER_ROLE)
        # The mirror's pointer stays off its board.
        check(mirror_x.xdotool("mousemove", 0, 0).returncode == 0, "xdotool failed")
        boards = [board, reference]
        wait_agree(boards, {}, "the initial position")

        def feed_both(data):
            feed.sendall(data)
            mirror_feed.sendall(data)

        batches = [
            ("e2e4", move_frame(sq("e2"), sq("e4")), ["e2", "e4"]),
            ("e7e5", move_frame(sq("e7"), sq("e5")), ["e7", "e5"]),
            ("a message of type 3, then f1d3 and d7d5 in one write",
             frame(3, b"12345") + move_frame(sq("f1"), sq("d3"))
             + move_frame(sq("d7"), sq("d5")), ["f1", "d3", "d7", "d5"]),
            # Unchecked moves: a pawn straight to the last row becomes a
            # knight after the kind message, then a queen again.
            ("a2a8 to a knight, h7h1 to a queen",
             promotion_frame(1) + move_frame(sq("a2"), sq("a8")) + promotion_frame(4)
             + move_frame(sq("h7"), sq("h1")), ["a2", "a8", "h7", "h1"]),
        ]
        for what, data, squares in batches:
            before = board.shot()
            feed_both(data)
            wait_agree(boards, {sq(s): before[sq(s)] for s in squares}, what)
            print("%s: the watcher and the mirror agree" % what)
        screenshot(watch_x, "watch-fake-feed")

        # White to move: the watcher moves no piece of either side.
        before = board.shot()
        cursor = watch_x.screen().cursor()
        try_to_move(board, ["c2c4", "g8f6"], ["b1b5", "b8b4"])
        dx, dy = board.centre(sq("c2"))
        tx, ty = board.centre(sq("c4"))
        result = watch_x.xdotool("mousemove", dx, dy, "sleep", 0.05, "mousedown", 1,
                                 "sleep", 0.05, "mousemove", dx, (dy + ty) // 2, "sleep", 0.05,
                                 "mousemove", tx, ty, "sleep", 0.2)
        check(result.returncode == 0, "xdotool failed: %s" % result.stderr)
        check(not squares_equal(board.shot(), before),
              "a press held over c4 drew a piece or a target square")
        check(watch_x.screen().cursor() == cursor, "the cursor changed during a held press")
        check(watch_x.xdotool("mouseup", 1).returncode == 0, "xdotool mouseup failed")
        shows_after_input(board, before, "the watcher's board after its input")
        wait_agree(boards, {}, "the position after the watcher's input")
        nothing_received(feed, "the watcher")

        # Still receiving: white's move shows as on the mirror.
        feed_both(move_frame(sq("g2"), sq("g4")))
        after = wait_agree(boards, {sq("g2"): before[sq("g2")], sq("g4"): before[sq("g4")]},
                           "g2g4 after the watcher's input")[0]
        # Black to move now.
        try_to_move(board, ["g8f6", "c7c5", "c2c4"], ["e8e3"])
        shows_after_input(board, after, "the watcher's board after its input, black to move")
        nothing_received(feed, "the watcher")

        feed.close()
        check(watcher.wait(liveness(10)) == 1, "the watcher did not end with status 1")
        check(watcher.stdout() == watcher_transcript("Connection lost.\n"),
              "watcher transcript %r" % watcher.stdout())
        check(watcher.stderr() == "", "the watcher wrote on stderr: %r" % watcher.stderr())

        # The space bar: status 0, and the feed sees the end and no byte.
        with loopback_listener(20) as listener:
            second = start_watcher(watch_x, listener.getsockname()[1], "second watcher")
            feed, _ = listener.accept()
        second_board = Board(watch_x, "second watcher")
        wait_stable(second_board)
        second_board.key("space")
        check(second.wait(liveness(10)) == 0, "the second watcher did not end with status 0")
        feed.settimeout(liveness(10))
        check(feed.recv(16) == b"", "the second watcher sent a message")
        check(second.stdout() == watcher_transcript(""),
              "second watcher transcript %r" % second.stdout())
        check(second.stderr() == "", "the second watcher wrote on stderr: %r" % second.stderr())
    finally:
        feed.close()
        mirror_feed.close()
        for program in (watcher, mirror):
            program.kill()


# A game of 32 plies (a closed opening with castling), in coordinate
# notation: white's from the server's window, black's from the client's.
GAME = ["e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5a4", "g8f6", "e1g1", "f8e7",
        "f1e1", "b7b5", "a4b3", "d7d6", "c2c3", "e8g8", "h2h3", "c6b8", "d2d4", "b8d7",
        "b1d2", "c8b7", "b3c2", "f8e8", "d2f1", "e7f8", "f1g3", "g7g6", "a2a4", "c7c5",
        "d4d5", "c5c4"]


# After these plies, the watchers try these moves: legal ones of the side
# to move and of the other, and forced ones (with Ctrl) of both.
WATCHERS_TRY = {
    12: (["d2d4", "c8b7"], ["b1b5", "e8e2"]),  # white to move
    13: (["d7d6", "d2d4"], ["e8e3", "b1b5"]),  # black to move
}


def game_frames(moves):
    return b"".join(move_frame(sq(m[0:2]), sq(m[2:4])) for m in moves)


class Spectator:
    """A bare connection to the spectator port. One that reads takes
    everything in a thread of its own until the end, then closes; one that
    does not read has a small receive buffer, so what the referee keeps for
    it grows."""

    sources = 0  # each comes from a loopback address of its own

    def __init__(self, port, reads=True):
        self.data = bytearray()
        self.ended = threading.Event()
        self.sock = socket.socket()
        if not reads:
            self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        Spectator.sources += 1
        self.sock.bind(("127.0.%d.%d" % divmod(Spectator.sources, 250), 0))
        self.sock.connect(("127.0.0.1", port))
        if reads:
            threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:
            try:
                chunk = self.sock.recv(65536)
            except OSError:
                chunk = b""
            if not chunk:
                self.sock.close()
                self.ended.set()
                return
            self.data.extend(chunk)

    def wait_end(self, seconds, what):
        check(self.ended.wait(seconds), "%s: not closed within %.0f s" % (what, seconds))


def start_referee(server_port):
    """A referee between the server on server_port and a client still to
    come, with a spectator port; returns (client port, spectator port,
    program)."""
    check(ARGS.referee, "no referee program given")
    for _ in range(3):
        listen, watch = free_port(), free_port()
        referee = Program(ARGS.referee, None, None, "referee",
                          args=[str(listen), "127.0.0.1", str(server_port),
                                "--watch", str(watch), "--max-spectators", "16"])
        deadline = time.monotonic() + liveness(10)
        while not (listening(listen) and listening(watch)) \
                and referee.process.poll() is None and time.monotonic() < deadline:
            time.sleep(0.02)
        if listening(listen) and listening(watch):
            return listen, watch, referee
        referee.kill()
    fail("the referee never listened: %r %r" % (referee.stdout(), referee.stderr()))


def wait_line(program, pattern, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if re.search(pattern, program.stdout(), re.M):
            return
        time.sleep(0.02)
    fail("%s: no line %r from the %s: %r" % (what, pattern, program.name, program.stdout()))


def scenario_watch_game():
    """A game of 32 plies between the real server and client through a
    referee, watched by two watch windows (one from the start, one joining
    after ply 10) and by bare connections. After every ply the four screens
    agree square by square; the watchers' drags and keys change nothing;
    killing a watcher changes nothing for the game; with 16 spectators the
    17th is closed at once; every spectator receives the game's frames from
    the start, and is closed after the last one when a player leaves."""
    server_x, client_x, first_x, second_x = Xvfb(), Xvfb(), Xvfb(), Xvfb()
    port, server = start_server(lambda p: Program(ARGS.server, server_x, "%d\n" % p, "server"))
    listen, watch_port, referee = start_referee(port)
    first = start_watcher(first_x, watch_port, "first watcher")
    client = Program(ARGS.client, client_x, "127.0.0.1\n%d\n" % listen, "client")
    server_board = Board(server_x, "server")
    client_board = Board(client_x, "client")
    first_board = Board(first_x, "first watcher")
    for board in (server_board, client_board, first_board):
        wait_stable(board)
    boards = [server_board, client_board, first_board]
    wait_agree(boards, {}, "the initial position")
    bare = [Spectator(watch_port)]
    second = None

    for ply, move in enumerate(GAME, 1):
        mover = server_board if ply % 2 == 1 else client_board
        before = server_board.shot()
        mover.drag(sq(move[0:2]), sq(move[2:4]))
        drop = time.monotonic()
        after = wait_agree(boards, {sq(move[0:2]): before[sq(move[0:2])],
                                    sq(move[2:4]): before[sq(move[2:4])]},
                           "ply %d, %s" % (ply, move))[0]
        print("ply %d, %s: on all %d screens %.0f ms after the drop"
              % (ply, move, len(boards), (time.monotonic() - drop) * 1000))

        if ply == 10:
            # A late watcher sees the position at once.
            second = start_watcher(second_x, watch_port, "second watcher")
            second_board = Board(second_x, "second watcher")
            wait_stable(second_board)
            boards.append(second_board)
            wait_agree(boards, {}, "the second watcher after joining")
            late = Spectator(watch_port)
            bare.append(late)
        elif ply in WATCHERS_TRY:
            # Neither watcher moves a piece, whichever side is to move.
            legal, forced = WATCHERS_TRY[ply]
            for board in (first_board, second_board):
                try_to_move(board, legal, forced)
                shows_after_input(board, after, "the %s after its input" % board.name)
            shots, apart = differing(boards)
            check(not apart, "the watchers' input: the screens differ on %s" % apart)
            check(not squares_equal(shots[0], after), "the watchers' input changed the boards")
        elif ply == 16:
            # 16 spectators: the two watchers and 14 bare ones; the 17th is
            # closed at once, having received nothing.
            while len(bare) < 14:
                bare.append(Spectator(watch_port))
            wait_line(referee, r"^Spectator 16 .*is watching\.$", liveness(5), "16 spectators")
            extra = Spectator(watch_port)
            extra.wait_end(liveness(5), "the 17th spectator")
            check(extra.data == b"", "the 17th spectator received %r" % bytes(extra.data))
            wait_line(referee, r"^A spectator from 127\.0\.\d+\.\d+ was refused: 16 are watching "
                      r"already\.$", liveness(5), "the 17th spectator")
        elif ply == 20:
            # A watcher killed: the game goes on as before.
            first.kill()
            boards.remove(first_board)
            wait_line(referee, r"^Spectator 1 has left\.$", liveness(5), "the first watcher killed")
            # Its place is free again.
            bare.append(Spectator(watch_port))
            wait_line(referee, r"^Spectator 17 .*is watching\.$", liveness(5),
                      "a spectator after the kill")
    screenshot(second_x, "watch-game-second-watcher")

    for spectator in bare:
        deadline = time.monotonic() + liveness(5)
        while len(spectator.data) < len(game_frames(GAME)) and time.monotonic() < deadline:
            time.sleep(0.02)
        check(bytes(spectator.data) == game_frames(GAME),
              "a spectator received %d bytes, not the game's %d"
              % (len(spectator.data), len(game_frames(GAME))))

    # Black leaves: everyone is closed after the last frame.
    client_board.key("space")
    check(client.wait(liveness(10)) == 0, "the client did not end with status 0")
    check(server.wait(liveness(10)) == 1, "the server did not end with status 1")
    check(referee.wait(liveness(10)) == 0, "the referee did not end with status 0")
    check(second.wait(liveness(10)) == 1, "the second watcher did not end with status 1")
    check(second.stdout() == watcher_transcript("Connection lost.\n"),
          "second watcher transcript %r" % second.stdout())
    for spectator in bare:
        spectator.wait_end(liveness(5), "a bare spectator at the end")
    check(re.search(r"^black has left\.$", referee.stdout(), re.M),
          "referee transcript %r" % referee.stdout())
    for program in (server, client, referee, second):
        program.check_stderr()
        check(program.stderr() == "", "%s wrote on stderr: %r" % (program.name, program.stderr()))


def read_exactly(sock, count, seconds, what):
    sock.settimeout(seconds)
    data = b""
    try:
        while len(data) < count:
            chunk = sock.recv(count - len(data))
            if not chunk:
                break
            data += chunk
    except socket.timeout:
        pass
    check(len(data) == count, "%s: %d bytes of %d" % (what, len(data), count))
    return data


def wait_watcher_drained(watch_port, stalled_port):
    """Waits until nothing waits on the spectator connections to watch_port
    other than the stalled one's: the watchers have read all they were sent."""
    def pending():
        return [queues for local, remote, state, queues in tcp_sockets()
                if state == "01" and watch_port in (local, remote)
                and stalled_port not in (local, remote)
                and any(int(q, 16) for q in queues.split(":"))]
    deadline = time.monotonic() + liveness(20)
    while pending():
        check(time.monotonic() < deadline, "a reading watcher fell behind: %r" % pending())
        time.sleep(0.002)


def scenario_watch_stalled():
    """A spectator that never reads is cut off, and the players' frames and
    a reading watcher keep flowing. The real server plays white through a
    referee against a bare black player, which floods knight moves there and
    back (10 bytes each, each one a frame the spectators receive: far more
    than the referee keeps for a spectator that does not read) until the
    referee says the stalled spectator is cut off. Then black's move shows
    on the server's screen and the watcher's, and white's reaches black."""
    server_x, watch_x = Xvfb(), Xvfb()
    port, server = start_server(lambda p: Program(ARGS.server, server_x, "%d\n" % p, "server"))
    listen, watch_port, referee = start_referee(port)
    watcher = start_watcher(watch_x, watch_port)
    wait_line(referee, r"^Spectator 1 .*is watching\.$", liveness(10), "the watcher")
    stalled = Spectator(watch_port, reads=False)
    wait_line(referee, r"^Spectator 2 .*is watching\.$", liveness(10), "the stalled spectator")
    black = socket.create_connection(("127.0.0.1", listen), timeout=liveness(10))
    try:
        server_board = Board(server_x, "server")
        watcher_board = Board(watch_x, "watcher")
        for board in (server_board, watcher_board):
            wait_stable(board)
        boards = [server_board, watcher_board]
        before = wait_agree(boards, {}, "the initial position")[0]
        server_board.drag(sq("e2"), sq("e4"))
        check(read_exactly(black, 10, liveness(5), "e2e4 at black") == game_frames(["e2e4"]),
              "black did not receive e2e4")
        wait_agree(boards, {sq("e2"): before[sq("e2")]}, "e2e4")

        # The flood, until the stalled spectator is cut off (256 KiB behind
        # the game). Moves, as a run of promotion messages would be kept as
        # its last one only; the knight ends each pair where it started.
        # Each chunk goes once the reading watcher has taken the one before,
        # so that only the stalled spectator falls behind, however slowly the
        # watcher draws (a sanitizer build on two cores).
        cut = r"^Spectator 2 is cut off"
        chunk = game_frames(["b8c6", "c6b8"]) * 500
        stalled_port = stalled.sock.getsockname()[1]
        flooded = 0
        start = time.monotonic()
        while not re.search(cut, referee.stdout(), re.M) and flooded < 80000:
            black.sendall(chunk)
            flooded += 1000
            wait_watcher_drained(watch_port, stalled_port)
        wait_line(referee, cut, liveness(10), "the stalled spectator")
        print("the stalled spectator was cut off after %d moves (%d KiB), %.0f ms"
              % (flooded, flooded * 10 // 1024, (time.monotonic() - start) * 1000))
        check(not re.search(r"^Spectator 1 (is cut off|has left)", referee.stdout(), re.M),
              "the reading watcher was closed: %r" % referee.stdout())

        # The game goes on, both ways, on every screen.
        before = server_board.shot()
        black.sendall(game_frames(["e7e5"]))
        sent = time.monotonic()
        wait_agree(boards, {sq("e7"): before[sq("e7")], sq("e5"): before[sq("e5")]},
                   "e7e5 after the flood", liveness(20))
        print("e7e5 after the flood: on both screens %.0f ms after it was sent"
              % ((time.monotonic() - sent) * 1000))
        server_board.drag(sq("d2"), sq("d4"))
        check(read_exactly(black, 10, liveness(5), "d2d4 at black") == game_frames(["d2d4"]),
              "black did not receive d2d4")

        # What the stalled spectator got is where the game's messages begin,
        # without the moves after the cut, and then its connection ends.
        stalled.sock.settimeout(liveness(10))
        got = bytearray()
        while True:
            data = stalled.sock.recv(65536)
            if not data:
                break
            got.extend(data)
        history = (game_frames(["e2e4"]) + game_frames(["b8c6", "c6b8"]) * (flooded // 2)
                   + game_frames(["e7e5", "d2d4"]))
        check(0 < len(got) < len(history) and history.startswith(bytes(got)),
              "the stalled spectator received %d bytes, not a beginning of the game's %d"
              % (len(got), len(history)))

        black.close()
        check(server.wait(liveness(10)) == 1, "the server did not end with status 1")
        check(watcher.wait(liveness(10)) == 1, "the watcher did not end with status 1")
        check(referee.wait(liveness(10)) == 0, "the referee did not end with status 0")
        check(watcher.stdout() == watcher_transcript("Connection lost.\n"),
              "watcher transcript %r" % watcher.stdout())
        for program in (server, watcher, referee):
            program.check_stderr()
    finally:
        black.close()
        stalled.sock.close()
