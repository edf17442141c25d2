#!/usr/bin/env python3
"""The engine_peer program as a user runs it: exit statuses, what it says on
standard output and standard error, the default engine found on PATH, and a
short game over 127.0.0.1 against this script playing the peer, with the
scripted fake engine standing in for a real one.

Usage: cli_test.py --peer BIN --fake BIN --version VERSION
"""
import argparse
import os
import shlex
import socket
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from cli_checks import check, verdict  # noqa: E402
from peer_wire import free_port, move_frame, read_exactly  # noqa: E402

ARGS = None


def run(args, env=None, timeout=60, program=None):
    result = subprocess.run([program or ARGS.peer] + args, capture_output=True, text=True,
                            env=env, timeout=timeout, stdin=subprocess.DEVNULL)
    return result.returncode, result.stdout, result.stderr


def wrapper(folder, name, replies):
    """An executable that runs the fake engine with replies: --engine takes
    no arguments, so the script carries them."""
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write("#!/bin/sh\nexec %s %s\n" % (ARGS.fake, " ".join(shlex.quote(r) for r in replies)))
    os.chmod(path, 0o755)
    return path


def test_bad_arguments():
    usage = "usage: engine_peer server PORT [options]\n"
    for args, fault in (
            ([], "say server or client"),
            (["server"], "server needs PORT"),
            (["server", "4000", "--skill", "30"], "--skill must be a level from 0 to 20, not '30'"),
            (["client", "localhost", "4000", "--ponder"], "unknown option '--ponder'"),
            (["server", "4000", "--pgn"], "--pgn needs a file name"),
            (["server", "4000", "--pgn", ""], "--pgn needs a file name"),
            # Refused before any engine is looked for.
            (["client", "", "4999", "--engine", "/nonexistent/engine"], "HOST is empty")):
        status, out, err = run(args)
        check(status == 2, "%r: status %r" % (args, status))
        check(err == "engine_peer: %s (try 'engine_peer --help')\n" % fault,
              "%r: stderr %r" % (args, err))
        check(out == "", "%r: stdout %r" % (args, out))
    for args in (["--help"], ["-h"], ["server", "4000", "--help"], ["serve", "-h"]):
        status, out, err = run(args)
        check(status == 0 and out.startswith(usage) and "a UCI\nchess engine chooses the moves" in out
              and err == "", "%r: %r %r %r" % (args, status, out, err))
    status, out, err = run(["--version"])
    check(status == 0 and out == "engine_peer (Velmora chess) %s\n" % ARGS.version and err == "",
          "--version: %r %r %r" % (status, out, err))


def test_usage_names_the_command(folder):
    """Started under another name (the installed command is a link or a
    copy), the program's messages and usage use that name."""
    link = os.path.join(folder, "velmora-computer")
    os.symlink(os.path.abspath(ARGS.peer), link)
    status, out, err = run(["serve"], program=link)
    check(status == 2 and err == "velmora-computer: unknown mode 'serve'"
          " (try 'velmora-computer --help')\n", "renamed: %r %r" % (status, err))
    status, out, err = run(["--help"], program=link)
    check(status == 0 and out.startswith(
        "usage: velmora-computer server PORT [options]\n"
        "       velmora-computer client HOST PORT [options]\n")
        and "engine_peer" not in out, "renamed --help: %r %r" % (status, out))
    status, out, err = run(["--version"], program=link)
    check(status == 0 and out == "velmora-computer (Velmora chess) %s\n" % ARGS.version,
          "renamed --version: %r %r" % (status, out))


def test_engine_not_found():
    port = free_port()
    env = dict(os.environ, PATH="/nonexistent/bin")
    status, out, err = run(["server", str(port), "--engine", "/nonexistent/engine"], env)
    check(status == 1, "missing engine: status %r" % status)
    check(err == "No chess engine found: tried /nonexistent/engine. Debian's stockfish package"
          " provides one (apt-get install stockfish); another UCI engine can be given with"
          " --engine PATH.\n", "missing engine: stderr %r" % err)
    check(out == "", "missing engine: stdout %r" % out)


def test_connection_refused(folder):
    engine = wrapper(folder, "refused-engine", [])
    status, out, err = run(["client", "127.0.0.1", str(free_port()), "--engine", engine])
    check(status == 1, "refused: status %r" % status)
    check(err == "Unable to connect :Connection refused\n", "refused: stderr %r" % err)
    check(out == "Engine: Fake Engine 1.0 (%s)\n" % engine, "refused: stdout %r" % out)


def test_an_ipv6_address_is_refused_before_the_engine_starts(folder):
    log = os.path.join(folder, "ipv6-engine.log")
    engine = wrapper(folder, "ipv6-engine", ["--log", log])
    status, out, err = run(["client", "::1", str(free_port()), "--engine", engine])
    check(status == 1 and err == "IPv6 addresses are not supported: ::1\n" and out == ""
          and not os.path.exists(log), "::1: %r %r %r" % (status, out, err))


def test_engine_faults(folder):
    """Engines that are no use: each ends the program with its message and
    status 1, however fast it writes."""
    # Lines without end instead of an answer: the handshake's deadline holds.
    status, out, err = run(["server", str(free_port()), "--engine", "/usr/bin/yes"])
    check(status == 1, "yes: status %r" % status)
    check(err == 'The engine /usr/bin/yes did not answer "uci" with "uciok" within 5000 ms:'
          " is it a UCI chess engine?\n", "yes: stderr %r" % err)

    # No move in the initial position, where white has twenty.
    engine = wrapper(folder, "no-move-engine", ["none"])
    out, err = failed_at_once(engine, "no move")
    check(err == 'The engine answered "bestmove (none)" (no move), but white has a move in the'
          " position rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n",
          "no move: stderr %r" % err)
    check("Stalemate" not in out, "no move: stdout %r" % out)


def test_the_engines_name_is_printed_escaped(folder):
    engine = wrapper(folder, "odd-name-engine", ["--name", "\x1b]0;owned\x07Evil\x1b[2J"])
    status, out, err = run(["client", "127.0.0.1", str(free_port()), "--engine", engine])
    check(status == 1, "odd name: status %r" % status)
    check(out == "Engine: \\x1b]0;owned\\x07Evil\\x1b[2J (%s)\n" % engine,
          "odd name: stdout %r" % out)
    check("\x1b" not in out + err, "odd name: an escape reached the terminal")


def test_a_peer_gone_while_the_engine_thinks_ends_it_at_once(folder):
    """The player's window closes while the engine thinks for a minute: the
    program tells the engine to stop, then to quit, and ends at once."""
    log = os.path.join(folder, "thinking.log")
    engine = wrapper(folder, "thinking-engine", ["--log", log, "think"])
    peer, port, sock = start_server(["--engine", engine, "--movetime", "60000"])
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and not (
            os.path.exists(log) and "go movetime 60000\n" in open(log).read()):
        time.sleep(0.01)
    sock.close()
    closed = time.monotonic()
    try:
        out, err = peer.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        peer.kill()
        out, err = peer.communicate()
    took = time.monotonic() - closed
    print("engine peer ended %.3f s after the window closed at --movetime 60000" % took)
    check(took < 0.5, "the engine peer took %.3f s to end" % took)
    check(peer.returncode == 0, "thinking: status %r, stderr %r" % (peer.returncode, err))
    check(out.endswith("the engine plays white.\nThe peer has left.\n"), "thinking: stdout %r" % out)
    with open(log) as f:
        lines = f.read().splitlines()
    check(lines[-3:] == ["go movetime 60000", "stop", "quit"], "thinking: the engine got %r" % lines)


def start_server(args, env=None):
    """Starts an engine peer server on a free port; returns it and a socket
    connected to it."""
    port = free_port()
    peer = subprocess.Popen([ARGS.peer, "server", str(port)] + args, env=env, text=True,
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    deadline = time.monotonic() + 30
    while True:
        try:
            return peer, port, socket.create_connection(("127.0.0.1", port), timeout=30)
        except OSError:
            if time.monotonic() > deadline or peer.poll() is not None:
                raise
            time.sleep(0.02)


def test_a_closed_standard_output_does_not_end_the_game(folder):
    """Its output going away (`| head` ended) is no reason to stop: what
    cannot be written is dropped, the game goes on and ends as usual."""
    engine = wrapper(folder, "unheard-engine", ["e2e4", "g1f3"])
    reading, writing = os.pipe()
    os.close(reading)
    port = free_port()
    peer = subprocess.Popen([ARGS.peer, "server", str(port), "--engine", engine, "--movetime",
                             "20"], stdin=subprocess.DEVNULL, stdout=writing,
                            stderr=subprocess.PIPE, text=True)
    os.close(writing)
    deadline = time.monotonic() + 30
    sock = None
    while sock is None:
        try:
            sock = socket.create_connection(("127.0.0.1", port), timeout=30)
        except OSError:
            if time.monotonic() > deadline or peer.poll() is not None:
                break
            time.sleep(0.02)
    check(sock is not None, "closed output: the peer is served (status %r)" % peer.poll())
    if sock is None:
        return
    check(read_exactly(sock, 10) == move_frame("e2e4"), "closed output: the engine's first move")
    sock.sendall(move_frame("e7e5"))
    check(read_exactly(sock, 10) == move_frame("g1f3"), "closed output: the engine's second move")
    sock.close()
    _, err = peer.communicate(timeout=30)
    check(peer.returncode == 0 and err == "",
          "closed output: status 0 when the peer leaves (%r, %r)" % (peer.returncode, err))


def failed_at_once(engine, what):
    """Serves a peer with engine, which fails before its first move: the
    peer's connection closes with no byte sent and the program ends with
    status 1; returns its stdout and stderr."""
    peer, port, sock = start_server(["--engine", engine])
    check(read_exactly(sock, 10) == b"", "%s: the connection closes" % what)
    sock.close()
    out, err = peer.communicate(timeout=30)
    check(peer.returncode == 1, "%s: status %r" % (what, peer.returncode))
    return out, err


def test_game_ends_when_the_peer_leaves(folder):
    # Found as "stockfish" on PATH, the default engine.
    engine = wrapper(folder, "stockfish", ["e2e4", "g1f3"])
    env = dict(os.environ, PATH=folder)
    peer, port, sock = start_server(["--movetime", "20"], env)
    check(read_exactly(sock, 10) == move_frame("e2e4"), "the engine's first move")
    sock.sendall(move_frame("e7e5"))
    check(read_exactly(sock, 10) == move_frame("g1f3"), "the engine's second move")
    sock.close()
    out, err = peer.communicate(timeout=30)
    check(peer.returncode == 0, "game: status %r, stderr %r" % (peer.returncode, err))
    check(out == "Engine: Fake Engine 1.0 (%s)\nWaiting for a client on port %d\n"
          "Connected to 127.0.0.1; the engine plays white.\ne2e4\ne7e5\ng1f3\n"
          "The peer has left.\n" % (engine, port), "game: stdout %r" % out)
    check(err == "", "game: stderr %r" % err)


def test_the_record_and_every_ending(folder):
    """--pgn keeps the record, the engine's name in its colour's tag; the
    player's mate is announced after his move, and the record loads whole
    in an independent reader."""
    engine = wrapper(folder, "mated-engine", ["f2f3", "g2g4", "none"])
    record = os.path.join(folder, "game.pgn")
    peer, port, sock = start_server(["--engine", engine, "--movetime", "20", "--pgn", record])
    check(read_exactly(sock, 10) == move_frame("f2f3"), "record: the engine's first move")
    sock.sendall(move_frame("e7e5"))
    check(read_exactly(sock, 10) == move_frame("g2g4"), "record: the engine's second move")
    sock.sendall(move_frame("d8h4"))
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and "Qh4#" not in (open(record).read() if os.path.exists(record) else ""):
        time.sleep(0.01)
    sock.close()
    out, err = peer.communicate(timeout=30)
    check(peer.returncode == 0 and err == "", "record: status %r, stderr %r" % (peer.returncode, err))
    check(out.endswith("f2f3\ne7e5\ng2g4\nd8h4\nCheckmate: black wins.\nThe peer has left.\n"),
          "record: stdout %r" % out)
    with open(record) as f:
        text = f.read()
    check('[White "Fake Engine 1.0"]\n[Black "?"]\n[Result "0-1"]\n' in text, "record: tags %r" % text)
    check("\n1. f3 e5 2. g4 Qh4# {Checkmate: black wins.} 0-1\n" in text, "record: moves %r" % text)
    checker = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pgn", "check_pgn.sh")
    result = subprocess.run([checker, record], capture_output=True, text=True, timeout=300)
    check(result.returncode == 0 and result.stdout.startswith("game 1: 4 plies, result 0-1, fen "),
          "record: chess.js read %r %r" % (result.stdout, result.stderr))


def test_a_level_sets_the_engines_skill_and_time_and_names_its_side(folder):
    """--level Casual reaches the engine as its table's skill and thinking
    time, and the record names the engine's side with the level."""
    log = os.path.join(folder, "level.log")
    engine = wrapper(folder, "level-engine", ["--log", log, "e2e4"])
    record = os.path.join(folder, "level.pgn")
    peer, port, sock = start_server(["--engine", engine, "--level", "casual", "--pgn", record])
    check(read_exactly(sock, 10) == move_frame("e2e4"), "level: the engine's first move")
    sock.close()
    out, err = peer.communicate(timeout=30)
    check(peer.returncode == 0 and err == "", "level: status %r, stderr %r" % (peer.returncode, err))
    check("\nLevel: Casual (skill 3, 100 ms a move).\n" in out, "level: stdout %r" % out)
    with open(log) as f:
        lines = f.read().splitlines()
    check("setoption name Skill Level value 3" in lines and "go movetime 100" in lines,
          "level: the engine got %r" % lines)
    with open(record) as f:
        text = f.read()
    check('[White "Fake Engine 1.0 (Casual)"]\n' in text, "level: tags %r" % text)


def test_a_record_that_fails_mid_game_is_said_once_and_the_game_goes_on(folder):
    """The record's folder goes away mid-game (as a full disk fails it): one
    line says so, the game goes on, and ends with status 0."""
    engine = wrapper(folder, "recorded-engine", ["e2e4", "g1f3", "f1c4"])
    games = os.path.join(folder, "games")
    os.mkdir(games)
    record = os.path.join(games, "game.pgn")
    peer, port, sock = start_server(["--engine", engine, "--movetime", "20", "--pgn", record])
    check(read_exactly(sock, 10) == move_frame("e2e4"), "failing record: the engine's first move")
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline and "1. e4" not in open(record).read():
        time.sleep(0.01)
    os.unlink(record)
    os.rmdir(games)
    sock.sendall(move_frame("e7e5"))
    check(read_exactly(sock, 10) == move_frame("g1f3"), "failing record: the game goes on")
    sock.sendall(move_frame("b8c6"))
    check(read_exactly(sock, 10) == move_frame("f1c4"), "failing record: and on")
    sock.close()
    out, err = peer.communicate(timeout=30)
    said = ("Unable to write the record %s: No such file or directory; the game goes on, and the"
            " record is written again when it can be." % record)
    lines = out.splitlines()
    check(peer.returncode == 0 and err == "" and lines.count(said) == 1
          and [l for l in lines if l != said][-6:]
          == ["e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "The peer has left."],
          "failing record: said once, status 0 (%r, %r, %r)" % (peer.returncode, out, err))


def test_an_unwritable_record_is_reported_before_connecting(folder):
    engine = wrapper(folder, "unused-engine", ["e2e4"])
    record = os.path.join(folder, "missing", "game.pgn")
    # Nobody listens on the port: a connection attempt would fail otherwise.
    status, out, err = run(["client", "127.0.0.1", str(free_port()), "--engine", engine,
                            "--pgn", record])
    check(status == 1, "unwritable record: status %r" % status)
    check(err == "Unable to write the record %s: No such file or directory\n" % record,
          "unwritable record: stderr %r" % err)
    check(out == "", "unwritable record: stdout %r" % out)
    # Something that is not a regular file, refused before the engine is
    # started: a FIFO would have been replaced by the record.
    fifo = os.path.join(folder, "fifo.pgn")
    os.mkfifo(fifo)
    status, out, err = run(["client", "127.0.0.1", str(free_port()), "--engine",
                            os.path.join(folder, "no-such-engine"), "--pgn", fifo], timeout=10)
    check(status == 1 and out == ""
          and err == "Unable to write the record %s: a FIFO, not a regular file\n" % fifo,
          "a FIFO as the record: refused first, status 1 (%r, %r, %r)" % (status, out, err))
    check(stat.S_ISFIFO(os.lstat(fifo).st_mode), "the FIFO is left as it was")


def test_engine_death_ends_the_game(folder):
    engine = wrapper(folder, "dying-engine", ["die"])
    out, err = failed_at_once(engine, "engine death")
    check(err == "The engine %s ended (exit status 3)\n" % engine, "engine death: stderr %r" % err)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--peer", required=True)
    parser.add_argument("--fake", required=True)
    parser.add_argument("--version", required=True, help="the project's version")
    ARGS = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        test_bad_arguments()
        test_engine_not_found()
        test_connection_refused(folder)
        test_an_ipv6_address_is_refused_before_the_engine_starts(folder)
        test_game_ends_when_the_peer_leaves(folder)
        test_a_closed_standard_output_does_not_end_the_game(folder)
        test_engine_death_ends_the_game(folder)
        test_the_record_and_every_ending(folder)
        test_a_level_sets_the_engines_skill_and_time_and_names_its_side(folder)
        test_an_unwritable_record_is_reported_before_connecting(folder)
        test_a_record_that_fails_mid_game_is_said_once_and_the_game_goes_on(folder)
        test_usage_names_the_command(folder)
        test_engine_faults(folder)
        test_the_engines_name_is_printed_escaped(folder)
        test_a_peer_gone_while_the_engine_thinks_ends_it_at_once(folder)
    return verdict("engine_peer command line")


if __name__ == "__main__":
    sys.exit(main())
