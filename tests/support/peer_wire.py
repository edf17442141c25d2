"""The wire as a test that stands in for a player speaks it on loopback:
message frames (a big-endian type and length before the payload), moves
named as "e2e4", and free ports."""
import socket
import struct

MSG_MOVE = 1


def frame(kind, payload):
    return struct.pack(">II", kind, len(payload)) + payload


def square_code(name):
    """The code of a square named as "e2": column in the low four bits, row
    in the high four."""
    return "abcdefgh".index(name[0]) + 16 * (int(name[1]) - 1)


def move_frame(squares):
    """The move message of squares named as "e2e4"."""
    return frame(MSG_MOVE, bytes([square_code(squares[:2]), square_code(squares[2:4])]))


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
    """A port of 127.0.0.1 that nothing listens on now."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]
