#!/usr/bin/env python3
"""The server and client programs at the edges of their command line and
terminal, with no display: --help and --version, closed standard streams,
and words far longer than any answer.

Usage: cli_test.py --server BIN --client BIN --version TEXT [--sanitized]
"""
import argparse
import os
import socket
import subprocess
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from cli_checks import check, verdict  # noqa: E402
from child_output import draining  # noqa: E402
from peer_wire import read_until_closed  # noqa: E402

ARGS = None
MAX_WORD = 4096
PORT_PROMPT = "Entrez le port a ecouter: "
CLIENT_PROMPTS = "Entrez le IP auquel se connecter:\nEntrez le port auquel se connecter: "


def no_display():
    return {k: v for k, v in os.environ.items() if k != "DISPLAY"}


PEAK = {}  # binary -> the largest resident size one run of it reached, bytes


def run(binary, args=(), answers=b"", timeout=60):
    """Runs a program with answers on standard input; notes its peak
    resident size in PEAK."""
    process = subprocess.Popen([binary] + list(args), stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               env=no_display())
    # Each pipe served by a thread of its own: a program that stops reading
    # its input must not block us.
    out, err = bytearray(), bytearray()
    threads = [threading.Thread(target=feed, args=(process.stdin, answers), daemon=True),
               draining(process.stdout, out), draining(process.stderr, err)]
    for thread in threads:
        thread.start()
    status = None
    for _ in range(timeout * 100):
        pid, wait_status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid:
            status = os.waitstatus_to_exitcode(wait_status)
            process.returncode = status
            PEAK[binary] = usage.ru_maxrss * 1024
            break
        threading.Event().wait(0.01)
    if status is None:
        process.kill()
        process.wait()
        status = "still running after %d s" % timeout
    for thread in threads[1:]:
        thread.join(10)
    return status, out.decode(errors="replace"), err.decode(errors="replace")


def feed(pipe, answers):
    """answers: bytes, or a list of byte strings written one after another
    (a long input made of one repeated piece takes no memory here)."""
    try:
        for piece in ([answers] if isinstance(answers, bytes) else answers):
            pipe.write(piece)
        pipe.close()
    except (BrokenPipeError, ValueError):
        pass  # the program has stopped reading: what it read is what counts


def identity():
    name = socket.gethostname()
    return 'Je suis "%s" a %s\n\n' % (name, socket.gethostbyname(name))


def test_help_and_version():
    # Answered wherever they stand, whatever else the line holds, without
    # the dialogue.
    for binary, name in ((ARGS.server, "server"), (ARGS.client, "client")):
        for args in (["--help"], ["-h"], ["x", "--help"], ["--help", "--version"]):
            status, out, err = run(binary, args, b"abc\n")
            check(status == 0, "%s %r: status %r" % (name, args, status))
            check(out.startswith("usage: %s [--help | --version]\n" % name),
                  "%s %r: %r" % (name, args, out))
            check("asks on the terminal" in out, "%s --help does not say it asks: %r" % (name, out))
            check("Entrez" not in out, "%s --help ran the dialogue: %r" % (name, out))
            check(err == "", "%s --help: stderr %r" % (name, err))
        for args in (["--version"], ["-x", "--version"]):
            status, out, err = run(binary, args, b"abc\n")
            check(status == 0, "%s %r: status %r" % (name, args, status))
            check(out == "%s (Velmora chess) %s\n" % (name, ARGS.version),
                  "%s %r: %r" % (name, args, out))
            check(err == "", "%s --version: stderr %r" % (name, err))
    # Anything else is no argument of theirs: one line says so, and the
    # dialogue does not run.
    for args, fault in ((["--versions"], "unknown option '--versions'"),
                        (["-display", ":0"], "unknown option '-display'"),
                        (["help"], "unexpected argument 'help'"),
                        (["4000"], "unexpected argument '4000'")):
        for binary, name in ((ARGS.server, "server"), (ARGS.client, "client")):
            status, out, err = run(binary, args, b"abc\n")
            check(status == 2 and out == ""
                  and err == "%s: %s (try '%s --help')\n" % (name, fault, name),
                  "%s %r: status %r, %r, %r" % (name, args, status, out, err))


def closed_streams(binary, closed, connect):
    """Runs binary without a display and with the descriptors in closed
    closed; connect(answers_for) gets the program connected and returns the
    connection. Whatever the program writes to its standard streams must not
    reach the game connection: it sends nothing before its window is up."""
    def start(answers):
        def close_them():
            for fd in closed:
                os.close(fd)
        process = subprocess.Popen([binary], stdin=subprocess.PIPE, env=no_display(),
                                   stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, preexec_fn=close_them,
                                   close_fds=True)
        process.stdin.write(answers)
        process.stdin.close()
        return process
    process, connection = connect(start)
    with connection:
        received = read_until_closed(connection, 30)
    status = process.wait(30)
    check(received == b"", "%s with %r closed sent %r into the connection"
          % (os.path.basename(binary), closed, received[:200]))
    check(status == 1, "%s with %r closed: status %r" % (os.path.basename(binary), closed, status))


def test_closed_standard_streams():
    def server_connect(start):
        # The free port found can be taken by another program before the
        # server listens on it (the server then ends at once): a new one is
        # tried then.
        for _ in range(5):
            with socket.socket() as probe:
                probe.bind(("127.0.0.1", 0))
                port = probe.getsockname()[1]
            process = start(b"%d\n" % port)
            for _ in range(1000):
                try:
                    return process, socket.create_connection(("127.0.0.1", port), timeout=1)
                except OSError:
                    if process.poll() is not None:
                        break
                    threading.Event().wait(0.01)
            else:
                raise AssertionError("the server never listened")
        raise AssertionError("the server ended before it listened, on five free ports")

    def client_connect(start):
        with socket.socket() as listener:
            listener.bind(("127.0.0.1", 0))
            listener.listen(1)
            listener.settimeout(30)
            process = start(b"127.0.0.1\n%d\n" % listener.getsockname()[1])
            connection, _ = listener.accept()
            return process, connection

    # Both the listening and the accepted socket would take a closed slot.
    closed_streams(ARGS.server, (1, 2), server_connect)
    closed_streams(ARGS.server, (2,), server_connect)
    closed_streams(ARGS.client, (2,), client_connect)
    closed_streams(ARGS.client, (1, 2), client_connect)


def test_long_words():
    # The port: a word longer than what is kept is invalid however it
    # starts, and reading it takes no memory in proportion.
    # A port kept bound here, so that a program that took the long word for
    # it fails at once instead of waiting on it.
    taken = socket.socket()
    taken.bind(("127.0.0.1", 0))
    port = b"%d" % taken.getsockname()[1]
    cases = [
        (ARGS.server, b"0" * (MAX_WORD + 1 - len(port)) + port + b"\n", PORT_PROMPT),
        (ARGS.client, b"127.0.0.1 " + b"0" * (MAX_WORD + 1 - len(port)) + port + b"\n",
         CLIENT_PROMPTS),
    ]
    for binary, answers, prompts in cases:
        status, out, err = run(binary, [], answers)
        check(status == 1 and out == prompts + "Invalid port number.\n" and err == "",
              "%s with a %d-byte port: status %r, %r, %r"
              % (os.path.basename(binary), len(answers), status, out[-100:], err))
    taken.close()
    # Reading a word takes no memory in proportion to its length. (A child's
    # peak size counts this process's own from before it started the
    # program: the input is fed in pieces, never held whole.)
    huge = 128 << 20
    piece = 1 << 20
    for binary, answers, prompts in (
            (ARGS.server, [b"9" * piece] * (huge // piece) + [b"\n"], PORT_PROMPT),
            (ARGS.client, [b"x" * piece] * (huge // piece) + [b" 4000\n"], None)):
        status, out, err = run(binary, [], answers, timeout=120)
        name = os.path.basename(binary)
        if prompts:
            check(status == 1 and out == prompts + "Invalid port number.\n" and err == "",
                  "%s with a 128 MiB port: status %r, %r, %r" % (name, status, out[-100:], err))
        else:
            expected = (CLIENT_PROMPTS + identity() + "Unable to resolve "
                        + "x" * MAX_WORD + ".\n")
            check(status == 1 and out == expected and err == "",
                  "%s with a 128 MiB address: status %r, %d bytes out ending %r, %r"
                  % (name, status, len(out), out[-100:], err))
        # Sanitizers keep memory of their own; the bound is shown without them.
        check(ARGS.sanitized or PEAK[binary] < huge // 4,
              "%s took %d MiB for a 128 MiB word" % (name, PEAK[binary] >> 20))
    # An address longer than what is kept is shown cut, and does not resolve.
    status, out, err = run(ARGS.client, [], b"127.0.0.1" + b"1" * MAX_WORD + b"\n4000\n")
    expected = (CLIENT_PROMPTS + identity() + "Unable to resolve "
                + ("127.0.0.1" + "1" * MAX_WORD)[:MAX_WORD] + ".\n")
    check(status == 1 and out == expected and err == "",
          "client with a long address: status %r, %r, %r" % (status, out[-120:], err))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--client", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--sanitized", action="store_true",
                        help="no address-space limit (sanitizers reserve much)")
    ARGS = parser.parse_args()
    for test in (test_help_and_version, test_closed_standard_streams, test_long_words):
        print("--", test.__name__)
        test()
    return verdict("game programs command line")


if __name__ == "__main__":
    sys.exit(main())
