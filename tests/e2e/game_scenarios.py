"""Games between the real server and client: moves, their latency, the
welcome window, a lost connection in each window state, a drag cut short.
"""
import time

from board_screen import (ALL_SQUARES, distance, looks_like, moved, moved_alone, report_move, sq,
                          squares_equal, unchanged, wait_for)
from checks import check, liveness
from games import Game
from programs import wait_all_read
from xserver import screenshot, wait_for_window


def scenario_game():
    with Game() as game:
        s, c = game.server_board, game.client_board
        s0, c0 = game.server_start, game.client_start

        # Black cannot move first: nothing changes now, nor by the time
        # white's first move shows alone on both screens.
        c.drag(sq("e7"), sq("e5"))
        check(not squares_equal(c.shot(), c0), "the client moved before the server")
        check(not squares_equal(s.shot(), s0), "the server's board changed")

        # White's double step, then black's answer.
        s.drag(sq("e2"), sq("e4"))
        drop = time.monotonic()
        report_move(c, moved_alone(c0, sq("e2"), sq("e4")), "e2-e4 received", drop)
        report_move(s, moved_alone(s0, sq("e2"), sq("e4")), "e2-e4 moved", drop)
        c.drag(sq("e7"), sq("e5"))
        drop = time.monotonic()
        report_move(s, moved(s0, sq("e7"), sq("e5")), "e7-e5 received", drop)
        report_move(c, moved(c0, sq("e7"), sq("e5")), "e7-e5 moved", drop)

        # An illegal drop changes nothing on either side, nor does one with
        # Ctrl and Shift held: not now, nor by the time the forced move
        # below shows alone.
        s_before, c_before = s.shot(), c.shot()
        s.drag(sq("g1"), sq("g3"))
        s.drag(sq("d1"), sq("d3"), modifiers=("ctrl", "shift"))
        check(not squares_equal(s.shot(), s_before), "an illegal drop changed the server's board")
        check(not squares_equal(c.shot(), c_before), "an illegal drop changed the client's board")

        # Ctrl alone forces an illegal move (the queen jumps its own pawn).
        s.drag(sq("d1"), sq("d3"), modifiers=("ctrl",))
        drop = time.monotonic()
        report_move(c, moved_alone(c0, sq("d1"), sq("d3"), c_before), "forced d1-d3 received",
                    drop)
        report_move(s, moved_alone(s0, sq("d1"), sq("d3"), s_before), "forced d1-d3 moved", drop)
        screenshot(s.x, "game-server")
        screenshot(c.x, "game-client")

        game.quit_by_space(game.client, c, game.server)
        game.check_transcripts("Connection lost.\n", "")


def scenario_latency():
    """A white move and a black answer several times over; prints how long
    each received move takes to reach the other screen."""
    with Game() as game:
        s, c = game.server_board, game.client_board
        s0, c0 = game.server_start, game.client_start
        times = []
        # Double pawn steps on distinct files: each an even distance.
        for white, black in (("a2", "h7"), ("c2", "f7"), ("g2", "b7")):
            w_from, w_to = sq(white), (sq(white)[0], sq(white)[1] + 2)
            b_from, b_to = sq(black), (sq(black)[0], sq(black)[1] - 2)
            s.drag(w_from, w_to)
            times.append(report_move(c, moved(c0, w_from, w_to), white + " received"))
            c.drag(b_from, b_to)
            times.append(report_move(s, moved(s0, b_from, b_to), black + " received"))
        shot_cost = []
        for _ in range(5):
            start = time.monotonic()
            s.shot()
            shot_cost.append(time.monotonic() - start)
        print("drop-to-peer-screen latency, ms: %s (median %.0f); one screenshot poll takes %.0f ms"
              % (" ".join("%.0f" % (t * 1000) for t in times),
                 sorted(times)[len(times) // 2] * 1000,
                 sorted(shot_cost)[2] * 1000))
        game.quit_by_space(game.server, s, game.client)


def scenario_switch_windows():
    with Game() as game:
        s, c = game.server_board, game.client_board
        s0, c0 = game.server_start, game.client_start

        def welcome_shown(board):
            wait_for_window(board.x, "Welcome To Velmora", liveness(3))
            wait_for(board, lambda now: all(
                distance(now[square], [(0, 0, 76.5)] * 16) < 3 for square in ALL_SQUARES),
                liveness(3), "dark blue welcome window")

        s.key("W")
        welcome_shown(s)
        # A drag here reaches the welcome window, which ignores it.
        # Neither shows now; a drag that moved or a w that switched would show
        # once the W below is taken: the welcome window, or a moved pawn.
        s.drag(sq("e2"), sq("e4"))
        s.key("w")  # lower case: stays
        wait_for_window(s.x, "Welcome To Velmora", 1)
        s.key("W")
        wait_for_window(s.x, "Main Window", liveness(3))
        wait_for(s, unchanged(s0), liveness(3), "the board after W twice")

        # The board takes mouse input at once, without a resize.
        s.drag(sq("e2"), sq("e4"))
        report_move(c, moved(c0, sq("e2"), sq("e4")), "e2-e4 after W twice")

        # A move received while the welcome window is current shows on return.
        s.key("W")
        welcome_shown(s)
        c.drag(sq("e7"), sq("e5"))
        report_move(c, moved(c0, sq("e7"), sq("e5")), "e7-e5 moved")
        wait_all_read(game.port, "e7-e5")  # the server took it in
        welcome_shown(s)
        s.key("W")
        wait_for_window(s.x, "Main Window", liveness(3))
        wait_for(s, lambda now: moved(s0, sq("e7"), sq("e5"))(now)
                 and moved(s0, sq("e2"), sq("e4"))(now),
                 liveness(3), "both moves after returning to the main window")

        game.quit_by_space(game.server, s, game.client)
        game.check_transcripts("", "Connection lost.\n")


def scenario_lost_on_welcome():
    """A move received and the peer leaving while the welcome window is
    current: the loss is reported and the program ends at once, without
    going back to the main window."""
    with Game() as game:
        s, c = game.server_board, game.client_board
        c0 = game.client_start
        s.drag(sq("e2"), sq("e4"))
        report_move(c, moved(c0, sq("e2"), sq("e4")), "e2-e4 received")
        s.key("W")
        wait_for_window(s.x, "Welcome To Velmora", liveness(3))
        c.drag(sq("e7"), sq("e5"))
        report_move(c, moved(c0, sq("e7"), sq("e5")), "e7-e5 moved")
        game.quit_by_space(game.client, c, game.server)
        game.check_transcripts("Connection lost.\n", "")


def scenario_lost_unmapped():
    """The peer leaving while the window is unmapped (GLUT draws nothing
    then): the loss is still reported and the program ends."""
    with Game() as game:
        s, c = game.server_board, game.client_board
        result = s.x.xdotool("windowunmap", "--sync", s.window)
        check(result.returncode == 0, "xdotool failed: %s" % result.stderr)
        game.quit_by_space(game.client, c, game.server)
        game.check_transcripts("Connection lost.\n", "")


def scenario_switch_while_dragging():
    """A piece is held when W hands the window to the welcome window: the
    drag ends there as a drop outside the board, and nothing of it is left
    for a later click on the main window."""
    with Game() as game:
        s, c = game.server_board, game.client_board
        s0, c0 = game.server_start, game.client_start
        screen = s.x.screen()

        # Hold the e2 pawn over e4, a legal square: red under the copy there.
        ex, ey = s.centre(sq("e2"))
        tx, ty = s.centre(sq("e4"))
        result = s.x.xdotool("mousemove", ex, ey, "sleep", 0.05, "mousedown", 1, "sleep", 0.05,
                             "mousemove", ex, (ey + ty) // 2, "sleep", 0.05, "mousemove", tx, ty)
        check(result.returncode == 0, "xdotool failed: %s" % result.stderr)
        wait_for(s, lambda now: not looks_like(now[sq("e4")], s0[sq("e4")]),
                 liveness(3), "the pawn held over e4")
        drag_cursor = screen.cursor()

        # W with the button still down (the pointer stays where it is).
        check(s.x.xdotool("key", "W").returncode == 0, "xdotool key W failed")
        wait_for_window(s.x, "Welcome To Velmora", liveness(3))
        wait_for(s, lambda now: all(
            distance(now[square], [(0, 0, 76.5)] * 16) < 3 for square in ALL_SQUARES),
            liveness(3), "a dark blue welcome window with no piece over it")
        welcome_cursor = screen.cursor()
        check(welcome_cursor != drag_cursor, "the cursor kept its drag shape on the welcome window")
        screenshot(s.x, "switch-while-dragging-welcome")

        check(s.x.xdotool("mouseup", 1).returncode == 0, "xdotool mouseup failed")
        check(s.x.xdotool("sleep", 0.1, "key", "W").returncode == 0, "xdotool key W failed")
        wait_for_window(s.x, "Main Window", liveness(3))
        wait_for(s, unchanged(s0), liveness(3),
                 "the board back on the main window without red square, shadow or copy")
        screenshot(s.x, "switch-while-dragging-back")

        # A plain click on the legal empty square e4 moves nothing anywhere.
        # Not now, nor by the time d2-d4 shows alone below.
        result = s.x.xdotool("mousemove", tx, ty, "sleep", 0.05, "mousedown", 1, "sleep", 0.05,
                             "mouseup", 1)
        check(result.returncode == 0, "xdotool failed: %s" % result.stderr)
        check(not squares_equal(s.shot(), s0), "the click changed the server's board")
        check(not squares_equal(c.shot(), c0), "the client received a move from the click")

        # The game goes on as usual: d2-d4, and nothing else, reaches the client.
        s.drag(sq("d2"), sq("d4"))
        drop = time.monotonic()
        for board, start in ((c, c0), (s, s0)):
            report_move(board, moved_alone(start, sq("d2"), sq("d4")), "d2-d4 after the switch",
                        drop)
        check(screen.cursor() == welcome_cursor,
              "the cursor on the welcome window was not the one a drop leaves")

        game.quit_by_space(game.server, s, game.client)
        game.check_transcripts("", "Connection lost.\n")
