"""The programs against peers that are not our game programs: a bare
socket on either side, and the engine peer with the real engine.
"""
import re
import socket
import subprocess
import time

from board_screen import ALL_SQUARES, Board, looks_like, sq, wait_for, wait_stable
from checks import ARGS, check, liveness
from games import move_frame, play_against_fake_peer
from peer_wire import promotion_frame
from programs import Program, identity, loopback_listener, start_server
from xserver import Xvfb, screenshot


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
    with loopback_listener(10) as listener:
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
        return promotion_frame(KINDS[text[4]]) + move + promotion_frame(KINDS["q"])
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
    with loopback_listener(20) as listener:
        mirror = Program(ARGS.client, mirror_x, "127.0.0.1\n%d\n" % listener.getsockname()[1],
                         "mirror client")
        feed, _ = listener.accept()
    with feed, server, peer, mirror:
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
