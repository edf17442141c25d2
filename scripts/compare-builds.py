#!/usr/bin/env python3
"""Runs the programs of two build folders side by side and compares what
they answer: a table of command lines for every program (status, standard
output and error), each program also run under an installed command's
name, and two scripted games, one through the referee (with a spectator and
a record) and one against the engine peer (driving a scripted stand-in for
the engine), whose bytes sent to every end, output and record are compared.

Usage: compare-builds.py OLD_BUILD NEW_BUILD [--show N]

Prints one line for each case that differs, with both answers, and a
summary: how many command lines were run and how many bytes the games sent
and received, and how many of them differ. Exits 0 when nothing differs, 1
otherwise. No display is used: the window programs are run only as far as
they go without one, and DISPLAY is left out of every run.
"""
import argparse
import os
import socket
import struct
import subprocess
import sys
import tempfile
import textwrap
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from peer_wire import frame, free_port, move_frame, read_exactly, read_until_closed  # noqa: E402

MSG_PROMOTION = 2
PROGRAMS = ("velmora", "referee", "engine_peer", "watch", "server", "client", "panel")
# The installed commands' names, under which each program is run too.
COMMANDS = {"velmora": "velmora", "referee": "velmora-referee", "engine_peer": "velmora-computer",
            "watch": "velmora-watch", "server": "velmora-server", "client": "velmora-client",
            "panel": "velmora-panel"}
SECONDS = 10

FAKE_ENGINE = textwrap.dedent('''\
    #!/usr/bin/env python3
    # A scripted stand-in for a UCI engine: each "go" is answered with the
    # next of the moves given on its command line.
    import sys
    replies = sys.argv[1:]
    def say(line):
        sys.stdout.write(line + "\\n")
        sys.stdout.flush()
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "uci":
            say("id name Scripted Engine 1")
            say("option name Skill Level type spin default 20 min 0 max 20")
            say("uciok")
        elif words[0] == "isready":
            say("readyok")
        elif words[0] == "go":
            say("bestmove " + (replies.pop(0) if replies else "(none)"))
        elif words[0] == "quit":
            break
    ''')


def environment(extra=None):
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env.update(extra or {})
    return env


def run(argv, stdin=b"", cwd=None, env=None):
    """The status, output and error output of one run, killed after SECONDS."""
    try:
        result = subprocess.run(argv, input=stdin, capture_output=True, timeout=SECONDS,
                                cwd=cwd, env=env or environment())
        return result.returncode, result.stdout, result.stderr
    except subprocess.TimeoutExpired as expired:
        return "still running after %d s" % SECONDS, expired.stdout or b"", expired.stderr or b""


def command_lines(closed_port):
    """(program, arguments, standard input) of every run; closed_port is a
    port nothing listens on."""
    closed = str(closed_port)
    cases = []
    for program in PROGRAMS:
        for args in (["--help"], ["-h"], ["--version"], ["--help", "x"], ["x", "--help"],
                     ["x", "--version"], ["--bogus"], ["-x"]):
            cases.append((program, args, b"abc\n"))
    for args in ([], ["chess"], ["--fast"], ["server", "-v"], ["computer", "blue"],
                 ["computer", "White"], ["server", "0"], ["server", "65536"], ["server", "4000x"],
                 ["server", "+4000"], ["client", "h", "99999999999"], ["watch", "h", "0"],
                 ["watch", "h"], ["watch"], ["server", "4000", "4001"], ["client", "h", "1", "2"],
                 ["client", "two words"], ["client", ""], ["client", "--watch"],
                 ["server", "--watch"], ["watch", "h", "1", "--no-referee"],
                 ["--watch", "--no-referee"], ["--no-referee", "computer"], ["server", "65535"],
                 ["computer", "--skill", "99"], ["computer", "black", "--movetime", "0"],
                 ["computer", "--bogus"], ["computer", "white", "extra"], ["computer", "--engine"],
                 ["server", "-h"], ["computer", "--help"], ["watch", "h", "1", "--version"],
                 ["server", "4000"], ["computer"], ["computer", "black", "--skill", "3"],
                 ["client", "127.0.0.1"], ["watch", "127.0.0.1", "4001"], ["--watch"],
                 ["--no-referee"], ["server", "4000", "--no-referee"], ["watch", "server", "4001"],
                 ["--"], ["-5"], ["server", "-5"]):
        cases.append(("velmora", args, b""))
    for args in ([], ["4000"], ["4000", "h"], ["0", "h", "1"], ["65536", "h", "1"],
                 ["4000", "", "1"], ["4000", "h", "0"], ["4000", "h", "x"], ["4000", "h", "1", "x"],
                 ["4000", "h", "1", "--pgn"], ["4000", "h", "1", "--pgn", ""],
                 ["4000", "h", "1", "--watch", "4000"], ["4000", "h", "1", "--watch", "0"],
                 ["4000", "h", "1", "--watch"], ["4000", "h", "1", "--max-spectators", "0"],
                 ["4000", "h", "1", "--max-spectators", "1025"],
                 ["4000", "h", "1", "--max-spectators", "x"],
                 ["4000", "h", "1", "--pgn", "a", "--pgn", "b"],
                 ["4000", "h", "1", "--watch", "1", "--watch", "2"], ["4000", "h", "1", "--bogus"],
                 ["-5", "h", "1"], ["4000", "--help", "1"],
                 [closed, "127.0.0.1", str(free_port())], [closed, "::1", "4000"],
                 [closed, "no.such.host.invalid", "4000"],
                 [closed, "127.0.0.1", "1", "--pgn", "/nonexistent/folder/game.pgn"]):
        cases.append(("referee", args, b""))
    missing = ["--engine", "/nonexistent/engine"]
    for args in ([], ["serve", "4000"], ["server"], ["client", "4000"], ["server", "4000", "5000"],
                 ["server", "0"], ["server", "65536"], ["server", "40x"], ["server", "+40"],
                 ["server", "4000", "--depth", "3"], ["server", "4000", "--engine"],
                 ["server", "4000", "--engine", ""], ["server", "4000", "--movetime", "0"],
                 ["server", "4000", "--movetime", "-5"], ["server", "4000", "--skill", "21"],
                 ["server", "4000", "--skill", "99999999999999999999"],
                 ["server", "4000", "--skill", " 5"], ["client", "", "4000"],
                 ["server", "4000", "--skill", "1", "--skill", "20"] + missing,
                 ["server", "4000"] + missing, ["client", "127.0.0.1", "4000"] + missing,
                 ["client", "--skill", "7", "127.0.0.1", "--movetime", "3600000", "4000"] + missing,
                 ["server", "4000", "--pgn", "/nonexistent/folder/game.pgn"],
                 ["client", "::1", "4000"], ["server", "client"], ["client", "server", "1"] + missing):
        cases.append(("engine_peer", args, b""))
    for args in ([], ["127.0.0.1"], ["127.0.0.1", "4000", "extra"], ["--watch", "127.0.0.1", "4000"],
                 ["-display", ":0"], ["", "4000"], ["127.0.0.1", "0"], ["127.0.0.1", "65536"],
                 ["127.0.0.1", "65537"], ["127.0.0.1", "x"], ["127.0.0.1", "-1"],
                 ["127.0.0.1", " 4000"], ["127.0.0.1", closed], ["::1", "4000"],
                 ["no.such.host.invalid", "4000"]):
        cases.append(("watch", args, b""))
    for stdin in (b"abc\n", b"0\n", b"", b"65536\n", b" \n"):
        cases.append(("server", [], stdin))
    for stdin in (b"127.0.0.1\nabc\n", b"127.0.0.1\n" + closed.encode() + b"\n", b"",
                  b"no.such.host.invalid\n4000\n", b"127.0.0.1\n0\n"):
        cases.append(("client", [], stdin))
    for args in (["-display", ":0"], ["help"], ["--versions"]):
        cases.append(("server", args, b"abc\n"))
        cases.append(("client", args, b"127.0.0.1\nabc\n"))
    for args in ([], ["127.0.0.1"], ["127.0.0.1", "4002", "x"], ["127.0.0.1", "0"],
                 ["127.0.0.1", "65536"], ["127.0.0.1", "+5"], ["", "4002"], ["--pgn", "4002"],
                 ["--message"], ["--message", "a", "b"], ["127.0.0.1", closed],
                 ["--message", "hello"]):
        cases.append(("panel", args, b""))
    return cases


def normalized(text, build):
    """Output with the build folder's path written as <BUILD>."""
    return text.replace(os.path.abspath(build).encode(), b"<BUILD>")


def answers(build, cases, links):
    """What each case gives with the programs of build; links: a folder
    where the programs are linked under their commands' names."""
    results = []
    for program, args, stdin in cases:
        binary = os.path.join(build, "bin", program)
        status, out, err = run([binary] + args, stdin)
        results.append((status, normalized(out, build), normalized(err, build)))
    for program in PROGRAMS:
        link = os.path.join(links, COMMANDS[program])
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(os.path.join(os.path.abspath(build), "bin", program), link)
        for args in (["--help"], ["--version"], ["bogus"], []):
            status, out, err = run([link] + args, b"abc\n")
            results.append((status, normalized(out, build), normalized(err, build)))
    return results


def named_cases(cases):
    names = ["%s %r%s" % (program, args, " <<%r" % stdin if stdin else "")
             for program, args, stdin in cases]
    for program in PROGRAMS:
        for args in (["--help"], ["--version"], ["bogus"], []):
            names.append("%s (as %s) %r" % (program, COMMANDS[program], args))
    return names


def listener(port):
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", port))
    s.listen(1)
    s.settimeout(SECONDS)
    return s


def connect(port):
    for _ in range(SECONDS * 100):
        try:
            return socket.create_connection(("127.0.0.1", port), timeout=SECONDS)
        except OSError:
            time.sleep(0.01)
    raise RuntimeError("nothing listens on port %d" % port)


def read_move(sock):
    """The frames sock receives up to and with the next move message."""
    data = b""
    while True:
        head = read_exactly(sock, 8, SECONDS)
        kind, length = struct.unpack(">II", head) if len(head) == 8 else (0, 0)
        data += head + read_exactly(sock, length, SECONDS)
        if kind != MSG_PROMOTION:
            return data


# A game through the referee: (side, bytes sent); each is relayed before
# the next is sent. En passant, a check, a promotion with its kind,
# castling, a move sent out of turn, one the rules refuse (forced), a
# message of a type the game does not know.
REFEREE_GAME = [
    ("white", move_frame("e2e4")), ("black", move_frame("d7d5")), ("white", move_frame("e4d5")),
    ("black", move_frame("e7e5")), ("white", move_frame("d5e6")), ("black", move_frame("f8d6")),
    ("white", move_frame("e6f7")), ("black", move_frame("e8e7")),
    ("white", frame(MSG_PROMOTION, bytes([0, 0, 0, 1])) + move_frame("f7g8")),
    ("black", move_frame("h8g8")), ("white", move_frame("g1f3")), ("black", move_frame("b8c6")),
    ("white", move_frame("f1c4")), ("black", move_frame("c8g4")), ("white", move_frame("e1g1")),
    ("black", move_frame("d8d7")), ("black", move_frame("g4f3")), ("white", move_frame("d1d8")),
    ("black", frame(9, b"xyz")), ("black", move_frame("d7d8")), ("white", move_frame("c4g8")),
]
# A checkmate, and a move after it.
MATE_GAME = [("white", move_frame("f2f3")), ("black", move_frame("e7e5")),
             ("white", move_frame("g2g4")), ("black", move_frame("d8h4")),
             ("white", move_frame("a2a3"))]


def referee_game(build, folder, ports, name, moves):
    """Bytes each end received, the referee's output and its record."""
    game_port, client_port, watch_port = ports
    record = os.path.join(folder, "game.pgn")
    with listener(game_port) as waiting:
        referee = subprocess.Popen(
            [os.path.join(build, "bin", "referee"), str(client_port), "127.0.0.1",
             str(game_port), "--pgn", record, "--watch", str(watch_port)],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=environment())
        white, _ = waiting.accept()
    black = connect(client_port)
    spectator = connect(watch_port)
    received = {"white": b"", "black": b""}
    ends = {"white": white, "black": black}
    time.sleep(0.2)  # the spectator is seated before the first move
    for side, data in moves:
        ends[side].sendall(data)
        other = "black" if side == "white" else "white"
        received[other] += read_exactly(ends[other], len(data), SECONDS)
    black.close()
    received["white"] += read_until_closed(white, 0.5)
    white.close()
    watched = read_until_closed(spectator, 0.5)
    spectator.close()
    out, err = referee.communicate(timeout=SECONDS)
    text = open(record, "rb").read() if os.path.exists(record) else b""
    return [(name + ": white received", received["white"]),
            (name + ": black received", received["black"]),
            (name + ": the spectator received", watched),
            (name + ": status", str(referee.returncode).encode()),
            (name + ": output", out), (name + ": error output", normalized(err, build)),
            (name + ": record", text)]


# The engine plays white and promotes a pawn; each of the player's moves
# answers the engine's.
ENGINE_MOVES = ["h2h4", "h4h5", "h5h6", "h6g7", "g7h8n", "h8f7"]
PLAYER_MOVES = ["a7a6", "a6a5", "a5a4", "b7b6", "e7e6"]


def engine_wrapper(folder):
    """The engine's command: the scripted engine with the engine's moves."""
    with open(os.path.join(folder, "scripted-engine"), "w") as f:
        f.write(FAKE_ENGINE)
    os.chmod(os.path.join(folder, "scripted-engine"), 0o755)
    path = os.path.join(folder, "engine")
    with open(path, "w") as f:
        f.write("#!/bin/sh\nexec \"$(dirname \"$0\")/scripted-engine\" %s\n" % " ".join(ENGINE_MOVES))
    os.chmod(path, 0o755)
    return path


def games(build, ports):
    with tempfile.TemporaryDirectory() as folder:
        results = referee_game(build, folder, ports[:3], "referee game", REFEREE_GAME)
        results += referee_game(build, folder, ports[4:7], "referee mate", MATE_GAME)
        results += engine_game(build, folder, ports[3])
    return results


def engine_game(build, folder, port):
    engine = engine_wrapper(folder)
    record = os.path.join(folder, "computer.pgn")
    peer = subprocess.Popen(
        [os.path.join(build, "bin", "engine_peer"), "server", str(port), "--engine", engine,
         "--movetime", "1", "--pgn", record, "--skill", "5"],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=environment(), cwd=folder)
    player = connect(port)
    received = b""
    for move in PLAYER_MOVES:
        received += read_move(player)
        player.sendall(move_frame(move))
    received += read_until_closed(player, 0.5)
    player.close()
    out, err = peer.communicate(timeout=SECONDS)
    text = open(record, "rb").read() if os.path.exists(record) else b""
    out = out.replace(folder.encode(), b"<FOLDER>")
    return [("engine game: the player received", received),
            ("engine game: status", str(peer.returncode).encode()),
            ("engine game: output", out),
            ("engine game: error output", normalized(err, build)),
            ("engine game: record", text)]


def shown(value, most):
    text = repr(value)
    return text if len(text) <= most else text[:most] + "..."


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--show", type=int, default=400,
                        help="the most characters shown of each answer that differs")
    args = parser.parse_args()
    args.old, args.new = os.path.abspath(args.old), os.path.abspath(args.new)
    for build in (args.old, args.new):
        for program in PROGRAMS:
            if not os.access(os.path.join(build, "bin", program), os.X_OK):
                sys.exit("compare-builds: %s has no bin/%s" % (build, program))
    cases = command_lines(free_port())
    names = named_cases(cases)
    with tempfile.TemporaryDirectory() as links:
        old = answers(args.old, cases, links)
        new = answers(args.new, cases, links)
    differing = 0
    for name, before, after in zip(names, old, new):
        if before != after:
            differing += 1
            print("differs: %s\n  old: %s\n  new: %s" % (
                name, shown(before, args.show), shown(after, args.show)))
    ports = [free_port() for _ in range(7)]
    game_old = games(args.old, ports)
    game_new = games(args.new, ports)
    game_bytes = sum(len(value) for _, value in game_old)
    game_differing = 0
    for (name, before), (_, after) in zip(game_old, game_new):
        if before != after:
            game_differing += 1
            print("differs: %s\n  old: %s\n  new: %s" % (
                name, shown(before, args.show), shown(after, args.show)))
    wire = sum(len(value) for name, value in game_old if "received" in name)
    print("%d command lines: %d the same, %d differ" % (len(names), len(names) - differing,
                                                        differing))
    print("3 games: %d bytes on the wire, %d of output and records; %d of %d parts differ"
          % (wire, game_bytes - wire, game_differing, len(game_old)))
    return 1 if differing or game_differing else 0


if __name__ == "__main__":
    sys.exit(main())
