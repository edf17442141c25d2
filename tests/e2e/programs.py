"""The programs a scenario starts, their terminal dialogue on pipes, and
what the system says of their sockets (from /proc).
"""
import fcntl
import os
import pty
import socket
import subprocess
import time
import tty

from checks import ARGS, FORBIDDEN_STDERR, STARTED, check, fail, liveness
from child_output import draining, held_by
from peer_wire import free_port


def loopback_listener(seconds, backlog=1):
    """A socket listening on a free port of 127.0.0.1 (its getsockname()[1]),
    for a scenario that stands in for a server; accepting gives up after
    seconds (times the liveness factor)."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(backlog)
    listener.settimeout(liveness(seconds))
    return listener


class Program:
    """One of the programs, its terminal dialogue on pipes; a with block's
    end, however it comes, ends it."""

    def __init__(self, binary, x, answers, name, cwd=None, args=(), env=None, own_group=False,
                 unread_output=False, terminal=False):
        """env: the environment (default: this one, with x's display or
        none). own_group: the program leads a process group of its own, so
        that what it starts can be found by its group. (Not a session of its
        own: a session is a scheduling group of its own as well, which the
        busy test command's group starved for seconds on two cores.)
        unread_output: its standard output is a pipe of one page (the
        smallest) that is not read until unread() is called. terminal: its
        standard input is a pseudo-terminal (raw: what is written reaches
        it as it is) rather than a pipe, as when a user starts it from a
        terminal; its output stays on pipes."""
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
        stdin = subprocess.PIPE
        if terminal:
            master, stdin = pty.openpty()
            tty.setraw(stdin)
        self.process = subprocess.Popen(
            [binary] + list(args), cwd=cwd or ARGS.root, env=env, stdin=stdin,
            stdout=stdout, stderr=subprocess.PIPE, process_group=0 if own_group else None)
        self.input = self.process.stdin
        self.terminal = terminal
        if terminal:
            os.close(stdin)
            self.input = os.fdopen(master, "wb", buffering=0)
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
            self.type(answers)
        self.x = x

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.kill()

    def type(self, text):
        """Writes text to its input, as the user types it."""
        self.input.write(text.encode())
        self.input.flush()

    def close_input(self):
        """Closes its input; a terminal stays open as long as it runs (a
        terminal that goes away is hung up, and is no terminal any more)."""
        if not self.terminal:
            self.input.close()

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
        return held_by(self.unread)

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
        if self.terminal and not self.input.closed:
            self.input.close()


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


def run_alone(binary, answers, seconds=None):
    """Runs one program without any display: it must end before it would
    open a window (freeglut would complain on stderr if it tried)."""
    program = Program(binary, None, answers, os.path.basename(binary))
    program.close_input()
    status = program.wait(seconds or liveness(10))
    program.check_stderr()
    return status, program.stdout(), program.stderr()
