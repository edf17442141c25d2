"""Reading a child's output pipes while it runs, so that a program that
writes much is never blocked on a full pipe."""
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
