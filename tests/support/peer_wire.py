"""The wire as a test or a benchmark that stands in for a player speaks it
on loopback: message frames (a big-endian type and length before the
payload), moves named as "e2e4" or given square by square, promotion
kinds, and free ports. Their one writer and reader of the game's
frames."""
import random
import socket
import struct

MSG_MOVE = 1
MSG_PROMOTION = 2
# The most payload bytes of a frame that the game's programs keep.
MAX_KEPT_PAYLOAD = 64 * 1024


def header(kind, length):
    """A frame's header: its type and the payload length it announces."""
    return struct.pack(">II", kind, length)


def frame(kind, payload):
    return header(kind, len(payload)) + payload


def square_code(square):
    """The code of a square named as "e2" or given as (column, row): column
    in the low four bits, row in the high four."""
    if isinstance(square, str):
        column, row = "abcdefgh".index(square[0]), int(square[1]) - 1
    else:
        column, row = square
    return column + 16 * row


def move_frame(source, target=None):
    """The move message from source to target, squares as square_code
    takes them; or, alone, of a move named as "e2e4"."""
    if target is None:
        source, target = source[:2], source[2:4]
    return frame(MSG_MOVE, bytes([square_code(source), square_code(target)]))


def promotion_frame(kind):
    """The promotion message of kind (a 32-bit number, negative ones as
    their two's complement)."""
    return frame(MSG_PROMOTION, struct.pack(">I", kind & 0xFFFFFFFF))


def square_name(code):
    """The name of the square of code, as "e2"."""
    return "abcdefgh"[code & 15] + "12345678"[code >> 4]


def kind_of(payload):
    """The kind a promotion message's payload sets."""
    return struct.unpack(">i", payload[:4])[0]


def read_frame(sock, seconds=30):
    """The next frame from sock, as (type, payload); raises EOFError where
    the connection ends before the frame is whole."""
    head = read_exactly(sock, 8, seconds)
    if len(head) < 8:
        raise EOFError("the connection ended")
    kind, length = struct.unpack(">II", head)
    payload = read_exactly(sock, length, seconds)
    if len(payload) < length:
        raise EOFError("the connection ended inside a frame")
    return kind, payload


def read_exactly(sock, count, seconds=30):
    """count bytes from sock, or fewer where it closes first; a wait of more
    than seconds for the next byte raises socket.timeout."""
    sock.settimeout(seconds)
    data = b""
    while len(data) < count:
        chunk = sock.recv(count - len(data))
        if not chunk:
            break
        data += chunk
    return data


def read_until_closed(sock, seconds=30):
    """What sock receives until it closes or is reset, or until a wait of
    more than seconds for the next byte."""
    sock.settimeout(seconds)
    data = b""
    try:
        while True:
            chunk = sock.recv(65536)
            if not chunk:
                break
            data += chunk
    except (ConnectionResetError, socket.timeout):
        pass
    return data


def free_port():
    """A port that nothing listens on now, below the range the system hands
    out for port 0: the connections other tests make meanwhile take their
    local ports from that range, so none of them can take this one before
    the program under test listens on it (a port of that range could be)."""
    with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
        low = int(f.read().split()[0])
    for _ in range(1000):
        port = random.randrange(10000, low)
        with socket.socket() as s:
            try:
                s.bind(("", port))
            except OSError:
                continue
            return port
    raise OSError("no free port below %d" % low)
