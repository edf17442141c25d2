"""Reading a child's output pipes while it runs, so that a program that
writes much is never blocked on a full pipe, and what a pipe nobody read
holds once it has ended."""
import os
import threading


def drain(pipe, into):
    """Appends all that comes through pipe to the bytearray into, until the
    writer closes it."""
    while True:
        chunk = pipe.read1(65536)
        if not chunk:
            return
        into.extend(chunk)


def draining(pipe, into):
    """A daemon thread, not yet started, that drains pipe into into."""
    return threading.Thread(target=drain, args=(pipe, into), daemon=True)


def held_by(read_end):
    """What the pipe whose read end this is holds now, read without waiting
    (once its writer has ended), as text."""
    os.set_blocking(read_end, False)
    data = b""
    try:
        while True:
            chunk = os.read(read_end, 65536)
            if not chunk:
                break
            data += chunk
    except BlockingIOError:
        pass
    return data.decode(errors="replace")
