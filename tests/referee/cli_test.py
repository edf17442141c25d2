#!/usr/bin/env python3
"""The referee program as a user runs it: exit statuses and messages, what
is refused before any connection, and a short game between this script's
two loopback ends (playing the server and the client) with its scoresheet,
its record and its end when a side leaves.

Usage: cli_test.py --referee BIN --version VERSION
"""
import argparse
import ctypes
import json
import os
import re
import select
import socket
import stat
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from cli_checks import check, verdict  # noqa: E402
from peer_wire import frame, free_port, move_frame, read_exactly, read_until_closed  # noqa: E402

ARGS = None


def run(args, timeout=30):
    """The status, output and error output of a referee run; a referee
    still running after timeout seconds is killed, status None."""
    try:
        result = subprocess.run([ARGS.referee] + args, capture_output=True, text=True,
                                timeout=timeout, stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired as expired:
        return None, expired.stdout or "", "still running after %d s" % timeout
    return result.returncode, result.stdout, result.stderr


def waiting_server():
    """A listening socket standing for a server waiting for its client."""
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(1)
    return s, s.getsockname()[1]


def nobody_connected(server):
    readable, _, _ = select.select([server], [], [], 0.2)
    return not readable


def test_arguments():
    """A wrong line is said in one line, naming what is wrong, with a
    pointer to the help, status 2; --help and --version are answered
    wherever they stand."""
    port_rule = "must be a port number from 1 to 65535, not "
    bad = [
        ([], "say LISTEN_PORT, SERVER_HOST and SERVER_PORT"),
        (["4000", "127.0.0.1"], "say LISTEN_PORT, SERVER_HOST and SERVER_PORT"),
        (["0", "127.0.0.1", "4000"], "LISTEN_PORT " + port_rule + "'0'"),
        (["65536", "127.0.0.1", "4000"], "LISTEN_PORT " + port_rule + "'65536'"),
        (["+4000", "127.0.0.1", "4000"], "LISTEN_PORT " + port_rule + "'+4000'"),
        (["4000", "127.0.0.1", "4x"], "SERVER_PORT " + port_rule + "'4x'"),
        (["4000", "", "4001"], "SERVER_HOST is empty"),
        (["4000", "127.0.0.1", "4001", "extra"], "unexpected argument 'extra'"),
        (["4000", "127.0.0.1", "4001", "--pgn"], "--pgn needs a file name"),
        (["4000", "127.0.0.1", "4001", "--pgn", ""], "--pgn needs a file name"),
        (["4000", "127.0.0.1", "4001", "--watch", "0"], "--watch " + port_rule + "'0'"),
        (["4000", "127.0.0.1", "4001", "--watch", "4000"],
         "the spectator port must differ from LISTEN_PORT"),
        (["4000", "127.0.0.1", "4001", "--watch", "4002", "--watch", "4003"],
         "--watch is given twice"),
        (["4000", "127.0.0.1", "4001", "--colour", "white"], "unknown option '--colour'"),
        (["4000", "127.0.0.1", "4001", "--max-spectators", "0"],
         "--max-spectators must be a number of spectators from 1 to 1024, not '0'"),
        (["4000", "127.0.0.1", "4001", "--max-spectators", "1025"],
         "--max-spectators must be a number of spectators from 1 to 1024, not '1025'"),
        (["4000", "127.0.0.1", "4001", "--max-spectators", "many"],
         "--max-spectators must be a number of spectators from 1 to 1024, not 'many'"),
        (["4000", "127.0.0.1", "4001", "--max-spectators"],
         "--max-spectators needs a number of spectators from 1 to 1024"),
        (["4000", "127.0.0.1", "4001", "--max-spectators", "2", "--max-spectators", "3"],
         "--max-spectators is given twice"),
        (["4000", "127.0.0.1", "4001", "--events", "0"], "--events " + port_rule + "'0'"),
        (["4000", "127.0.0.1", "4001", "--events"], "--events needs a port number from 1 to 65535"),
        (["4000", "127.0.0.1", "4001", "--events", "4000"],
         "the events port must differ from LISTEN_PORT"),
        (["4000", "127.0.0.1", "4001", "--watch", "4002", "--events", "4002"],
         "the events port must differ from the spectator port"),
        (["4000", "127.0.0.1", "4001", "--white"], "--white needs a name"),
        (["4000", "127.0.0.1", "4001", "--black", ""], "--black needs a name"),
        (["4000", "127.0.0.1", "4001", "--white", "a" * 65],
         "--white must be a name of 1 to 64 bytes, not '%s'" % ("a" * 65)),
        (["4000", "127.0.0.1", "4001", "--black", "\x01\x1b"],
         "--black must be a name of 1 to 64 bytes, not '\\x01\\x1b'"),
        (["4000", "127.0.0.1", "4001", "--white", "A", "--white", "B"], "--white is given twice"),
        (["4000", "127.0.0.1", "4001", "--computer", "blue"],
         "--computer must be white or black, not 'blue'"),
        (["4000", "127.0.0.1", "4001", "--computer", "White"],
         "--computer must be white or black, not 'White'"),
        (["4000", "127.0.0.1", "4001", "--computer"], "--computer needs a side, white or black"),
        (["4000", "127.0.0.1", "4001", "--clock"], "--clock needs a time control"),
        (["4000", "127.0.0.1", "4001", "--clock", ""], "--clock needs a time control"),
    ] + [
        (["4000", "127.0.0.1", "4001", "--clock", text], "--clock must be BASE+INCREMENT, BASE "
         "in minutes (more than 0, at most 1440, with at most two decimals making whole seconds:"
         " 0.5, 3, 15), INCREMENT in seconds (0 to 3600), not '" + shown + "'")
        for text, shown in (("5", "5"), ("0+0", "0+0"), ("5+", "5+"), ("-1+2", "-1+2"),
                            ("1441+0", "1441+0"), ("3+3601", "3+3601"), ("0.01+0", "0.01+0"),
                            ("3+2+1", "3+2+1"), (" 3+2", " 3+2"), ("3+2\n", "3+2\\x0a"))
    ] + [
        (["4000", "127.0.0.1", "4001", "--clock", "3+2", "--clock", "5+0"],
         "--clock is given twice"),
    ]
    for args, fault in bad:
        code, out, err = run(args)
        check(code == 2 and err == "referee: %s (try 'referee --help')\n" % fault and out == "",
              "%s: one line and status 2 (%r, %r)" % (args, code, err))
    for args in (["--help"], ["-h"], ["--help", "4000"], ["4000", "h", "0", "-h"]):
        code, out, err = run(args)
        check(code == 0 and out.startswith("usage: referee") and "--watch WATCH_PORT" in out
              and "--pgn FILE" in out and err == "",
              "%s: usage and what it does (%r, %r)" % (args, code, err))
    for args in (["--version"], ["--bogus", "--version"]):
        code, out, err = run(args)
        check(code == 0 and out == "referee (Velmora chess) %s\n" % ARGS.version and err == "",
              "%s: name and version (%r, %r)" % (args, code, out))


def test_failures_before_any_connection():
    server, port = waiting_server()
    with server:
        code, out, err = run([str(free_port()), "127.0.0.1", str(port), "--pgn",
                              "/nonexistent/folder/game.pgn"])
        check(code == 1 and err.startswith("Unable to write the record /nonexistent/folder/game.pgn")
              and nobody_connected(server),
              "an unwritable record folder: status 1 before connecting (%d, %r)" % (code, err))
        taken = socket.socket()
        taken.bind(("0.0.0.0", 0))
        taken.listen(1)
        busy = taken.getsockname()[1]
        for args in ([str(busy), "127.0.0.1", str(port)],
                     [str(free_port()), "127.0.0.1", str(port), "--watch", str(busy)],
                     [str(free_port()), "127.0.0.1", str(port), "--events", str(busy)]):
            code, out, err = run(args)
            check(code == 1 and err == "Unable to bind to port %d: Address already in use\n" % busy
                  and nobody_connected(server),
                  "%s: a port in use, status 1 before connecting (%d, %r)" % (args, code, err))
        taken.close()
    code, out, err = run([str(free_port()), "127.0.0.1", str(free_port())])
    check(code == 1 and err == "Unable to connect :Connection refused\n",
          "no server: the connection's failure and status 1 (%d, %r)" % (code, err))
    code, out, err = run([str(free_port()), "::1", "4000"])
    check(code == 1 and err == "IPv6 addresses are not supported: ::1\n",
          "an IPv6 address: status 1 (%d, %r)" % (code, err))
    code, out, err = run([str(free_port()), "no.such.host.invalid", "4000"])
    check(code == 1 and err == "Unable to resolve no.such.host.invalid.\n",
          "a host that does not resolve: status 1 (%d, %r)" % (code, err))


def test_what_is_not_a_regular_file_is_refused_before_any_connection():
    """A record name at which something other than a regular file stands
    (itself or at the end of a link) is refused before anything is
    connected, and is left as it was: as root, /dev/null was replaced. As
    root the device is a node of the test's own (a referee that replaces
    it must not replace the machine's); others cannot replace /dev/null."""
    with tempfile.TemporaryDirectory() as folder:
        device = "/dev/null"
        if os.geteuid() == 0:
            device = os.path.join(folder, "null-device")
            os.mknod(device, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
        fifo = os.path.join(folder, "fifo")
        os.mkfifo(fifo)
        unix = os.path.join(folder, "socket")
        listening = socket.socket(socket.AF_UNIX)
        listening.bind(unix)
        link = os.path.join(folder, "to-device")
        os.symlink(device, link)
        server, port = waiting_server()
        with server, listening:
            for path, what, kind in ((device, "a character device", stat.S_ISCHR),
                                     (fifo, "a FIFO", stat.S_ISFIFO),
                                     (unix, "a socket", stat.S_ISSOCK),
                                     (link, "a character device", stat.S_ISLNK)):
                code, out, err = run([str(free_port()), "127.0.0.1", str(port), "--pgn", path],
                                     timeout=10)
                check(code == 1 and out == ""
                      and err == "Unable to write the record %s: %s, not a regular file\n"
                      % (path, what) and nobody_connected(server),
                      "--pgn %s: refused, status 1, before connecting (%r, %r)" % (path, code, err))
                check(kind(os.lstat(path).st_mode), "--pgn %s: left as it was" % path)


def test_a_record_named_by_a_link_is_written_where_it_points():
    with tempfile.TemporaryDirectory() as folder:
        os.mkdir(os.path.join(folder, "games"))
        link = os.path.join(folder, "latest.pgn")
        os.symlink("games/real.pgn", link)
        referee, white, black = start_game(["--pgn", link])
        white.sendall(move_frame("e2e4"))
        read_exactly(black, 10)
        black.close()
        white.close()
        referee.communicate(timeout=10)
        real = os.path.join(folder, "games", "real.pgn")
        record = open(real).read() if os.path.exists(real) else ""
        check(referee.returncode == 0 and "1. e4 *" in record,
              "the record is the file the link names (%d, %r)" % (referee.returncode, record))
        check(os.path.islink(link) and os.readlink(link) == "games/real.pgn",
              "the link stays a link")
        check(sorted(os.listdir(folder)) == ["games", "latest.pgn"]
              and os.listdir(os.path.join(folder, "games")) == ["real.pgn"],
              "nothing else is left: %r" % os.listdir(folder))


def start_game(extra, events_port=None):
    """A referee between the two ends, given extra arguments (and
    --events EVENTS_PORT when events_port is given)."""
    server, port = waiting_server()
    black_port = free_port()
    while black_port == events_port:
        black_port = free_port()
    if events_port is not None:
        extra = extra + ["--events", str(events_port)]
    referee = subprocess.Popen([ARGS.referee, str(black_port), "127.0.0.1", str(port)] + extra,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    server.settimeout(10)  # a referee that refused its arguments never comes
    white, _ = server.accept()
    server.close()
    black = socket.create_connection(("127.0.0.1", black_port))
    return referee, white, black


def read_line_from(stream, wanted, timeout=10):
    """Reads stream (a pipe) until a line wanted has come, for at most
    timeout seconds; returns the lines read."""
    text = b""
    deadline = time.monotonic() + timeout
    while wanted.encode() + b"\n" not in text:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([stream], [], [], left)[0]:
            break
        chunk = os.read(stream.fileno(), 4096)
        if not chunk:
            break
        text += chunk
    return text.decode().splitlines()


def test_flag_falls_without_a_move_and_the_game_goes_on():
    """With --clock, black's flag falls while nobody sends anything: the
    referee says so then, the game goes on, and the record has the time
    control, each move's time left and the result on time. A view that
    comes after white's move learns the clocks as they stand after the
    history; the feed carries the time control, the times of the join and
    of each move, the flag's ending and the clock stopped."""
    with tempfile.TemporaryDirectory() as folder:
        pgn = os.path.join(folder, "game.pgn")
        events_port = free_port()
        referee, white, black = start_game(["--pgn", pgn, "--clock", "0.05+1"], events_port)
        white.sendall(move_frame("e2e4"))
        check(read_exactly(black, 10) == move_frame("e2e4"), "e2e4 relayed")
        view = socket.create_connection(("127.0.0.1", events_port), timeout=10)
        lines = read_line_from(referee.stdout, "Black's time is up: white wins.")
        check("Black's time is up: white wins." in lines,
              "the flag fall is said when it falls, with no move to find it: %r" % lines)
        black.sendall(move_frame("e7e5"))
        check(read_exactly(white, 10) == move_frame("e7e5"), "the game goes on after the flag")
        black.close()
        check(read_exactly(white, 1) == b"", "white's connection is closed when black leaves")
        white.close()
        out, _ = referee.communicate(timeout=10)
        lines += out.splitlines()
        check(referee.returncode == 0, "the referee ends with status 0 (%d)" % referee.returncode)
        expected = ["1. e4", "Black's time is up: white wins.", "1... e5", "black has left."]
        check([l for l in lines if l in expected] == expected, "the lines in order: %r" % lines)
        events = read_feed(view)
        view.close()
        types = [e["type"] for e in events]
        check(types == ["game", "notice", "record", "joined", "move", "clock", "ending", "clock",
                        "move", "left"], "the events in order: %r" % types)
        by_type = {}
        for e in events:
            by_type.setdefault(e["type"], []).append(e)
        check(by_type["game"][0]["time_control"] == {"text": "0.05+1", "base_ms": 3000,
                                                     "increment_ms": 1000},
              "the game's time control: %r" % by_type["game"][0])
        joined, (e4, e5) = by_type["joined"][0], by_type["move"]
        late, stopped = by_type["clock"]
        flag = by_type["ending"][0]
        check(joined["white_ms"] == 3000 and joined["black_ms"] == 3000,
              "both times at the join: %r" % joined)
        check(3000 < e4["white_ms"] <= 4000 and e4["black_ms"] == 3000,
              "white's time after its move, its increment added: %r" % e4)
        check(late["running"] == "black" and late["white_ms"] == e4["white_ms"]
              and 0 < late["black_ms"] <= 3000, "the clocks as a late view joins: %r" % late)
        check(flag == {"type": "ending", "kind": "flag", "text": "Black's time is up: white wins.",
                       "result": "1-0", "side": "black"}, "the flag's ending: %r" % flag)
        check(stopped == {"type": "clock", "white_ms": e4["white_ms"], "black_ms": 0,
                          "running": None}, "the clock stopped: %r" % stopped)
        check(e5["white_ms"] == e4["white_ms"] and e5["black_ms"] == 0,
              "a move after the flag changes no time: %r" % e5)
        with open(pgn) as f:
            record = f.read()
        check('[TimeControl "3+1"]' in record and '[Result "1-0"]' in record
              and re.search(r"1\. e4 \{\[%clk 0:00:0[34]\] Black's time is up: white wins\.", record)
              and re.search(r"1\.\.\. e5 \{\[%clk 0:00:00\]\}", record),
              "the record's tag, times and result: %r" % record)


def test_max_spectators():
    """--max-spectators N seats N spectators; the next is closed at once
    with a line."""
    watch_port = free_port()
    referee, white, black = start_game(["--watch", str(watch_port), "--max-spectators", "2"])
    white.sendall(move_frame("e2e4"))
    check(read_exactly(black, 10) == move_frame("e2e4"), "e2e4 relayed")
    watching = []
    for _ in range(2):
        spectator = socket.create_connection(("127.0.0.1", watch_port), timeout=10)
        check(read_exactly(spectator, 10) == move_frame("e2e4"), "a spectator is seated")
        watching.append(spectator)
    refused = socket.create_connection(("127.0.0.1", watch_port), timeout=10)
    check(refused.recv(16) == b"", "the third spectator is closed at once")
    refused.close()
    black.sendall(move_frame("e7e5"))
    check(read_exactly(white, 10) == move_frame("e7e5"), "e7e5 relayed")
    black.close()
    check(read_exactly(white, 1) == b"", "white's connection ends when black leaves")
    white.close()
    out, err = referee.communicate(timeout=10)
    check("A spectator from 127.0.0.1 was refused: 2 are watching already." in out.splitlines()
          and referee.returncode == 0, "the refusal is one line: %r" % out)
    for spectator in watching:
        spectator.close()


def test_game_with_record():
    with tempfile.TemporaryDirectory() as folder:
        pgn = os.path.join(folder, "game.pgn")
        referee, white, black = start_game(["--pgn", pgn, "--white", "Anna \"A\".",
                                            "--black", "Ben\x07", "--computer", "black"])
        # The fool's mate: black mates on its second move.
        for mover, other, squares in ((white, black, "f2f3"), (black, white, "e7e5"),
                                      (white, black, "g2g4"), (black, white, "d8h4")):
            mover.sendall(move_frame(squares))
            check(read_exactly(other, 10) == move_frame(squares), "%s relayed" % squares)
        time.sleep(0.3)
        with open(pgn) as f:
            record = f.read()
        check("1. f3 e5 2. g4 Qh4#" in record and '[Result "0-1"]' in record,
              "the record is rewritten after every move: %r" % record)
        check('[White "Anna \'A\'."]' in record and '[Black "Ben"]' in record,
              "the players' names are the record's, as its tags keep them: %r" % record)
        black.close()
        check(read_exactly(white, 1) == b"", "white's connection is closed when black leaves")
        white.close()
        out, err = referee.communicate(timeout=10)
        lines = out.splitlines()
        check(referee.returncode == 0, "the referee ends with status 0 (%d)" % referee.returncode)
        expected = ["1. f3", "1... e5", "2. g4", "2... Qh4#", "Checkmate: black wins.",
                    "black has left."]
        check([l for l in lines if l in expected] == expected
              and "Black has joined from 127.0.0.1." in lines,
              "the scoresheet's lines in order: %r" % lines)
        check(not [name for name in os.listdir(folder) if name != "game.pgn"],
              "no temporary file is left beside the record")


def test_a_move_sent_out_of_turn_is_refused():
    """Black's program sends a move first, one of white's pawns: the
    referee knows who sent it, and the rules refuse it, whatever piece it
    moves; the record goes on as a new game from the position reached."""
    with tempfile.TemporaryDirectory() as folder:
        pgn = os.path.join(folder, "game.pgn")
        referee, white, black = start_game(["--pgn", pgn])
        for mover, other, squares in ((black, white, "f2f3"), (black, white, "e7e5")):
            mover.sendall(move_frame(squares))
            check(read_exactly(other, 10) == move_frame(squares), "%s relayed" % squares)
        black.close()
        white.close()
        out, _ = referee.communicate(timeout=10)
        lines = out.splitlines()
        check("1. f2f3 (out of turn: sent by black)" in lines and "1... e5" in lines,
              "a move out of turn is named as refused: %r" % lines)
        with open(pgn) as f:
            record = f.read()
        check("{1. f2f3 (out of turn: sent by black); the game goes on" in record.replace("\n", " ")
              and "1... e5 *" in record, "the record starts a new game after it: %r" % record)
        check('[White "White"]' in record and '[Black "Black"]' in record,
              "the players' names by default: %r" % record)


def test_killed_referee_leaves_the_last_record():
    with tempfile.TemporaryDirectory() as folder:
        pgn = os.path.join(folder, "game.pgn")
        referee, white, black = start_game(["--pgn", pgn])
        for mover, other, squares in ((white, black, "e2e4"), (black, white, "e7e5")):
            mover.sendall(move_frame(squares))
            read_exactly(other, 10)
        time.sleep(0.3)
        referee.kill()
        referee.wait()
        with open(pgn) as f:
            record = f.read()
        check("1. e4 e5 *" in record, "a killed referee leaves its last record: %r" % record)
        white.close()
        black.close()


def read_feed(view):
    """Every event of a feed, each line read as JSON, until it ends."""
    data = read_until_closed(view)
    check(data.endswith(b"\n"), "the feed ends after a whole line")
    return [json.loads(line) for line in data.decode("utf-8").splitlines()]


def test_events_feed():
    """A game with --events: a view that comes after black has joined gets
    the game event, the record, the terminal's notices, black's joining,
    the moves and the ending, and black leaving, then the feed ends; every
    line the terminal shows is an event's text, in the same order."""
    with tempfile.TemporaryDirectory() as folder:
        server, port = waiting_server()
        black_port, events_port, watch_port = free_port(), free_port(), free_port()
        while len({black_port, events_port, watch_port}) < 3:
            events_port, watch_port = free_port(), free_port()
        referee = subprocess.Popen(
            [ARGS.referee, str(black_port), "127.0.0.1", str(port), "--pgn", "game.pgn",
             "--events", str(events_port), "--watch", str(watch_port), "--white", "Anna",
             "--black", "Ben\x07", "--computer", "black"],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, cwd=folder)
        server.settimeout(10)
        white, _ = server.accept()
        server.close()
        black = socket.create_connection(("127.0.0.1", black_port))
        for mover, other, squares in ((white, black, "f2f3"), (black, white, "e7e5"),
                                      (white, black, "g2g4")):
            mover.sendall(move_frame(squares))
            check(read_exactly(other, 10) == move_frame(squares), "%s relayed" % squares)
        view = socket.create_connection(("127.0.0.1", events_port), timeout=10)
        view.sendall(b"what a view sends counts for nothing\n")
        black.sendall(move_frame("d8h4"))
        check(read_exactly(white, 10) == move_frame("d8h4"), "d8h4 relayed")
        black.close()
        check(read_exactly(white, 1) == b"", "white's connection ends when black leaves")
        white.close()
        events = read_feed(view)
        view.close()
        out, err = referee.communicate(timeout=10)
        check(referee.returncode == 0 and err == "", "the referee ends with status 0 (%r)" % err)
        check([e["text"] for e in events if "text" in e] == out.splitlines(),
              "the terminal's lines are the events' texts: %r, %r" % (out, events))
        types = [e["type"] for e in events]
        check(types == ["game", "notice", "notice", "record", "joined", "move", "move", "move",
                        "move", "ending", "left"], "the events in order: %r" % types)
        game = events[0]
        check(game["version"] == 1 and game["white"] == "Anna" and game["black"] == "Ben"
              and game["computer"] == "black" and game["record"] == os.path.join(folder, "game.pgn")
              and game["time_control"] is None and game["port"] == black_port
              and game["watch_port"] == watch_port
              and game["fen"] == "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
              "the game event: %r" % game)
        check(re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d", game["start"])
              is not None, "the start in ISO 8601 with its offset: %r" % game["start"])
        check(isinstance(game["addresses"], list)
              and all(isinstance(a, str) and not a.startswith("127.") for a in game["addresses"]),
              "the LAN addresses, loopback left out: %r" % game["addresses"])
        check(events[1]["text"] == "Connected to the server (white) at 127.0.0.1 port %d; "
              "waiting for the client (black) on port %d." % (port, black_port)
              and events[2]["text"] == "Spectators may watch on port %d." % watch_port
              and events[3] == {"type": "record", "path": os.path.join(folder, "game.pgn")},
              "the notices, then the record: %r" % events[1:4])
        check(events[8] == {"type": "move", "ply": 4, "side": "black", "text": "2... Qh4#",
                            "san": "Qh4#", "uci": "d8h4",
                            "fen": "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3"}
              and events[9] == {"type": "ending", "kind": "checkmate",
                                "text": "Checkmate: black wins.", "result": "0-1"}
              and events[10] == {"type": "left", "side": "black", "text": "black has left."},
              "the mate, its ending, black leaving: %r" % events[8:])


def test_record_that_cannot_be_written_is_said_once():
    """The record's folder goes away mid-game: one line says so, the game
    goes on; it is said again only after the record could be written since."""
    folder = tempfile.mkdtemp()
    pgn = os.path.join(folder, "game.pgn")
    events_port = free_port()
    referee, white, black = start_game(["--pgn", pgn, "--events", str(events_port)])
    view = socket.create_connection(("127.0.0.1", events_port), timeout=10)
    plies = [(white, black, "e2e4"), (black, white, "e7e5"), (white, black, "g1f3"),
             (black, white, "b8c6"), (white, black, "f1c4"), (black, white, "g8f6")]

    def play(ply):
        mover, other, squares = plies[ply]
        mover.sendall(move_frame(squares))
        check(read_exactly(other, 10) == move_frame(squares), "%s relayed" % squares)
        time.sleep(0.2)
    play(0)
    os.unlink(pgn)
    os.rmdir(folder)
    play(1)
    play(2)
    os.mkdir(folder)
    play(3)
    check(os.path.exists(pgn), "the record is written again once it can be")
    os.unlink(pgn)
    os.rmdir(folder)
    play(4)
    play(5)
    black.close()
    white.close()
    events = read_feed(view)
    view.close()
    out, err = referee.communicate(timeout=10)
    failures = [line for line in out.splitlines() if line.startswith("Unable to write the record")]
    check(len(failures) == 2 and "3. Bc4" in out.splitlines() and referee.returncode == 0,
          "each failure to write the record is said once, the game goes on: %r" % out)
    said = [e for e in events if e["type"] == "record" and "error" in e]
    check([e["text"] for e in said] == failures
          and all(e["path"] == pgn and e["error"] == "No such file or directory" for e in said),
          "each failure is a record event with the error and the line: %r" % said)
    records = [e for e in events if e["type"] == "record"]
    check([("error" in e) for e in records] == [False, True, False, True]
          and records[2] == {"type": "record", "path": pgn},
          "the record kept, failing, written again, failing: %r" % records)


class Renames:
    """Counts the files renamed into a folder, as inotify reports them
    (IN_MOVED_TO): each rewrite of a record is one. The names they leave
    (IN_MOVED_FROM) are watched too: inotify merges an event into the one
    before it when both are the same, and two renames to one name, one
    after the other, would count once."""
    IN_MOVED_FROM = 0x40
    IN_MOVED_TO = 0x80

    def __init__(self, folder):
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        if self.fd < 0 or self.libc.inotify_add_watch(
                self.fd, folder.encode(), self.IN_MOVED_FROM | self.IN_MOVED_TO) < 0:
            raise OSError(ctypes.get_errno(), "inotify")
        self.counts = {}

    def count(self, name):
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                break
            at = 0
            while at < len(data):
                _, mask, _, length = struct.unpack_from("iIII", data, at)
                moved = data[at + 16:at + 16 + length].rstrip(b"\0").decode()
                if mask & self.IN_MOVED_TO:
                    self.counts[moved] = self.counts.get(moved, 0) + 1
                at += 16 + length
        return self.counts.get(name, 0)

    def close(self):
        os.close(self.fd)


def test_a_quick_game_is_written_once_an_interval_and_its_last_move_soon():
    """Moves one after the other as fast as they are relayed: the record is
    rewritten at most once every 50 ms, not after every move (each rewrite
    takes the whole record's time), and its last move reaches the disk
    while the game goes on, without another move to wake the referee."""
    with tempfile.TemporaryDirectory() as folder:
        pgn = os.path.join(folder, "game.pgn")
        referee, white, black = start_game(["--pgn", pgn])
        time.sleep(0.2)
        renames = Renames(folder)
        # The knights out and back, then a pawn move found nowhere else in
        # the record.
        moves = ["g1f3", "g8f6", "f3g1", "f6g8"] * 75 + ["e2e4"]
        began = time.monotonic()
        for ply, squares in enumerate(moves):
            mover, other = (white, black) if ply % 2 == 0 else (black, white)
            mover.sendall(move_frame(squares))
            check(read_exactly(other, 10) == move_frame(squares), "ply %d relayed" % ply)
        deadline = time.monotonic() + 10
        record = ""
        while not re.search(r"\be4\b", record) and time.monotonic() < deadline:
            time.sleep(0.005)
            with open(pgn) as f:
                record = f.read()
        elapsed = time.monotonic() - began
        writes = renames.count("game.pgn")
        renames.close()
        check(re.search(r"\be4\b", record),
              "the last move reaches the record while the game goes on: %r" % record[-200:])
        check(writes <= elapsed / 0.05 + 2,
              "%d rewrites for %d moves in %.0f ms: at most one every 50 ms"
              % (writes, len(moves), elapsed * 1000))
        black.close()
        white.close()
        referee.communicate(timeout=10)


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def test_held_back_side_that_resets_leaves_the_referee_idle():
    """A side held back (the other does not read) that then resets: the
    referee does not read it while its direction is full, and must not spin
    on the reset socket meanwhile (it burnt a whole core)."""
    referee, white, black = start_game([])
    white.setblocking(False)
    chunk = frame(7, b"") * 8192
    end = time.monotonic() + 1
    while time.monotonic() < end:
        try:
            white.send(chunk)
        except BlockingIOError:
            time.sleep(0.01)
    white.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    white.close()
    time.sleep(0.3)
    before = cpu_seconds(referee.pid)
    time.sleep(1)
    used = cpu_seconds(referee.pid) - before
    check(used < 0.5, "the referee used %.2f s of CPU in 1 s, waiting" % used)
    black.close()
    referee.communicate(timeout=10)
    check(referee.returncode == 0, "the referee ends with status 0 (%d)" % referee.returncode)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--referee", required=True)
    parser.add_argument("--version", required=True, help="the project's version")
    ARGS = parser.parse_args()
    test_arguments()
    test_failures_before_any_connection()
    test_what_is_not_a_regular_file_is_refused_before_any_connection()
    test_a_record_named_by_a_link_is_written_where_it_points()
    test_game_with_record()
    test_flag_falls_without_a_move_and_the_game_goes_on()
    test_events_feed()
    test_a_move_sent_out_of_turn_is_refused()
    test_max_spectators()
    test_killed_referee_leaves_the_last_record()
    test_held_back_side_that_resets_leaves_the_referee_idle()
    test_record_that_cannot_be_written_is_said_once()
    test_a_quick_game_is_written_once_an_interval_and_its_last_move_soon()
    return verdict("referee command line")


if __name__ == "__main__":
    sys.exit(main())
