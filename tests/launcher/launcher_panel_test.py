#!/usr/bin/env python3
"""The panels the real launcher starts beside its windows, read through the
accessibility tree as a screen reader reads them: games played on the
boards with xdotool through the referee, whose scoresheet on the
launcher's terminal every panel must match (two windows on one machine;
white's, black's and a spectator's machine over loopback), and failures of
a launcher started without a terminal, shown in a message window.

Usage (with Debian's python3, for pyatspi):
    launcher_panel_test.py --launcher BIN --root DIR [--slow N] [--shots DIR] SCENARIO

It runs itself again under a D-Bus session of its own (panel_harness), whose
accessibility bus the panels and pyatspi share; each machine is an X server
of its own.
"""
import argparse
import os
import re
import socket
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "panel"))
import panel_harness as ph  # noqa: E402  (it makes tests/e2e and tests/support importable)
ph.in_own_session()
import launcher_scenarios as ls  # noqa: E402
from board_screen import Board, sq  # noqa: E402
from checks import ARGS, XSERVERS, check, fail, liveness  # noqa: E402
from xserver import Xvfb  # noqa: E402

# A move line of the referee's scoresheet on the launcher's terminal:
# "referee: 1. f3", "referee: 1... e5".
SHEET_MOVE = re.compile(r"^referee: (\d+)\.(\.\.)? (.+)$", re.M)
# The endings the games below reach: the scoresheet's line, the panel's
# banner and the result the title shows (None: the game goes on).
ENDINGS = {
    "Checkmate: black wins.": ("Checkmate — black wins", "black wins"),
    "Black's time is up: white wins.": ("Black's time is up — white wins", "white wins"),
    "Threefold repetition: a draw may be claimed.":
        ("Threefold repetition: a draw may be claimed", None),
}


class LaunchedProcess:
    """A process the launcher started, as Panel needs it: its id, and
    whether it still runs."""

    def __init__(self, pid):
        self.pid = pid
        self.returncode = None

    def poll(self):
        try:
            with open("/proc/%d/stat" % self.pid) as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            state = "Z"
        if state == "Z":
            self.returncode = 0
        return self.returncode


class LaunchedPanel(ph.Panel):
    """The panel (or, with message, the message window) that a launcher
    started, read as panel_harness reads a panel of its own."""

    def __init__(self, launcher, x, message=False):
        self.x = x
        self.app = None
        self.stderr_bytes = bytearray()  # the launcher passes its lines on

        def find():
            for pid in launcher.left_behind():
                try:
                    exe = os.path.basename(os.readlink("/proc/%d/exe" % pid))
                    with open("/proc/%d/cmdline" % pid, "rb") as f:
                        args = f.read().split(b"\0")
                except OSError:
                    continue
                if exe == "panel" and (b"--message" in args) == message:
                    return pid
            return None
        what = "the launcher's %s" % ("message window" if message else "panel")
        self.process = LaunchedProcess(ph.wait_until(find, what, 20))


def sheet_rows(out):
    """The referee's scoresheet as the panel's rows: "1. f3 e5", "2. g4"."""
    rows = []
    for number, black, text in SHEET_MOVE.findall(out):
        if black:
            check(rows and rows[-1].startswith(number + ". "), "a black move alone: %r" % out)
            rows[-1] += " " + text
        else:
            rows.append("%s. %s" % (number, text))
    return rows


def sheet_endings(out):
    """The endings the scoresheet announced after its last move."""
    endings = []
    for line in out.splitlines():
        if SHEET_MOVE.match(line):
            endings = []
        elif line[len("referee: "):] in ENDINGS:
            endings.append(line[len("referee: "):])
    return endings


def matches_sheet(panel, launcher, plies):
    """A predicate: the referee's scoresheet has plies moves, and the panel
    lists the same rows, marks the last, and shows the sheet's last ending
    (its banner, and its result in the title)."""
    def predicate():
        out = launcher.stdout()
        if len(SHEET_MOVE.findall(out)) < plies:
            return False
        rows = sheet_rows(out)
        if panel.rows() != rows or panel.last_move_row() != rows[-1]:
            return False
        endings = sheet_endings(out)
        if endings:
            banner, result = ENDINGS[endings[-1]]
            if banner not in panel.labels():
                return False
            if result and panel.title() != "Velmora — " + result:
                return False
        return True
    return predicate


def play(boards, moves, launcher, panels, start=0):
    """Plays moves (coordinates, "!" before a forced one) on the boards, white's and black's in turn
    from ply start + 1; after each, waits until the referee's scoresheet
    has it and every panel matches the sheet."""
    for i, move in enumerate(moves, start):
        board = boards[i % 2]
        # "!": a move the rules refuse, forced with Ctrl held at the drop.
        forced = move.startswith("!")
        move = move.lstrip("!")
        board.drag(sq(move[0:2]), sq(move[2:4]), modifiers=("ctrl",) if forced else ())
        for panel in panels:
            try:
                ph.wait_until(matches_sheet(panel, launcher, i + 1), "ply %d (%s)" % (i + 1, move))
            except AssertionError as error:
                fail("%s: the sheet %r, the panel's rows %r, labels %r"
                     % (error, sheet_rows(launcher.stdout()), panel.rows(), panel.labels()))


def keep_screen(x, name, size=None):
    """The whole screen (boards and panel) as SHOTS/name.png."""
    if not ph.SHOTS:
        return
    width, height = size or (1024, 768)
    os.makedirs(ph.SHOTS, exist_ok=True)
    ph.write_png(x.screen().grab(0, 0, width, height), width, height,
                 os.path.join(ph.SHOTS, name + ".png"))


def boards_of(x, count):
    """The board windows of x once placed, by program: a Board each."""
    placed = ls.stable_windows(x, count)
    boards = {}
    for name in ("server", "client", "watch"):
        if name in placed:
            board = Board(x, name)
            board.left, board.top = placed[name][0], placed[name][1]
            boards[name] = board
    return boards, placed


def scenario_two_windows_game():
    """velmora: fool's mate played on the two boards; the panel's rows, the
    last one marked, the banner and the title follow the referee's
    scoresheet move by move. Then a new game: a claimable draw by
    threefold repetition, then a move the rules refuse, forced."""
    x = Xvfb()
    launcher = ls.Launcher(x, [])
    boards, _ = boards_of(x, 3)
    panel = LaunchedPanel(launcher, x)
    ph.wait_until(lambda: "White to move" in panel.labels(), "white to move")
    play([boards["server"], boards["client"]], ["f2f3", "e7e5", "g2g4", "d8h4"], launcher, [panel])
    check(sheet_endings(launcher.stdout()) == ["Checkmate: black wins."],
          "the sheet's endings: %r" % launcher.stdout())
    check(not any(l.endswith(" to move") for l in panel.labels()), "a turn after the mate: %r"
          % panel.labels())
    keep_screen(x, "two-windows-mate")
    boards["server"].key("space")
    launcher.finished(liveness(10), 0, "white left")
    ls.check_kept(launcher, "White", "Black", "the mate")

    launcher = ls.Launcher(x, [])
    boards, _ = boards_of(x, 3)
    panel = LaunchedPanel(launcher, x)
    shuffle = ["g1f3", "g8f6", "f3g1", "f6g8"] * 2
    play([boards["server"], boards["client"]], shuffle, launcher, [panel])
    check(sheet_endings(launcher.stdout()) == ["Threefold repetition: a draw may be claimed."],
          "the sheet's endings: %r" % launcher.stdout())
    check("Threefold repetition: a draw may be claimed" in panel.labels(), "no claim banner")
    check("White to move" in panel.labels(), "the game goes on: %r" % panel.labels())
    keep_screen(x, "two-windows-claimable-draw")
    # A pawn three squares ahead, forced: the window sends it, the referee
    # writes it down as forced.
    play([boards["server"], boards["client"]], ["!e2e5"], launcher, [panel], start=8)
    check(panel.rows()[-1] == "5. e2e5 (forced: not a legal move)", "rows %r" % panel.rows())
    check("Threefold repetition: a draw may be claimed" not in panel.labels(),
          "the claim stays after the next move: %r" % panel.labels())
    keep_screen(x, "two-windows-forced-move")
    boards["server"].key("space")
    launcher.finished(liveness(10), 0, "white left")


def clock_of(panel, side):
    """The side's clock as the panel reads it out: "White's clock: 0:05.2,
    running, low"; None when it shows none."""
    found = [l for l in panel.labels() if l.startswith(side + "'s clock: ")]
    return found[0] if found else None


def scenario_clock_game():
    """velmora --clock 0.1+0: six seconds each (six times --slow, under the
    sanitizers, so that the panel is up before white's time is). White's clock runs from
    black's joining, ticking in the panel; after white's move black's runs;
    black never moves in time: the referee says "Black's time is up: white
    wins." when it falls, the panel's banner and title say it, both clocks
    stop (black's at 0:00.0). The windows go on: black's move is played
    and listed, and no clock runs again. The record kept has the time
    control, each move's time left and the result on time, and chess.js
    loads it, the clock comments with it."""
    x = Xvfb()
    tenths = max(1, int(round(ph.SLOW)))
    base = 6 * tenths  # seconds
    launcher = ls.Launcher(x, ["--clock", "0.%d+0" % tenths if tenths < 10 else "1+0"])
    if tenths >= 10:
        base = 60
    boards, _ = boards_of(x, 3)
    panel = LaunchedPanel(launcher, x)
    ph.wait_until(lambda: ", running" in (clock_of(panel, "White") or ""),
                  "white's clock running from black's joining")
    first = clock_of(panel, "White")
    ph.wait_until(lambda: clock_of(panel, "White") != first, "white's clock ticking", within=3)
    face = "0:%02d.0, low" % base if base < 10 else "0:%02d" % base if base < 60 else "1:00"
    check(clock_of(panel, "Black") == "Black's clock: " + face,
          "black's before its time runs: %r" % clock_of(panel, "Black"))
    play([boards["server"], boards["client"]], ["e2e4"], launcher, [panel])
    ph.wait_until(lambda: ", running" in (clock_of(panel, "Black") or ""),
                  "black's clock running after white's move")
    white_left = clock_of(panel, "White")
    check(re.fullmatch(r"White's clock: 0:\d\d(\.\d, low)?", white_left or ""),
          "white's clock stopped at its move: %r" % white_left)
    keep_screen(x, "clock-running")
    # Nobody moves: black's flag falls by itself, within its six seconds.
    ph.wait_until(lambda: "referee: Black's time is up: white wins." in launcher.stdout(),
                  "the flag fall said", within=base + 10)
    ph.wait_until(matches_sheet(panel, launcher, 1), "the panel's banner and title for the flag")
    ph.wait_until(lambda: clock_of(panel, "Black") == "Black's clock: 0:00.0, low",
                  "black's clock at 0:00.0, stopped")
    check(clock_of(panel, "White") == white_left, "white's clock ran: %r" % clock_of(panel, "White"))
    keep_screen(x, "clock-flag")
    # The windows go on after the flag; the clocks do not.
    play([boards["server"], boards["client"]], ["e7e5"], launcher, [panel], start=1)
    time.sleep(1.5 * ph.SLOW)
    check(clock_of(panel, "White") == white_left and "running" not in clock_of(panel, "Black"),
          "a clock ran after the flag: %r, %r" % (clock_of(panel, "White"), clock_of(panel, "Black")))
    boards["server"].key("space")
    launcher.finished(liveness(10), 0, "white left")
    record = ls.check_kept(launcher, "White", "Black", "the game on the clock")
    check('[TimeControl "%d+0"]' % base in record and '[Result "1-0"]' in record
          and re.search(r"1\. e4 \{\[%clk 0:00:\d\d\] Black's time is up: white wins\.", record)
          and re.search(r"1\.\.\. e5 \{\[%clk 0:00:00\]\}", record),
          "the record's time control, times and result: %r" % record)
    with tempfile.TemporaryDirectory() as folder:
        pgn = os.path.join(folder, "kept.pgn")
        with open(pgn, "w") as f:
            f.write(record)
        checked = subprocess.run([os.path.join(ARGS.root, "tests", "pgn", "check_pgn.sh"), pgn],
                                 capture_output=True, text=True, timeout=600)
    games = checked.stdout.splitlines()
    check(checked.returncode == 0 and len(games) == 2
          and re.fullmatch(r"game 1: 1 plies, result 1-0, fen .*, clocks 1", games[0])
          and re.fullmatch(r"game 2: 1 plies, result \*, fen .*, clocks 1", games[1]),
          "the record in chess.js: %r %r" % (games, checked.stderr))
def shown_window(panel):
    """The panel's mapped window, or None while it has none (a panel started
    again after a step back, or the one before it going away)."""
    try:
        return panel.window()
    except AssertionError:
        return None


def scenario_open_steps():
    """velmora open of another program's game (its second, a mate in four
    plies): the panel lists the moves up to the position the watch window
    shows, the last one marked, with the mate's banner at the end; the
    arrow keys step, in the watch window and in the panel alike, and after
    a step back the panel, started again, lists one move fewer."""
    x = Xvfb()
    folder = tempfile.mkdtemp()
    pgn = os.path.join(folder, "theirs.pgn")
    with open(pgn, "w") as f:
        f.write(ls.OTHER_PROGRAM_GAMES)
    launcher = ls.Launcher(x, ["open", pgn, "--game", "2"])
    board = ls.placed_board(x, "watch", 2)

    def shows(rows, banner=None):
        def predicate():
            try:
                panel = LaunchedPanel(launcher, x)
                return (panel.rows() == rows and (not rows or panel.last_move_row() == rows[-1])
                        and (banner is None or banner in panel.labels()))
            except Exception:  # a panel being started again
                return False
        return predicate

    ph.wait_until(shows(["1. f3 e5", "2. g4 Qh4#"], "Checkmate — black wins"), "the game's end")
    keep_screen(x, "open-end")
    for where, key, rows in (("watch", "Left", ["1. f3 e5", "2. g4"]),
                             ("panel", "Home", []),
                             ("panel", "Right", ["1. f3"]),
                             ("watch", "Right", ["1. f3 e5"]),
                             ("panel", "End", ["1. f3 e5", "2. g4 Qh4#"])):
        if where == "watch":
            board.key(key)
        else:
            # The panel of the step before may still be going away.
            _, (left, top, width, height) = ph.wait_until(
                lambda: shown_window(LaunchedPanel(launcher, x)), "the panel's window")
            check(x.xdotool("mousemove", left + width // 2, top + height // 2, "sleep", 0.05,
                            "key", key).returncode == 0, "xdotool failed")
        ph.wait_until(shows(rows), "%s in the %s: %r" % (key, where, rows), 20)
    board.key("space")
    launcher.finished(liveness(10), 0, "the watch window closed")


def scenario_computer_game():
    """velmora computer: the panel names the engine with its level as the
    computer's side, says whose move it is, and lists the player's move and
    the engine's answer as the referee's scoresheet has them; the game is
    kept under the engine's name."""
    x = Xvfb()
    launcher = ls.Launcher(x, ["computer", "--movetime", "100", "--skill", "5"])
    boards, _ = boards_of(x, 2)
    panel = LaunchedPanel(launcher, x)
    engine = "Stockfish, level 5"
    ph.wait_until(lambda: {"White", "Black: %s (the computer)" % engine, "White to move"}
                  <= set(panel.labels()), "the players and the turn")
    boards["server"].drag(sq("e2"), sq("e4"))
    ph.wait_until(matches_sheet(panel, launcher, 2), "the player's move and the engine's answer")
    ph.wait_until(lambda: "White to move" in panel.labels(), "white to move again")
    keep_screen(x, "computer-game")
    boards["server"].key("space")
    launcher.finished(liveness(10), 0, "the player left")
    ls.check_kept(launcher, "White", engine, "the computer game")


def scenario_network_panels():
    """velmora server, velmora client and velmora watch, each on a machine
    (an X server) of its own, over loopback: white's, black's and the
    spectator's panels show every move, the mate and the result as the
    referee's scoresheet on white's terminal has them; the spectator, who
    comes after two moves, gets the game so far."""
    white_x, black_x, watch_x = Xvfb(), Xvfb(), Xvfb()
    server = ls.Launcher(white_x, ["server"])
    match = ph.wait_until(lambda: re.search(r"^Waiting for black on port (\d+)\.",
                                            server.stdout(), re.M), "the announcement", 20)
    port = int(match.group(1))
    check("read the game's events on port %d." % (port + 2) in server.stdout(),
          "the events port not announced: %r" % server.stdout())
    client = ls.Launcher(black_x, ["client", "127.0.0.1", str(port)])
    white, _ = boards_of(white_x, 2)
    black, _ = boards_of(black_x, 2)
    panels = [LaunchedPanel(server, white_x), LaunchedPanel(client, black_x)]
    pair = [white["server"], black["client"]]
    play(pair, ["f2f3", "e7e5"], server, panels)
    spectator = ls.Launcher(watch_x, ["watch", "127.0.0.1", str(port + 1)])
    watching, placed = boards_of(watch_x, 2)
    ls.check_panel_placed(placed, ["watch"])
    panels.append(LaunchedPanel(spectator, watch_x))
    ph.wait_until(matches_sheet(panels[2], server, 2), "the spectator's panel, late")
    ph.wait_until(lambda: "1 spectator" in panels[0].labels(), "the spectator counted")
    play(pair, ["g2g4", "d8h4"], server, panels, start=2)
    for panel, what in zip(panels, ("white's", "black's", "the spectator's")):
        check(panel.title() == "Velmora — black wins", "%s title %r" % (what, panel.title()))
    for x, name in ((white_x, "network-white"), (black_x, "network-black"),
                    (watch_x, "network-spectator")):
        keep_screen(x, name)
    white["server"].key("space")
    server.finished(liveness(10), 0, "white left")
    ls.check_kept(server, "White", "Black", "the network game")
    # White gone, black's window and the spectator's end with their panels.
    client.finished(liveness(10), 1, "white left black")
    spectator.finished(liveness(10), 1, "white left the spectator")


def scenario_failure_without_terminal():
    """Started without a terminal (its input a pipe, as from the menu),
    each failure (no engine, a refused connection, the other player gone,
    a program missing, a port taken, a record that cannot be written) shows with the lines the terminal
    would have shown: in
    the panel when it is up (below the game), otherwise in a message
    window; the launcher ends once that is closed, with the status it has
    from a terminal."""
    x = Xvfb()
    with socket.socket() as taken, socket.socket() as closed, \
            tempfile.TemporaryDirectory() as folder:
        taken.bind(("0.0.0.0", 0))
        taken.listen(1)
        taken_port = taken.getsockname()[1]
        closed.bind(("127.0.0.1", 0))
        closed_port = closed.getsockname()[1]
        no_engine_peer = ls.copy_of_launcher(folder, ["server", "client", "referee", "panel"])
        # A white that goes away a moment after black has connected.
        gone = socket.socket()
        gone.bind(("127.0.0.1", 0))
        gone.listen(1)
        gone_port = gone.getsockname()[1]

        def leave():
            connection, _ = gone.accept()
            time.sleep(ph.seconds(1))
            connection.close()
            gone.close()
        threading.Thread(target=leave, daemon=True).start()
        # (what, args, launcher, where it shows, a text shown)
        rows = [
            ("no engine", ["computer", "--engine", "/nonexistent/engine"], None, "panel",
             "No chess engine found: tried /nonexistent/engine."),
            ("a refused connection", ["client", "127.0.0.1", str(closed_port)], None, "panel",
             "Connection refused"),
            ("the other player gone", ["client", "127.0.0.1", str(gone_port)], None, "panel",
             "Connection lost."),
            ("a missing program", ["computer"], no_engine_peer, "dialog",
             "velmora: the engine_peer program (the computer opponent) is missing"),
            ("a port taken", ["server", str(taken_port)], None, "dialog",
             "port %d is in use" % taken_port),
            ("a record that cannot be written", ["--pgn", "/nonexistent/x.pgn"], None, "dialog",
             "Unable to write the record /nonexistent/x.pgn"),
        ]
        for what, args, binary, where, shown in rows:
            launcher = ls.Launcher(x, args, binary=binary, terminal=False)
            window = LaunchedPanel(launcher, x, message=where == "dialog")
            try:
                text = ph.wait_until(
                    lambda: next((l for l in window.labels() if shown in l), None),
                    "%s: %r in the %s" % (what, shown, where))
            except AssertionError as error:
                fail("%s; the window's labels %r, the launcher's stdout %r stderr %r"
                     % (error, window.labels(), launcher.stdout(), launcher.stderr()))
            # What the terminal would have shown: each of its last lines.
            for line in (launcher.stdout() + launcher.stderr()).splitlines()[-4:]:
                check(line in text.splitlines(), "%s: the line %r not in the window: %r"
                      % (what, line, text))
            keep_screen(x, "failure-" + what.replace(" ", "-"))
            check(launcher.process.poll() is None, "%s: the launcher did not wait" % what)
            if where == "dialog":
                check(window.title() == "Velmora", "%s: the title %r" % (what, window.title()))
                close = ph.wait_until(lambda: window.node("push button", "Close"),
                                      "the Close button")
                close.queryAction().doAction(0)
            else:
                # The player closes the panel, from the keyboard.
                shown_window, _ = window.window()
                x.xdotool("windowfocus", "--sync", shown_window)
                x.xdotool("key", "ctrl+w")
            launcher.finished(liveness(10), 1, what)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--launcher", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--slow", type=float, default=1.0)
    parser.add_argument("--shots")
    parser.add_argument("scenario")
    args = parser.parse_args()
    ARGS.launcher, ARGS.root, ARGS.slow = args.launcher, args.root, args.slow
    # The game's programs, next to the launcher (which finds them there).
    for program in ("server", "client", "referee", "watch", "panel", "engine_peer"):
        setattr(ARGS, program, os.path.join(os.path.dirname(args.launcher), program))
    ph.SLOW, ph.SHOTS = args.slow, args.shots
    scenario = globals().get("scenario_" + args.scenario)
    if scenario is None:
        parser.error("no scenario %r" % args.scenario)
    try:
        scenario()
    except AssertionError as error:
        print("FAILED: %s" % error)
        return 1
    finally:
        from checks import STARTED
        for program in STARTED:
            program.kill()
        for x in XSERVERS:
            x.stop()
    print("%s: passed" % args.scenario)
    return 0


if __name__ == "__main__":
    sys.exit(main())
