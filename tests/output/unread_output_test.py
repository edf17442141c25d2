#!/usr/bin/env python3
"""The programs beside the game's windows with their standard output a pipe
that nobody reads: the referee relays 2,000 plies, then serves 5,000
spectators that come and go, and the engine peer plays 2,000 plies; every
frame arrives and each program ends promptly once the game is over.

The pipe is made as small as a pipe can be (one page): a program that waits
for its output stops within a few hundred lines, however short its lines.
The lines that did fit are the program's first ones.

Usage: unread_output_test.py --referee BIN --peer BIN --fake BIN
"""
import argparse
import fcntl
import os
import shlex
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from child_output import held_by  # noqa: E402
from cli_checks import check, verdict  # noqa: E402
from peer_wire import free_port, move_frame, read_exactly  # noqa: E402

ARGS = None
# How long a frame may take to arrive before the program counts as stuck.
STUCK_SECONDS = 10
PLIES = 2000
SPECTATOR_CYCLES = 5000
# A knight each, out and back: legal for ever, drawn by repetition early on.
SHUFFLE = ["g1f3", "g8f6", "f3g1", "f6g8"]


class UnreadPipe:
    """A one-page pipe: its write end for a program's output, its read end
    kept open and not read until the test is over."""

    def __init__(self):
        self.read_end, self.write_end = os.pipe()
        fcntl.fcntl(self.write_end, fcntl.F_SETPIPE_SZ, 4096)

    def given(self):
        """Closes our copy of the write end once the program has it."""
        os.close(self.write_end)

    def contents(self):
        """What the pipe holds (read once the program has ended)."""
        text = held_by(self.read_end)
        os.close(self.read_end)
        return text


def stuck(process, text):
    """Notes a program that stopped relaying or playing, and kills it."""
    check(False, text)
    process.kill()
    process.wait()


def ended(process, what):
    """Waits for process to end by itself; its status, or None (killed)."""
    try:
        return process.wait(timeout=STUCK_SECONDS)
    except subprocess.TimeoutExpired:
        check(False, "%s did not end within %d s" % (what, STUCK_SECONDS))
        process.kill()
        process.wait()
        return None


def relayed(sender, receiver, frame):
    """Sends frame; true when it arrives whole in time."""
    sender.sendall(frame)
    try:
        return read_exactly(receiver, len(frame), STUCK_SECONDS) == frame
    except socket.timeout:
        return False


def start_referee(extra, output):
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    black_port = free_port()
    referee = subprocess.Popen(
        [ARGS.referee, str(black_port), "127.0.0.1", str(listener.getsockname()[1])] + extra,
        stdin=subprocess.DEVNULL, stdout=output.write_end, stderr=subprocess.PIPE)
    output.given()
    white, _ = listener.accept()
    listener.close()
    black = socket.create_connection(("127.0.0.1", black_port), timeout=STUCK_SECONDS)
    return referee, white, black


def finish_referee(referee, white, black, output, what):
    black.close()
    check(read_exactly(white, 1, STUCK_SECONDS) == b"",
          "%s: white's connection is closed when black leaves" % what)
    white.close()
    status = ended(referee, "%s: the referee" % what)
    err = referee.stderr.read().decode(errors="replace")
    check(status == 0 and err == "", "%s: status %r, stderr %r" % (what, status, err))
    shown = output.contents()
    check(shown.startswith("Connected to the server (white) at 127.0.0.1"),
          "%s: the first lines are shown: %r" % (what, shown[:200]))


def test_referee_plies():
    output = UnreadPipe()
    referee, white, black = start_referee([], output)
    sides = (white, black)
    for ply in range(PLIES):
        if not relayed(sides[ply % 2], sides[1 - ply % 2], move_frame(SHUFFLE[ply % 4])):
            return stuck(referee, "plies: ply %d was not relayed within %d s"
                         % (ply + 1, STUCK_SECONDS))
    finish_referee(referee, white, black, output, "plies")


def test_referee_spectators():
    output = UnreadPipe()
    watch_port = free_port()
    referee, white, black = start_referee(["--watch", str(watch_port)], output)
    first = move_frame("e2e4")
    check(relayed(white, black, first), "spectators: the first ply was not relayed")
    for cycle in range(SPECTATOR_CYCLES):
        try:
            with socket.create_connection(("127.0.0.1", watch_port),
                                          timeout=STUCK_SECONDS) as spectator:
                got = read_exactly(spectator, len(first), STUCK_SECONDS)
        except OSError:
            got = None
        if got != first:
            return stuck(referee, "spectators: spectator %d was not served within %d s (got %r)"
                         % (cycle + 1, STUCK_SECONDS, got))
    if not (relayed(black, white, move_frame("e7e5")) and relayed(white, black, move_frame("g1f3"))):
        return stuck(referee, "spectators: the plies after them were not relayed")
    finish_referee(referee, white, black, output, "spectators")


def test_engine_peer_plies():
    with tempfile.TemporaryDirectory() as folder:
        engine = os.path.join(folder, "engine")
        replies = [SHUFFLE[ply % 4] for ply in range(0, PLIES, 2)]
        with open(engine, "w") as f:
            f.write("#!/bin/sh\nexec %s %s\n" % (ARGS.fake, " ".join(map(shlex.quote, replies))))
        os.chmod(engine, 0o755)
        output = UnreadPipe()
        port = free_port()
        peer = subprocess.Popen([ARGS.peer, "server", str(port), "--engine", engine,
                                 "--movetime", "1"], stdin=subprocess.DEVNULL,
                                stdout=output.write_end, stderr=subprocess.PIPE)
        output.given()
        deadline = time.monotonic() + STUCK_SECONDS
        while True:
            try:
                sock = socket.create_connection(("127.0.0.1", port), timeout=STUCK_SECONDS)
                break
            except OSError:
                if time.monotonic() > deadline or peer.poll() is not None:
                    return stuck(peer, "engine peer: nothing listens on port %d" % port)
                time.sleep(0.02)
        for ply in range(0, PLIES, 2):
            frame = move_frame(SHUFFLE[ply % 4])
            try:
                got = read_exactly(sock, len(frame), STUCK_SECONDS)
            except socket.timeout:
                got = None
            if got != frame:
                sock.close()
                return stuck(peer, "engine peer: the engine's move at ply %d did not arrive"
                             " within %d s (got %r)" % (ply + 1, STUCK_SECONDS, got))
            if ply + 1 < PLIES:
                sock.sendall(move_frame(SHUFFLE[(ply + 1) % 4]))
        sock.close()
        status = ended(peer, "the engine peer")
        err = peer.stderr.read().decode(errors="replace")
        check(status == 0 and err == "", "engine peer: status %r, stderr %r" % (status, err))
        shown = output.contents()
        check(shown.startswith("Engine: Fake Engine 1.0"),
              "engine peer: the first lines are shown: %r" % shown[:200])


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--referee", required=True)
    parser.add_argument("--peer", required=True)
    parser.add_argument("--fake", required=True)
    ARGS = parser.parse_args()
    for test in (test_referee_plies, test_referee_spectators, test_engine_peer_plies):
        started = time.monotonic()
        test()
        print("%s: %.1f s" % (test.__name__, time.monotonic() - started))
    return verdict("programs with their output unread")


if __name__ == "__main__":
    sys.exit(main())
