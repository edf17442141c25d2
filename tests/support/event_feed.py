"""A referee's events feed as a test stands in for it on loopback: the
events as JSON objects (one line each, doc/events.md), and a feed that
serves one view the lines it is given, when it is told to."""
import json
import queue
import socket
import threading

INITIAL = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"


def line(event):
    """The event's line, "\\n" included."""
    return (json.dumps(event, separators=(",", ":"), ensure_ascii=False) + "\n").encode()


def game(white="White", black="Black", computer=None, record=None, time_control=None,
         port=4000, addresses=("192.168.1.20",), watch_port=4001, fen=INITIAL):
    """The game event; time_control as "5+3" (minutes and seconds)."""
    control = None
    if time_control:
        base, increment = time_control.split("+")
        control = {"text": time_control, "base_ms": int(float(base) * 60000),
                   "increment_ms": int(float(increment) * 1000)}
    return {"type": "game", "version": 1, "white": white, "black": black, "computer": computer,
            "start": "2027-01-01T14:22:05+01:00", "record": record, "time_control": control,
            "port": port, "addresses": list(addresses), "watch_port": watch_port, "fen": fen}


def joined(times=None):
    event = {"type": "joined", "side": "black"}
    if times:
        event.update(white_ms=times[0], black_ms=times[1])
    return event


def moves(sans, first_ply=1, times=None):
    """The move events of sans from first_ply, numbered as the scoresheet
    numbers them from the initial position; a san of "!e1e8" is a move the
    rules refuse, in coordinates. times, if given, holds (white_ms,
    black_ms) for each move."""
    events = []
    for i, san in enumerate(sans):
        ply = first_ply + i
        number = "%d%s " % ((ply + 1) // 2, "." if ply % 2 else "...")
        refused = san.startswith("!")
        event = {"type": "move", "ply": ply, "side": "white" if ply % 2 else "black",
                 "text": number + (san[1:] + " (forced: not a legal move)" if refused else san),
                 "san": None if refused else san, "uci": san[1:] if refused else "a1a2",
                 "fen": INITIAL}
        if times:
            event.update(white_ms=times[i][0], black_ms=times[i][1])
        events.append(event)
    return events


def ending(kind, text, result, side=None):
    event = {"type": "ending", "kind": kind, "text": text, "result": result}
    if side:
        event["side"] = side
    return event


def left(side):
    return {"type": "left", "side": side, "text": side + " has left."}


def spectators(count):
    return {"type": "spectators", "count": count, "text": "Spectator %d is watching." % count}


def record(path, error=None):
    event = {"type": "record", "path": path}
    if error:
        event.update(error=error, text="The record %s cannot be written: %s." % (path, error))
    return event


def clock(white_ms, black_ms, running):
    return {"type": "clock", "white_ms": white_ms, "black_ms": black_ms, "running": running}


class Feed:
    """Listens on a free loopback port and serves the first view that
    connects: send() writes bytes to it (events as lines, or any bytes),
    close() ends the feed. The port is taken at once, or only on listen()
    when started with listen=False (a feed not up yet)."""

    def __init__(self, listen=True):
        self.server = socket.socket()
        self.server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.server.bind(("127.0.0.1", 0))
        self.port = self.server.getsockname()[1]
        self.view = None
        self.connected = threading.Event()
        self.outbox = queue.Queue()
        if listen:
            self.listen()

    def listen(self):
        self.server.listen(1)
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        self.view, _ = self.server.accept()
        self.view.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.connected.set()
        while True:
            data = self.outbox.get()
            if data is None:
                break
            try:
                self.view.sendall(data)
            except OSError:
                break
        self.view.close()
        self.server.close()

    def wait_connected(self, seconds):
        if not self.connected.wait(seconds):
            raise AssertionError("the panel did not connect to the feed in %g s" % seconds)

    def send(self, *events):
        """Sends each event (a dict) as its line, or bytes as they are."""
        for event in events:
            self.outbox.put(event if isinstance(event, bytes) else line(event))

    def close(self):
        self.outbox.put(None)
