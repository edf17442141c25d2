"""Games through the referee: the real server and client, each on its own
Xvfb, with the referee between them; what it prints, the record it keeps,
a flood, a side killed, and its spectator port.
"""
import os
import re
import socket
import subprocess
import tempfile
import threading
import time

from board_screen import Board, looks_like, sq, wait_for, wait_stable
from checks import ARGS, check, fail, liveness
from games import Programs, move_frame
from peer_scenarios import same_position
from peer_wire import frame, free_port
from programs import Program, listening, start_server
from xserver import Xvfb


MAX_GROWTH_KIB = 16 * 1024  # the referee's memory stays within this of its start


class RefereeGame(Programs):
    """A server, a referee connected to it, and a client (a window, or a bare
    socket when client_window is False) that joins through the referee; a
    with block's end, however it comes, ends them."""

    def __init__(self, referee_args=(), client_window=True):
        self.xs = []
        self.server_x = self._xvfb()
        self.server_port, self.server = start_server(
            lambda port: Program(ARGS.server, self.server_x, "%d\n" % port, "server"))
        self.port = free_port()
        self.watch_port = None
        args = [str(self.port), "127.0.0.1", str(self.server_port)] + list(referee_args)
        if "--watch" in args:
            self.watch_port = int(args[args.index("--watch") + 1])
        self.referee = Program(ARGS.referee, None, None, "referee", args=args)
        deadline = time.monotonic() + liveness(10)
        while not listening(self.port) and time.monotonic() < deadline:
            time.sleep(0.02)
        check(listening(self.port), "the referee never listened: %r" % self.referee.stderr())
        self.server_board = Board(self.server_x, "server")
        self.server_start = wait_stable(self.server_board)
        self.client = None
        self.connection = None
        if client_window:
            self.client_x = self._xvfb()
            self.client = Program(ARGS.client, self.client_x, "127.0.0.1\n%d\n" % self.port,
                                  "client")
            self.client_board = Board(self.client_x, "client")
            self.client_start = wait_stable(self.client_board)
        else:
            self.connection = socket.create_connection(("127.0.0.1", self.port),
                                                       timeout=liveness(10))
        wait_line(self.referee, "Black has joined from 127.0.0.1.")

    def _xvfb(self):
        x = Xvfb()
        self.xs.append(x)
        return x

    def close(self):
        for program in (self.server, self.client, self.referee):
            if program:
                program.kill()
        if self.connection:
            self.connection.close()
        for x in self.xs:
            x.stop()


def referee_lines(referee):
    return referee.stdout().splitlines()


def wait_line(referee, line, seconds=None, count=1):
    """Waits until the referee has printed line (count times)."""
    deadline = time.monotonic() + (seconds or liveness(10))
    while time.monotonic() < deadline:
        if referee_lines(referee).count(line) >= count:
            return
        time.sleep(0.02)
    fail("the referee did not print %r; it printed %r" % (line, referee_lines(referee)))


def move_lines(referee):
    """The scoresheet's lines: the moves and the endings."""
    return [line for line in referee_lines(referee)
            if re.match(r"^\d+\.", line) or line.startswith(("Checkmate", "Stalemate", "Draw"))]


def peak_and_now_kib(pid):
    values = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(("VmHWM:", "VmRSS:")):
                values[line.split(":")[0]] = int(line.split()[1])
    return values["VmHWM"], values["VmRSS"]


# A game of 41 plies with both castlings, an en passant capture, a
# promotion, a move forced with Ctrl (the white queen jumps its own pawn)
# and a mate on the back rank; each ply with the line the referee prints.
MATE_GAME = [
    ("e2e4", "1. e4"), ("d7d5", "1... d5"), ("e4e5", "2. e5"), ("f7f5", "2... f5"),
    ("e5f6", "3. exf6"), ("b8c6", "3... Nc6"), ("f6g7", "4. fxg7"), ("d8d6", "4... Qd6"),
    ("g7h8", "5. gxh8=Q"), ("c8e6", "5... Be6"), ("g1f3", "6. Nf3"), ("e8c8", "6... O-O-O"),
    ("f1e2", "7. Be2"), ("g8f6", "7... Nf6"), ("e1g1", "8. O-O"), ("c8b8", "8... Kb8"),
    ("d2d3", "9. d3"), ("h7h6", "9... h6"), ("b1c3", "10. Nc3"), ("a7a6", "10... a6"),
    ("c1e3", "11. Be3"), ("f6d7", "11... Nd7"),
    ("!d1b3", "12. d1b3 (forced: not a legal move)"), ("d6b4", "12... Qb4"),
    ("a2a3", "13. a3"), ("b4a5", "13... Qa5"), ("b3b6", "14. Qb6"), ("c6e5", "14... Nce5"),
    ("f3e5", "15. Nxe5"), ("d7e5", "15... Nxe5"), ("h8f8", "16. Qxf8"), ("d8f8", "16... Rxf8"),
    ("e3c5", "17. Bc5"), ("e5c6", "17... Nc6"), ("c3d5", "18. Nxd5"), ("f8f2", "18... Rxf2"),
    ("f1f2", "19. Rxf2"), ("e6d5", "19... Bxd5"), ("g1h1", "20. Kh1"), ("c6b4", "20... Nb4"),
    ("f2f8", "21. Rf8#"),
]
MATE_FEN = "1k3R2/1pp1p3/pQ5p/q1Bb4/1n6/P2P4/1PP1B1PP/R6K"


def scenario_referee_game():
    """The game above dragged with the mouse through a referee keeping the
    record: after each ply the referee prints its line and the two windows
    show the same position; the mate is announced; the record loads whole in
    chess.js, as two games (the forced move starts the second) with the
    moves played; the space bar ends it all."""
    folder = tempfile.mkdtemp()
    pgn = os.path.join(folder, "game.pgn")
    with RefereeGame(["--pgn", pgn]) as game:
        s, c = game.server_board, game.client_board
        for ply, (move, line) in enumerate(MATE_GAME):
            mover, other = (s, c) if ply % 2 == 0 else (c, s)
            forced = move.startswith("!")
            mover.drag(sq(move.lstrip("!")[0:2]), sq(move.lstrip("!")[2:4]),
                       modifiers=("ctrl",) if forced else ())
            wait_line(game.referee, line)
            wait_for(other, same_position(other, mover), liveness(5),
                     "ply %d (%s) on both windows" % (ply + 1, line))
        wait_line(game.referee, "Checkmate: white wins.")
        expected = [line for _, line in MATE_GAME] + ["Checkmate: white wins."]
        check(move_lines(game.referee) == expected,
              "the scoresheet %r" % move_lines(game.referee))

        checked = subprocess.run([os.path.join(ARGS.root, "tests", "pgn", "check_pgn.sh"), pgn],
                                 capture_output=True, text=True, timeout=600)
        games = checked.stdout.splitlines()
        check(checked.returncode == 0 and len(games) == 2
              and games[0].startswith("game 1: 22 plies, result *")
              and games[1].startswith("game 2: 18 plies, result 1-0, fen " + MATE_FEN),
              "the record in chess.js: %r %r" % (games, checked.stderr))
        with open(pgn) as f:
            record = f.read()
        check("21. Rf8# {Checkmate: white wins.} 1-0" in record, "the record %r" % record)

        c.key("space")
        check(game.client.wait(liveness(10)) == 0, "the client did not end with status 0")
        check(game.server.wait(liveness(10)) == 1, "the server did not end with status 1")
        check(game.server.stdout().endswith("Connection lost.\n"),
              "the server's transcript %r" % game.server.stdout())
        check(game.referee.wait(liveness(10)) == 0, "the referee did not end with status 0")
        check(referee_lines(game.referee)[-1] == "black has left.",
              "the referee's last line %r" % referee_lines(game.referee)[-1:])
        for program in (game.server, game.client, game.referee):
            program.check_stderr()
            check(program.stderr() == "", "%s wrote on stderr: %r" % (program.name,
                                                                      program.stderr()))


def scenario_referee_flood():
    """A client that floods the server with frames of an unknown type (the
    window reads them and drops them), its own moves among them: white's
    moves, dragged on the server window, still reach it through the
    referee, and its moves still reach white; the referee's memory stays
    within 16 MiB of its start."""
    # Closing the game's connection ends the flooding thread too.
    with RefereeGame(client_window=False) as game:
        s = game.server_board
        start_kib = peak_and_now_kib(game.referee.process.pid)[1]
        flood = frame(77, b"\x55" * 61440)
        stop = threading.Event()
        black_moves = []  # to send after the next flood frame
        flooded = [0]

        def flooder():
            try:
                while not stop.is_set():
                    game.connection.sendall(flood)
                    flooded[0] += len(flood)
                    while black_moves:
                        game.connection.sendall(black_moves.pop(0))
            except OSError:
                pass
        thread = threading.Thread(target=flooder, daemon=True)
        thread.start()
        game.connection.settimeout(liveness(10))
        plan = [("e2e4", "e7e5"), ("g1f3", "b8c6"), ("f1c4", "g8f6")]
        for white, black in plan:
            s.drag(sq(white[0:2]), sq(white[2:4]))
            got = b""
            while len(got) < 10:
                got += game.connection.recv(10 - len(got))
            check(got == move_frame(sq(white[0:2]), sq(white[2:4])),
                  "white's %s did not pass the flood: %r" % (white, got))
            black_moves.append(move_frame(sq(black[0:2]), sq(black[2:4])))
            wait_for(s, lambda now, b=black: not looks_like(now[sq(b[0:2])],
                                                            game.server_start[sq(b[0:2])]),
                     liveness(10), "black's %s through the flood" % black)
        # The flood goes on for another 512 MiB (or two seconds, times the
        # liveness factor, whichever is first) before the peak is read.
        more = flooded[0] + (512 << 20)
        deadline = time.monotonic() + liveness(2)
        while flooded[0] < more and time.monotonic() < deadline:
            time.sleep(0.02)
        stop.set()
        peak_kib = peak_and_now_kib(game.referee.process.pid)[0]
        print("referee under a flood of %.0f MiB: %.1f MiB at the start, peak %.1f MiB"
              % (flooded[0] / 1048576.0, start_kib / 1024.0, peak_kib / 1024.0))
        check(flooded[0] > 16 << 20, "the flood was too small to show anything: %d bytes"
              % flooded[0])
        check(peak_kib - start_kib < MAX_GROWTH_KIB,
              "the referee grew by %d KiB under the flood" % (peak_kib - start_kib))
        check(game.server.process.poll() is None, "the server ended under the flood")
        check(move_lines(game.referee) == ["1. e4", "1... e5", "2. Nf3", "2... Nc6", "3. Bc4",
                                           "3... Nf6"],
              "the referee's scoresheet %r" % move_lines(game.referee))


def scenario_referee_killed():
    """The client killed mid-game: the referee says black has left, closes
    the server's connection (which prints "Connection lost.") and ends with
    status 0, its record complete."""
    folder = tempfile.mkdtemp()
    pgn = os.path.join(folder, "game.pgn")
    with RefereeGame(["--pgn", pgn]) as game:
        s, c = game.server_board, game.client_board
        for ply, (move, line) in enumerate(MATE_GAME[:6]):
            mover, other = (s, c) if ply % 2 == 0 else (c, s)
            mover.drag(sq(move[0:2]), sq(move[2:4]))
            wait_line(game.referee, line)
            wait_for(other, same_position(other, mover), liveness(5), "ply %d" % (ply + 1))
        game.client.process.kill()
        check(game.referee.wait(liveness(10)) == 0, "the referee did not end with status 0")
        check(referee_lines(game.referee)[-1] == "black has left.",
              "the referee's lines %r" % referee_lines(game.referee))
        check(game.server.wait(liveness(10)) == 1, "the server did not end with status 1")
        check(game.server.stdout().endswith("Connection lost.\n"),
              "the server's transcript %r" % game.server.stdout())
        with open(pgn) as f:
            record = f.read()
        check("1. e4 d5 2. e5 f5 3. exf6 Nc6 *" in record, "the record %r" % record)
        checked = subprocess.run([os.path.join(ARGS.root, "tests", "pgn", "check_pgn.sh"), pgn],
                                 capture_output=True, text=True, timeout=600)
        check(checked.returncode == 0 and checked.stdout.startswith("game 1: 6 plies, result *"),
              "the record in chess.js: %r %r" % (checked.stdout, checked.stderr))


def scenario_referee_spectators():
    """Sixteen spectators (bare sockets) watch a game between the two
    windows: each receives the moves so far, then each new one; the
    seventeenth is closed at once; one that never reads is cut off while the
    players' moves keep flowing; one that leaves is a line, nothing else."""
    with RefereeGame(["--watch", str(free_port()), "--max-spectators", "16"]) as game:
        s, c = game.server_board, game.client_board
        frames = b""
        for ply, (move, line) in enumerate(MATE_GAME[:2]):
            mover, other = (s, c) if ply % 2 == 0 else (c, s)
            mover.drag(sq(move[0:2]), sq(move[2:4]))
            wait_line(game.referee, line)
            frames += move_frame(sq(move[0:2]), sq(move[2:4]))
        watchers = []
        for i in range(16):
            sock = socket.socket()
            if i == 0:
                sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)  # never read
            sock.bind(("127.0.0.%d" % (i + 2), 0))  # one machine seats no more than 8
            sock.connect(("127.0.0.1", game.watch_port))
            sock.settimeout(liveness(10))
            watchers.append(sock)
        for sock in watchers[1:]:
            got = b""
            while len(got) < len(frames):
                got += sock.recv(len(frames) - len(got))
            check(got == frames, "a spectator got %r, not the game so far" % got)
        extra = socket.create_connection(("127.0.0.1", game.watch_port), timeout=liveness(10))
        check(extra.recv(16) == b"", "the seventeenth spectator was not closed at once")
        extra.close()
        wait_line(game.referee, "A spectator from 127.0.0.1 was refused: "
                  "16 are watching already.")
        watchers.pop().close()
        wait_line(game.referee, "Spectator 16 has left.")
        for ply, (move, line) in enumerate(MATE_GAME[2:6], 2):
            mover, other = (s, c) if ply % 2 == 0 else (c, s)
            mover.drag(sq(move[0:2]), sq(move[2:4]))
            wait_line(game.referee, line)
            wait_for(other, same_position(other, mover), liveness(5), "ply %d" % (ply + 1))
        check(game.referee.process.poll() is None and game.server.process.poll() is None
              and game.client.process.poll() is None, "a program ended")
