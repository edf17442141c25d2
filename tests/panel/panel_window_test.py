#!/usr/bin/env python3
"""The panel's window fed by a fake feed on loopback and read through the
accessibility tree: what it shows of a mate, a claimable draw, a forced
move, a timed game, a player who leaves, lines it cannot read, a feed not
up yet; its message window; its keyboard; its command line.

Usage (with Debian's python3, for pyatspi):
    panel_window_test.py --panel BIN [--slow N] [--shots DIR] [--sanitized] SCENARIO

It runs itself again under a D-Bus session of its own (dbus-run-session),
with a runtime folder of its own, where the session's accessibility bus
keeps its socket: tests side by side would share one otherwise.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time
import urllib.parse

import panel_harness as ph
ph.in_own_session()
from panel_harness import Panel, wait_until  # noqa: E402
import event_feed as ef  # noqa: E402  (panel_harness makes it importable)
from checks import check  # noqa: E402

ARGS = None
WAITING = "Waiting for black: on the other computer run velmora client 192.168.1.20 4000"


def fed_panel(*events, env=None):
    """A panel connected to a fake feed that has sent events."""
    feed = ef.Feed()
    panel = Panel(ARGS.panel, ["127.0.0.1", str(feed.port)], env=env)
    feed.wait_connected(ph.seconds(20))
    feed.send(*events)
    return panel, feed


def shows(panel, label=None, rows=None, title=None, absent=()):
    """A predicate: the labels hold label, the rows are rows, the title is
    title, and no label is one of absent."""
    def predicate():
        labels = panel.labels()
        return ((label is None or label in labels)
                and (rows is None or panel.rows() == rows)
                and (title is None or panel.title() == title)
                and not any(text in labels for text in absent))
    return predicate


def scenario_mate():
    """Fool's mate: the moves in rows, the banner, the result in the title,
    and whose move it is gone."""
    panel, feed = fed_panel(ef.game("Ann", "Bob", record="/tmp/velmora-test/a.pgn"), ef.joined())
    try:
        wait_until(shows(panel, label="White to move"), "white to move")
        feed.send(*ef.moves(["f3", "e5", "g4"]))
        wait_until(shows(panel, label="Black to move", rows=["1. f3 e5", "2. g4"]),
                   "three moves listed, black to move")
        check(panel.last_move_row() == "2. g4", "the last move's row: %r" % panel.last_move_row())
        feed.send(*ef.moves(["Qh4#"], first_ply=4),
                  ef.ending("checkmate", "Checkmate: black wins.", "0-1"))
        wait_until(shows(panel, label="Checkmate — black wins", title="Velmora — black wins",
                         rows=["1. f3 e5", "2. g4 Qh4#"], absent=("White to move",)),
                   "the mate shown")
        check(panel.last_move_row() == "2. g4 Qh4#", "the last move's row: %r"
              % panel.last_move_row())
        labels = panel.labels()
        for expected in ("White: Ann", "Black: Bob", "No spectators",
                         "Kept in /tmp/velmora-test/a.pgn", "Show folder"):
            check(expected in labels, "no label %r among %r" % (expected, labels))
        check(not any(l.endswith(" to move") for l in labels), "a turn shown: %r" % labels)
        panel.keep_shot("mate")
        check(panel.stderr() == "", "stderr: %r" % panel.stderr())
    finally:
        feed.close()
        panel.stop()


def scenario_claimable_draw():
    """A threefold repetition: the banner while the position stands, gone
    with the next move; the game goes on."""
    shuffle = ["Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1", "Ng8"]
    claim = "Threefold repetition: a draw may be claimed"
    panel, feed = fed_panel(ef.game(), ef.joined(), *ef.moves(shuffle),
                            ef.ending("threefold", claim + ".", None))
    try:
        wait_until(shows(panel, label=claim, title="Velmora — White vs Black"), "the claim")
        check("White to move" in panel.labels(), "the turn: %r" % panel.labels())
        check(len(panel.rows()) == 4, "rows: %r" % panel.rows())
        panel.keep_shot("claimable-draw")
        feed.send(*ef.moves(["e4"], first_ply=9))
        wait_until(shows(panel, label="Black to move", absent=(claim,)), "the claim gone")
        check(panel.rows()[-1] == "5. e4", "rows: %r" % panel.rows())
    finally:
        feed.close()
        panel.stop()


def scenario_forced_move():
    """A move the rules refuse, in coordinates as the scoresheet writes it."""
    panel, feed = fed_panel(ef.game(), ef.joined(), *ef.moves(["e4", "!e8e1", "d4"]))
    try:
        wait_until(shows(panel, rows=["1. e4 e8e1 (forced: not a legal move)", "2. d4"]),
                   "the forced move listed")
        check(panel.last_move_row() == "2. d4", "the last move's row: %r" % panel.last_move_row())
        panel.keep_shot("forced-move")
    finally:
        feed.close()
        panel.stop()


def clock(panel, side):
    """The side's clock as read out: "White's clock: 4:57, running"."""
    prefix = side + "'s clock: "
    found = [l for l in panel.labels() if l.startswith(prefix)]
    return found[0] if found else None


def red_pixels(panel):
    shot, (width, height) = panel.shot()
    return ph.red_pixels(shot, width, height)


def scenario_timed():
    """Both clocks: white's runs from the join, ticking by itself; black's
    after white's move, red below ten seconds; both stopped by a clock
    event."""
    panel, feed = fed_panel(ef.game("Ann", "Bob", time_control="5+3"),
                            ef.joined((300000, 300000)))
    try:
        wait_until(lambda: (clock(panel, "White") or "").endswith(", running"),
                   "white's clock running")
        check(clock(panel, "Black") == "Black's clock: 5:00", "black's: %r" % clock(panel, "Black"))
        # It ticks with no event: two readings a second and a half apart differ.
        first = clock(panel, "White")
        wait_until(lambda: clock(panel, "White") not in (first, None), "white's clock ticking",
                   within=3)
        check(red_pixels(panel) == 0, "a red pixel while no clock is low")
        feed.send(*ef.moves(["e4"], times=[(302000, 9500)]))
        wait_until(lambda: (clock(panel, "Black") or "").startswith("Black's clock: 0:09.")
                   and clock(panel, "Black").endswith(", running, low"), "black's clock low")
        check(clock(panel, "White") == "White's clock: 5:02", "white's: %r" % clock(panel, "White"))
        panel.keep_shot("timed-low")
        check(red_pixels(panel) > 20, "the low clock is not red")
        # Tenths below ten seconds.
        reading = clock(panel, "Black")
        wait_until(lambda: clock(panel, "Black") != reading, "tenths ticking", within=2)
        feed.send(ef.clock(302000, 8000, None))
        wait_until(lambda: clock(panel, "Black") == "Black's clock: 0:08.0, low"
                   and clock(panel, "White") == "White's clock: 5:02", "the clocks stopped")
        time.sleep(0.5)
        check(clock(panel, "Black") == "Black's clock: 0:08.0, low", "a stopped clock ran on")
    finally:
        feed.close()
        panel.stop()


def scenario_black_left():
    """Black leaves and the feed ends: the line says so, the game stays."""
    panel, feed = fed_panel(ef.game("Ann", "Bob"), ef.joined(), *ef.moves(["e4", "e5"]),
                            ef.left("black"))
    try:
        feed.close()
        wait_until(shows(panel, label="black has left the game", rows=["1. e4 e5"],
                         title="Velmora — Ann vs Bob", absent=("White to move",)),
                   "black's leaving shown")
        time.sleep(0.3)
        check(panel.process.poll() is None, "the panel ended with the feed")
        check(panel.rows() == ["1. e4 e5"], "rows: %r" % panel.rows())
        panel.keep_shot("black-left")
        check(panel.stderr() == "", "stderr: %r" % panel.stderr())
    finally:
        panel.stop()


def scenario_waiting_for_black():
    """How black joins, until black has joined."""
    panel, feed = fed_panel(ef.game("Ann", "Black", addresses=("192.168.1.20", "10.0.0.7"),
                                    watch_port=None))
    try:
        both = WAITING + "\nor velmora client 10.0.0.7 4000"
        wait_until(shows(panel, label=both), "the line to type on black's computer")
        check("No spectators" not in panel.labels(), "spectators of a game without their port")
        panel.keep_shot("waiting-for-black")
        feed.send(ef.joined(), ef.spectators(2))
        wait_until(shows(panel, label="White to move", absent=(both,)), "the line gone")
    finally:
        feed.close()
        panel.stop()


def scenario_bad_lines():
    """Lines that are not events: one line each on standard error, with its
    line number, and the panel goes on; a line over 64 KiB is skipped to
    its end."""
    panel, feed = fed_panel(
        ef.game(), ef.joined(),
        b"garbage\n",
        ef.line({"type": "draw_offer"}),
        b'{"type":"notice","text":"' + b"x" * (70 * 1024) + b'"}\n',
        ef.line({"type": "move", "ply": "one"}),
        *ef.moves(["e4"]),
        ef.line({"type": "move", "ply": 3, "side": "white", "text": "2. d4", "san": "d4",
                 "uci": "d2d4", "fen": ef.INITIAL}),
        *ef.moves(["e5"], first_ply=2))
    try:
        wait_until(shows(panel, rows=["1. e4 e5"]), "the good moves after the bad lines")
        feed.send(b'{"type":"notice"')
        feed.close()
        wait_until(shows(panel, label="The game's feed has ended"), "the feed's end")
        wait_until(lambda: panel.stderr().count("\n") >= 6, "six lines on stderr")
        lines = panel.stderr().splitlines()
        expected = [
            "line 3: not JSON: ",
            "line 4: an event of unknown type \"draw_offer\"",
            "line 5: a line longer than 65536 bytes, skipped to its end",
            "line 6: move event whose \"ply\" is not a whole number from 1 up",
            "line 8: a move of ply 3 where ply 2 was due",
            "line 10: the feed ended inside this line",
        ]
        check(len(lines) == len(expected), "stderr: %r" % lines)
        prefix = "panel: 127.0.0.1 port %d: " % feed.port
        for line, start in zip(lines, expected):
            check(line.startswith(prefix + start), "%r does not start %r" % (line, prefix + start))
        check(panel.process.poll() is None, "the panel ended")
        panel.keep_shot("bad-lines")
    finally:
        panel.stop()


def scenario_not_up_yet():
    """A feed not up yet: the panel says it is connecting, tries again, and
    shows the game once the feed is up."""
    feed = ef.Feed(listen=False)
    panel = Panel(ARGS.panel, ["127.0.0.1", str(feed.port)])
    try:
        connecting = "Connecting to 127.0.0.1 port %d…" % feed.port
        wait_until(shows(panel, label=connecting, title="Velmora"), "the connecting line")
        panel.keep_shot("connecting")
        time.sleep(0.5)
        check(connecting in panel.labels(), "the connecting line went: %r" % panel.labels())
        feed.listen()
        feed.wait_connected(ph.seconds(10))
        wait_until(shows(panel, label="Connected to 127.0.0.1 port %d: waiting for the game"
                         % feed.port, absent=(connecting,)), "connected")
        feed.send(ef.game("Ann", "Bob"))
        wait_until(shows(panel, label=WAITING, title="Velmora — Ann vs Bob"), "the game")
    finally:
        feed.close()
        panel.stop()


def scenario_message():
    """--message: the text in a message window that ends the program once
    closed."""
    text = "No chess engine found. Install the stockfish package."
    panel = Panel(ARGS.panel, ["--message", text])
    try:
        wait_until(shows(panel, label=text), "the message")
        check(panel.title() == "Velmora", "the title: %r" % panel.title())
        panel.keep_shot("message")
        close = wait_until(lambda: panel.node("push button", "Close"), "the Close button")
        close.queryAction().doAction(0)
        check(panel.wait_exit(10) == 0, "status %r" % panel.process.returncode)
    finally:
        panel.stop()


def scenario_keyboard():
    """From the keyboard: Tab reaches the folder button, space opens the
    record's folder through the desktop's handler of folders, Ctrl+W
    closes the window."""
    scratch = tempfile.mkdtemp(prefix="velmora-panel-")
    games = os.path.join(scratch, "games folder")
    os.makedirs(games)
    opened = os.path.join(scratch, "opened")
    # A handler of folders of our own, the default for inode/directory.
    applications = os.path.join(scratch, "data", "applications")
    os.makedirs(applications)
    with open(os.path.join(applications, "velmora-test-folders.desktop"), "w") as f:
        f.write("[Desktop Entry]\nType=Application\nName=Folders\nMimeType=inode/directory;\n"
                "Exec=/bin/sh -c 'printf %%s \"$1\" > \"%s\"' sh %%u\n" % opened)
    config = os.path.join(scratch, "config")
    os.makedirs(config)
    with open(os.path.join(config, "mimeapps.list"), "w") as f:
        f.write("[Default Applications]\ninode/directory=velmora-test-folders.desktop\n")
    env = {"XDG_DATA_HOME": os.path.join(scratch, "data"), "XDG_CONFIG_HOME": config,
           "XDG_DATA_DIRS": os.path.join(scratch, "none"), "GIO_USE_VFS": "local"}
    path = os.path.join(games, "2027-01-01 14.22 Ann - Bob.pgn")
    panel, feed = fed_panel(ef.game("Ann", "Bob", record=path), ef.joined(),
                            *ef.moves(["e4", "e5"]), env=env)
    try:
        wait_until(shows(panel, label="Kept in " + path), "the record")
        window, _ = panel.window()
        panel.x.xdotool("windowfocus", "--sync", window)
        for _ in range(12):
            if panel.focused() == ("push button", "Show folder"):
                break
            panel.x.xdotool("key", "Tab")
            time.sleep(0.1)
        check(panel.focused() == ("push button", "Show folder"),
              "Tab does not reach the folder button: %r" % (panel.focused(),))
        panel.x.xdotool("key", "space")
        wait_until(lambda: os.path.exists(opened) and os.path.getsize(opened) > 0,
                   "the folder opened")
        with open(opened) as f:
            given = f.read()
        # The handler is given the folder as a URI or, as GIO gives a local
        # file to a handler, as its path.
        given = urllib.parse.unquote(given[len("file://"):]) if given.startswith("file://") else given
        check(given == games, "opened %r, not %r" % (given, games))
        panel.x.xdotool("key", "ctrl+w")
        check(panel.wait_exit(10) == 0, "status %r" % panel.process.returncode)
    finally:
        feed.close()
        panel.stop()


def scenario_window_class():
    """The window's class is the game windows' one."""
    panel, feed = fed_panel(ef.game())
    try:
        wait_until(shows(panel, label=WAITING), "the game")
        window, _ = panel.window()
        result = subprocess.run(["xprop", "-id", window, "WM_CLASS"], env=panel.x.env(),
                                capture_output=True, text=True)
        check(result.stdout.strip() == 'WM_CLASS(STRING) = "velmora", "Velmora"',
              "WM_CLASS: %r" % result.stdout)
    finally:
        feed.close()
        panel.stop()


def scenario_command_line():
    """--help and --version answer with status 0 wherever they stand, a
    wrong line with status 2 and one line, a missing display with status 1;
    none opens a window."""
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    wrong = "panel: %s (try 'panel --help')\n"
    cases = [
        # arguments, status, the start of standard output, standard error
        (["--help"], 0, "usage: panel HOST PORT [--failures-on-input]\n", ""),
        (["127.0.0.1", "--help"], 0, "usage: panel HOST PORT [--failures-on-input]\n", ""),
        (["--version"], 0, "panel (Velmora chess) ", ""),
        (["--message", "--version"], 0, "panel (Velmora chess) ", ""),
        ([], 2, "", wrong % "say HOST and PORT"),
        (["127.0.0.1"], 2, "", wrong % "say HOST and PORT"),
        (["127.0.0.1", "4002", "x"], 2, "", wrong % "unexpected argument 'x'"),
        (["127.0.0.1", "0"], 2, "",
         wrong % "PORT must be a port number from 1 to 65535, not '0'"),
        (["127.0.0.1", "65536"], 2, "",
         wrong % "PORT must be a port number from 1 to 65535, not '65536'"),
        (["127.0.0.1", "+5"], 2, "", wrong % "PORT must be a port number from 1 to 65535, not '+5'"),
        (["", "4002"], 2, "", wrong % "HOST is empty"),
        (["--pgn", "4002"], 2, "", wrong % "unknown option '--pgn'"),
        (["--message"], 2, "", wrong % "--message needs a text"),
        (["--message", "a", "b"], 2, "", wrong % "unexpected argument 'b'"),
        (["--message", "a", "--failures-on-input"], 2, "",
         wrong % "--failures-on-input goes with HOST PORT alone"),
        (["127.0.0.1", "4002"], 1, "", "panel: cannot open the display\n"),
        (["--message", "text"], 1, "", "panel: cannot open the display\n"),
    ]
    failures = []
    for args, status, out, err in cases:
        result = subprocess.run([ARGS.panel] + args, env=env, capture_output=True, text=True,
                                timeout=ph.seconds(30))
        if (result.returncode != status or not result.stdout.startswith(out)
                or result.stderr != err):
            failures.append("%r: status %r, stdout %r, stderr %r"
                            % (args, result.returncode, result.stdout[:200], result.stderr[:200]))
    check(not failures, "\n".join(failures))


SCENARIOS = {name[len("scenario_"):]: function for name, function in globals().items()
             if name.startswith("scenario_")}


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--panel", required=True)
    parser.add_argument("--slow", type=float, default=1.0)
    parser.add_argument("--shots", help="a folder for the window's pictures")
    parser.add_argument("--sanitized", action="store_true",
                        help="the panel is built with AddressSanitizer")
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    ARGS = parser.parse_args()
    ph.SLOW = ARGS.slow
    ph.SHOTS = ARGS.shots
    ph.SANITIZED = ARGS.sanitized
    try:
        SCENARIOS[ARGS.scenario]()
    except AssertionError as error:
        print("%s: FAILED: %s" % (ARGS.scenario, error))
        return 1
    finally:
        ph.end_all()
    print("%s: passed" % ARGS.scenario)
    return 0


if __name__ == "__main__":
    sys.exit(main())
