"""Saved games resumed: a record the referee wrote, taken up again by the
referee between the real windows, which reach the recorded position with
the right side to move and play on; records it refuses before connecting.
"""
import json
import os
import socket
import subprocess
import tempfile
import time

from board_screen import Board, closer, moved, sq, squares_equal, wait_for, wait_stable
from checks import ARGS, check, liveness
from peer_scenarios import move_frames, same_position
from event_feed import INITIAL
from peer_wire import free_port
from programs import Program, listening, loopback_listener, start_server
from referee_scenarios import RefereeGame, move_lines, referee_lines, wait_line
from xserver import Xvfb


# A game the referee records from two bare sockets: black's pawn takes the
# white castle on h1 and becomes a knight, after a knight's jump forced with
# Ctrl (a refused move: the record goes on as a second game from where it
# led). White is to move, its pawn on b7 one step from promoting; the
# boards must make it a queen. Each ply with who sends it.
SAVED_PLIES = ["a2a4", "h7h5", "a4a5", "h5h4", "a5a6", "h4h3", "a6b7", "h3g2", "!b1b3",
               "g2h1n"]
SAVED_LINES = ["1. a4", "1... h5", "2. a5", "2... h4", "3. a6", "3... h3", "4. axb7",
               "4... hxg2", "5. b1b3 (forced: not a legal move)", "5... gxh1=N"]


def accept(listener, what):
    listener.settimeout(liveness(10))
    try:
        connection, _ = listener.accept()
    except socket.timeout:
        check(False, "%s never connected" % what)
    return connection


def record_game(path, plies, lines=None, referee_args=()):
    """The referee's record at path of plies sent by two bare sockets, the
    white one standing for the server; waits for each ply's line (lines;
    None: any line numbered as a move). Returns the referee's lines."""
    with loopback_listener(10) as listener:
        port = free_port()
        referee = Program(ARGS.referee, None, None, "recording referee",
                          args=[str(port), "127.0.0.1", str(listener.getsockname()[1]),
                                "--pgn", path] + list(referee_args))
        with referee:
            white = accept(listener, "the recording referee")
            deadline = time.monotonic() + liveness(10)
            while not listening(port) and time.monotonic() < deadline:
                time.sleep(0.02)
            black = socket.create_connection(("127.0.0.1", port), timeout=liveness(10))
            with white, black:
                for ply, text in enumerate(plies):
                    (white if ply % 2 == 0 else black).sendall(move_frames(text.lstrip("!")))
                    if lines:
                        wait_line(referee, lines[ply])
                    else:
                        wait_numbered(referee, ply + 1)
                black.shutdown(socket.SHUT_WR)
                white.shutdown(socket.SHUT_WR)
                check(referee.wait(liveness(10)) == 0, "the recording referee failed: %r"
                      % referee.stderr())
            return referee_lines(referee)


def wait_numbered(referee, count):
    """Waits until the referee has printed count lines of moves."""
    deadline = time.monotonic() + liveness(10)
    while time.monotonic() < deadline:
        if len([l for l in move_lines(referee) if l[0].isdigit()]) >= count:
            return
        time.sleep(0.005)
    check(False, "the referee did not print %d moves: %r" % (count, referee_lines(referee)))


def feed_until(port, text):
    """The events of the referee's feed on port, as objects, up to the move
    whose text is text."""
    events = []
    with socket.create_connection(("127.0.0.1", port), timeout=liveness(10)) as view:
        reader = view.makefile("rb")
        while True:
            line = reader.readline()
            check(line, "the feed ended before %r: %r" % (text, events))
            events.append(json.loads(line))
            if events[-1].get("type") == "move" and events[-1].get("text") == text:
                return events


def mirror_window():
    """A client window fed by this script: what a position must look like.
    Returns the program, its board, its initial shot and its feed."""
    x = Xvfb()
    with loopback_listener(20) as listener:
        program = Program(ARGS.client, x, "127.0.0.1\n%d\n" % listener.getsockname()[1],
                          "mirror client")
        feed = accept(listener, "the mirror client")
    board = Board(x, "mirror")
    check(x.xdotool("mousemove", 0, 0).returncode == 0, "xdotool failed")
    return x, program, board, wait_stable(board), feed


def scenario_resume_game():
    """A saved unfinished game (an under-promotion and a forced move in it)
    resumed through the referee between the real windows: both boards show
    the recorded position square by square (a black knight on h1), black
    cannot move, white's pawn then promotes to a queen on both boards,
    black answers, and the record holds the whole game in one file."""
    folder = tempfile.mkdtemp()
    pgn = os.path.join(folder, "saved.pgn")
    record_game(pgn, SAVED_PLIES, SAVED_LINES)
    mirror_x, mirror, reference, initial, feed = mirror_window()
    events_port = free_port()
    with mirror, feed:
        for text in SAVED_PLIES:
            feed.sendall(move_frames(text.lstrip("!")))
        with RefereeGame(["--resume", pgn, "--events", str(events_port)]) as game:
            s, c = game.server_board, game.client_board
            for board in (s, c):
                wait_for(board, same_position(board, reference), liveness(10),
                         "the saved position on the %s window" % board.name)
                # The knight the black pawn became, read on its own: nearer
                # to a black knight than to a black castle.
                shot = board.shot()
                check(closer(shot[sq("h1")], initial[sq("g8")], initial[sq("a8")]),
                      "no black knight on h1 of the %s window" % board.name)
            wait_line(game.referee, "The game of %s goes on after its 10 moves; white to move."
                      % pgn)
            # Black is not to move: its drag does nothing, so that white's
            # move then shows alone.
            before = c.shot()
            c.drag(sq("h1"), sq("g3"))
            s.drag(sq("b7"), sq("a8"))
            wait_line(game.referee, "6. bxa8=Q")
            for board in (s, c):
                wait_for(board, lambda now: set(squares_equal(now, before)) == {sq("b7"), sq("a8")}
                         and closer(now[sq("a8")], initial[sq("d1")], initial[sq("b1")]),
                         liveness(5), "the white queen on a8 of the %s window" % board.name)
            c.drag(sq("e7"), sq("e5"))
            wait_line(game.referee, "6... e5")
            wait_for(s, moved(initial, sq("e7"), sq("e5")), liveness(5),
                     "black's answer on the server window")
            # The scoresheet tells the moves before, then goes on.
            check(move_lines(game.referee) == SAVED_LINES + ["6. bxa8=Q", "6... e5"],
                  "the scoresheet goes on: %r" % move_lines(game.referee))
            # A view that joins now is told the whole game from the start.
            events = feed_until(events_port, "6... e5")
            check(events[0]["type"] == "game" and events[0]["fen"] == INITIAL,
                  "the feed's game event: %r" % events[0])
            played = [e for e in events if e["type"] == "move"]
            check([e["text"] for e in played] == SAVED_LINES + ["6. bxa8=Q", "6... e5"]
                  and [e["ply"] for e in played] == list(range(1, 13))
                  and played[9]["uci"] == "g2h1n" and played[10]["uci"] == "b7a8q",
                  "the feed's moves: %r" % played)
            c.key("space")
            check(game.referee.wait(liveness(10)) == 0, "the referee did not end with status 0")
            game.referee.check_stderr()

    checked = subprocess.run([os.path.join(ARGS.root, "tests", "pgn", "check_pgn.sh"), pgn],
                             capture_output=True, text=True, timeout=600)
    games = checked.stdout.splitlines()
    check(checked.returncode == 0 and len(games) == 2
          and games[0].startswith("game 1: 8 plies, result *")
          and games[1].startswith("game 2: 3 plies, result *"),
          "the record in chess.js: %r %r" % (games, checked.stderr))
    with open(pgn) as f:
        record = f.read()
    check("1. a4 h5 2. a5 h4 3. a6 h3 4. axb7 hxg2 {5. b1b3 (forced: not a legal move);" in record
          and "5... gxh1=N 6. bxa8=Q e5 *" in record, "the whole game in the record: %r" % record)


# Records the referee refuses, each with the start of its message.
REFUSED = [
    ("finished.pgn", "[Event \"Velmora chess game\"]\n[Result \"0-1\"]\n\n"
     "1. f3 e5 2. g4 Qh4# {Checkmate: black wins.} 0-1\n",
     "Game 1 (? - ?), move 2...: the game is over: Checkmate: black wins."),
    ("illegal.pgn", "[Event \"Velmora chess game\"]\n[White \"Ann\"]\n[Black \"Ben\"]\n"
     "[Result \"*\"]\n\n1. e4 e5 2. Ke3 *\n",
     "Game 1 (Ann - Ben), move 2., line 6: Ke3 is not a legal move"),
    ("theirs.pgn", "[Event \"Club match\"]\n[Result \"*\"]\n\n1. e4 {book} (1. d4) e5 $1 *\n",
     "Game 1 (? - ?): its Event is \"Club match\", not \"Velmora chess game\""),
]


def scenario_resume_refused():
    """A record that cannot be resumed is refused with the reader's words,
    naming the file, the game and the move, status 1, before the referee
    listens or connects to the server."""
    folder = tempfile.mkdtemp()
    with loopback_listener(10) as listener:
        listener.settimeout(0)
        for name, text, message in REFUSED:
            path = os.path.join(folder, name)
            with open(path, "w") as f:
                f.write(text)
            port = free_port()
            referee = Program(ARGS.referee, None, None, "referee",
                              args=[str(port), "127.0.0.1", str(listener.getsockname()[1]),
                                    "--resume", path])
            check(referee.wait(liveness(10)) == 1, "%s: status not 1" % name)
            expected = "Unable to resume %s: %s" % (path, message)
            check(referee.stderr().startswith(expected) and referee.stdout() == "",
                  "%s: %r, not %r" % (name, referee.stderr(), expected))
            try:
                listener.accept()
                check(False, "%s: the referee connected to the server" % name)
            except BlockingIOError:
                pass
        with open(os.path.join(folder, "finished.pgn")) as f:
            check(f.read() == REFUSED[0][1], "a refused record was rewritten")


def scenario_resume_computer():
    """A saved game against the computer, black to move, resumed: the
    referee sends the moves to the player's window and to the engine peer
    (--resume, the same record), which plays black's next move by itself
    once it has them all; the window shows the saved position and that
    move, and the record goes on."""
    folder = tempfile.mkdtemp()
    pgn = os.path.join(folder, "saved.pgn")
    saved = SAVED_PLIES[:-1]
    record_game(pgn, saved, SAVED_LINES[:-1])
    mirror_x, mirror, reference, initial, feed = mirror_window()
    server_x = Xvfb()
    with mirror, feed:
        for text in saved:
            feed.sendall(move_frames(text.lstrip("!")))
        server_port, server = start_server(
            lambda port: Program(ARGS.server, server_x, "%d\n" % port, "server"))
        port = free_port()
        referee = Program(ARGS.referee, None, None, "referee",
                          args=[str(port), "127.0.0.1", str(server_port), "--resume", pgn])
        deadline = time.monotonic() + liveness(10)
        while not listening(port) and time.monotonic() < deadline:
            time.sleep(0.02)
        peer = Program(ARGS.engine_peer, None, None, "engine peer",
                       args=["client", "127.0.0.1", str(port), "--movetime", "100",
                             "--resume", pgn])
        with server, referee, peer:
            board = Board(server_x, "server")
            deadline = time.monotonic() + liveness(30)
            while time.monotonic() < deadline and peer.process.poll() is None:
                answered = [line for line in move_lines(referee) if line.startswith("5... ")]
                if answered:
                    break
                time.sleep(0.05)
            check(answered and "(" not in answered[0],
                  "the engine's legal answer on the scoresheet: %r %r"
                  % (referee_lines(referee), peer.stderr()))
            moves = [line for line in peer.stdout().splitlines()
                     if len(line) in (4, 5) and line[0] in "abcdefgh"]
            check(moves[:len(saved)] == [m.lstrip("!") for m in saved] and len(moves) == 10,
                  "the engine peer's moves: %r" % peer.stdout())
            check("The game of %s goes on after its 9 moves; black to move." % pgn
                  in peer.stdout(), "the engine peer's transcript %r" % peer.stdout())
            feed.sendall(move_frames(moves[-1]))
            wait_for(board, same_position(board, reference), liveness(10),
                     "the saved position and the engine's move on the player's window")
            board.key("space")
            check(referee.wait(liveness(10)) == 0, "the referee did not end with status 0")
            check(peer.wait(liveness(10)) == 0, "the engine peer did not end with status 0: %r"
                  % peer.stderr())
    with open(pgn) as f:
        record = f.read()
    check(("5... " + answered[0][5:]) in record.replace("\n", " "),
          "the engine's move in the record: %r" % record)
