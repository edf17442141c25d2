"""A window that is not drawn, fully covered by another window or
unmapped, still reacts at once to what the peer sends: a received move and
the end of the connection do not wait for a slow timer.

Freeglut draws no such window, so the reaction is read where it shows: the
cursor of a drag that the received move ends (the pointer's grab keeps the
held window's cursor on the screen, even under a covering window), and the
time the program takes to end after its peer has.
"""
import ctypes
import socket
import time

from board_screen import Board, looks_like, moved, report_move, sq, wait_for, wait_stable
from checks import ARGS, check, liveness
from games import Game, move_frame
from programs import Program, start_server
from xserver import SCREEN, Xvfb, xlib


# What "at once" must beat: the programs' slow fallback timer fires every
# 2 s, and a wake-up comes within milliseconds.
AT_ONCE = 0.5


class Cover:
    """A plain window over the whole screen of one display, raised over
    every other window, so that those below are fully covered."""

    def __init__(self, x):
        x11 = xlib()
        x11.XCreateSimpleWindow.restype = ctypes.c_ulong
        x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                            ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        for name in ("XMapRaised", "XUnmapWindow"):
            getattr(x11, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11 = x11
        self.display = x11.XOpenDisplay(x.display.encode())
        check(self.display, "cannot open display %s" % x.display)
        root = x11.XDefaultRootWindow(self.display)
        self.window = x11.XCreateSimpleWindow(self.display, root, 0, 0, SCREEN[0], SCREEN[1],
                                              0, 0, 0x808080)
        x11.XMapRaised(self.display, self.window)
        x11.XSync(self.display, 0)

    def remove(self):
        self.x11.XUnmapWindow(self.display, self.window)
        self.x11.XSync(self.display, 0)
        self.x11.XCloseDisplay(self.display)


def covered(board):
    """Covers the board's window; returns how to uncover it."""
    cover = Cover(board.x)
    time.sleep(liveness(0.2))  # the covered program has seen its visibility change
    return cover.remove


def unmapped(board):
    """Unmaps the board's window; returns how to map it again."""
    result = board.x.xdotool("windowunmap", "--sync", board.window)
    check(result.returncode == 0, "xdotool failed: %s" % result.stderr)
    time.sleep(liveness(0.2))

    def map_again():
        result = board.x.xdotool("windowmap", "--sync", board.window)
        check(result.returncode == 0, "xdotool failed: %s" % result.stderr)
    return map_again


def lost_while_hidden(hide, what):
    """The client leaves while the server's window is hidden by hide: the
    server prints "Connection lost." and ends with status 1 at once."""
    with Game() as game:
        s, c = game.server_board, game.client_board
        hide(s)
        c.key("space")
        check(game.client.wait(liveness(10)) == 0, "the client did not end with status 0")
        left = time.monotonic()
        status = game.server.wait(liveness(10))
        seconds = time.monotonic() - left
        print("server %s: ended %.0f ms after the client" % (what, seconds * 1000))
        check(status == 1, "the server ended with status %r, not 1" % status)
        check(seconds < liveness(AT_ONCE),
              "the %s server took %.2f s to see the connection lost" % (what, seconds))
        game.check_transcripts("Connection lost.\n", "")
        game.server.check_stderr()
        check(game.server.stderr() == "", "server stderr %r" % game.server.stderr())


def scenario_lost_covered():
    lost_while_hidden(covered, "covered")


def scenario_lost_unmapped_at_once():
    lost_while_hidden(unmapped, "unmapped")


def scenario_move_covered():
    """White holds the e2 pawn over e4 when its window is covered; the peer
    (a bare socket, hostile: out of turn) sends d8e2, which ends the drag at
    once (the cursor leaves its drag shape although nothing is drawn).
    Uncovered and released over e4, nothing moves there and nothing is sent:
    the queen the peer put on e2 is not white's move."""
    x = Xvfb()
    port, server = start_server(lambda port: Program(ARGS.server, x, "%d\n" % port, "server"))
    with socket.create_connection(("127.0.0.1", port), timeout=liveness(10)) as connection:
        s = Board(x, "server")
        s0 = wait_stable(s)
        screen = x.screen()
        idle_cursor = screen.cursor()
        ex, ey = s.centre(sq("e2"))
        tx, ty = s.centre(sq("e4"))
        result = x.xdotool("mousemove", ex, ey, "sleep", 0.05, "mousedown", 1, "sleep", 0.05,
                           "mousemove", ex, (ey + ty) // 2, "sleep", 0.05, "mousemove", tx, ty)
        check(result.returncode == 0, "xdotool failed: %s" % result.stderr)
        wait_for(s, lambda now: not looks_like(now[sq("e4")], s0[sq("e4")]),
                 liveness(3), "the pawn held over e4")
        drag_cursor = screen.cursor()
        check(drag_cursor != idle_cursor, "the drag did not change the cursor")
        uncover = covered(s)
        check(screen.cursor() == drag_cursor, "covering the window changed the drag's cursor")

        connection.sendall(move_frame(sq("d8"), sq("e2")))
        sent = time.monotonic()
        deadline = sent + liveness(3)
        while screen.cursor() == drag_cursor and time.monotonic() < deadline:
            time.sleep(0.002)
        seconds = time.monotonic() - sent
        print("covered server: drag ended %.0f ms after the peer's move was sent"
              % (seconds * 1000))
        check(screen.cursor() != drag_cursor, "the received move never ended the drag")
        check(seconds < liveness(AT_ONCE),
              "the covered server took %.2f s to take the peer's move" % seconds)

        uncover()
        check(x.xdotool("mouseup", 1).returncode == 0, "xdotool mouseup failed")
        wait_for(s, lambda now: not looks_like(now[sq("d8")], s0[sq("d8")]), liveness(3),
                 "the queen gone from d8, uncovered")
        time.sleep(liveness(0.3))
        now = s.shot()
        check(looks_like(now[sq("e4")], s0[sq("e4")]), "the release put a piece on e4")
        check(not looks_like(now[sq("e2")], s0[sq("e2")]), "the pawn still shows on e2")
        s.key("space")
        check(server.wait(liveness(10)) == 0, "the server did not end with status 0")
        connection.settimeout(liveness(10))
        check(connection.recv(16) == b"", "the server sent a move")
    server.check_stderr()
    check(server.stderr() == "", "server stderr %r" % server.stderr())


def scenario_move_unmapped():
    """Black's answer while white's window is unmapped is applied there, and
    shown on the first frame once the window is mapped again; white can
    move again at once."""
    with Game() as game:
        s, c = game.server_board, game.client_board
        s0, c0 = game.server_start, game.client_start
        s.drag(sq("e2"), sq("e4"))
        wait_for(c, moved(c0, sq("e2"), sq("e4")), liveness(3), "white's move on the client")
        map_again = unmapped(s)
        c.drag(sq("e7"), sq("e5"))
        wait_for(c, moved(c0, sq("e7"), sq("e5")), liveness(3), "black's move on its own screen")
        time.sleep(liveness(0.2))
        map_again()
        report_move(s, moved(s0, sq("e7"), sq("e5")), "black's move, mapped again",
                    since="the window was mapped")
        s.drag(sq("d2"), sq("d4"))
        report_move(c, moved(c0, sq("d2"), sq("d4")), "white's next move")
        game.quit_by_space(game.server, s, game.client)


def scenario_display_lost():
    """The server's X server goes away mid-game: the server says so once,
    on standard error, and ends with status 1, running nothing after (no
    second report from its exit handlers or its other thread); the client
    sees the connection lost."""
    with Game() as game:
        x = game.server_x
        x.reader.close()  # this script's own connection would end it too
        x.reader = None
        x.process.kill()
        x.process.wait()
        status = game.server.wait(liveness(10))
        check(status == 1, "the server ended with status %r, not 1" % status)
        check(game.server.stderr() == "Connection to the X display %s lost.\n" % x.display,
              "server stderr %r" % game.server.stderr())
        check(game.client.wait(liveness(10)) == 1, "the client did not end with status 1")
        game.client.check_stderr()
        game.check_transcripts("", "Connection lost.\n")
