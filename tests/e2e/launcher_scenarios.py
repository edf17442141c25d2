"""The velmora launcher (--launcher): its faults, the windows it places
side by side, the prompts it answers and the lines it passes on, a game
against the computer, and the server's announcement.
"""
import atexit
import os
import random
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import time

from board_screen import (ALL_SQUARES, Board, looks_like, moved, report_move, sq,
                          squares_equal, wait_for, wait_stable)
from checks import ARGS, check, fail, liveness
from games import move_frame
from peer_scenarios import move_frames
from programs import Program, identity, listening, loopback_listener
from xserver import SCREEN, Xvfb


PREFIXED = re.compile(r"^(white|black|computer|referee|watch|panel): .")
# The launcher's own line of a game through the referee: where it is kept.
KEPT_LINE = re.compile(r"^The game is kept in \S.*\.pgn$")


def group_processes(leader):
    """The processes of the process group that the launcher leads (itself
    and everything it started), from /proc."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        # pid (name) state ppid pgrp session ...
        fields = stat[stat.rindex(")") + 2:].split()
        if int(fields[2]) == leader and fields[0] != "Z":
            found.append(int(entry))
    return found


class Launcher(Program):
    """The launcher in a process group of its own, started from a terminal
    (its input one) unless terminal is false, as from the desktop's menu;
    whatever it leaves behind is found, reported and ended. Its games are
    kept in a data folder of the scenario's own (XDG_DATA_HOME), data_home
    or a new one."""

    def __init__(self, x, args, answers=None, cwd=None, env=None, binary=None,
                 unread_output=False, terminal=True, data_home=None):
        check(binary or ARGS.launcher, "no --launcher given")
        if data_home is None:
            data_home = tempfile.mkdtemp(prefix="velmora-data-")
            atexit.register(shutil.rmtree, data_home, True)
        self.data_home = data_home
        env = dict(env if env is not None else x.env(), XDG_DATA_HOME=self.data_home)
        # Without a session bus, the panel's toolkit would start one for its
        # accessibility, which outlives the game: the scenarios that read
        # the panel's accessibility tree run under a session of their own.
        if "DBUS_SESSION_BUS_ADDRESS" not in env:
            env.update(GTK_A11Y="none", DBUS_SESSION_BUS_ADDRESS="disabled:")
        # The panel's GL through GLX alone: GDK's try of EGL first loads and
        # unloads the GL driver with a block LeakSanitizer cannot name.
        env.setdefault("GDK_DEBUG", "gl-glx")
        super().__init__(binary or ARGS.launcher, x, answers, "velmora", cwd=cwd, args=args,
                         env=env, own_group=True, unread_output=unread_output,
                         terminal=terminal)

    def kept_games(self):
        """The records in the games folder: {file name: text}."""
        folder = os.path.join(self.data_home, "velmora", "games")
        if not os.path.isdir(folder):
            return {}
        return {name: open(os.path.join(folder, name), errors="replace").read()
                for name in sorted(os.listdir(folder))}

    def left_behind(self):
        return [p for p in group_processes(self.process.pid) if p != self.process.pid]

    def kill(self):
        for pid in self.left_behind():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        super().kill()

    def finished(self, seconds, status, what):
        """Waits for the launcher's end with status; nothing it started may
        be left running."""
        got = self.wait(seconds)
        check(got == status, "%s: status %r, not %r; stdout %r stderr %r"
              % (what, got, status, self.stdout(), self.stderr()))
        deadline = time.monotonic() + liveness(2)
        while self.left_behind() and time.monotonic() < deadline:
            time.sleep(0.05)
        check(not self.left_behind(), "%s: the launcher left %r running" % (what, self.left_behind()))


def windows(x, count, seconds):
    """Waits for count game windows on x: {program name: (left, top, width,
    height)}, the program read from the window's _NET_WM_PID."""
    deadline = time.monotonic() + seconds
    found = {}
    while time.monotonic() < deadline:
        found = {}
        # A toolkit's hidden windows carry the class too: the shown ones only.
        listed = x.xdotool("search", "--onlyvisible", "--class", "^Velmora$").stdout.split()
        for window in listed:
            pid = x.xdotool("getwindowpid", window).stdout.strip()
            geometry = x.xdotool("getwindowgeometry", "--shell", window).stdout
            values = dict(l.split("=", 1) for l in geometry.split() if "=" in l)
            try:
                name = os.path.basename(os.readlink("/proc/%s/exe" % pid))
                found[name] = tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
            except (OSError, KeyError, ValueError):
                continue
        if len(found) >= count:
            return found
        time.sleep(0.1)
    fail("%d game windows not seen on %s within %.0f s: %r" % (count, x.display, seconds, found))


def stable_windows(x, count):
    """The windows once the launcher has placed them: two looks that agree."""
    previous = None
    deadline = time.monotonic() + liveness(20)
    while time.monotonic() < deadline:
        now = windows(x, count, liveness(20))
        if now == previous:
            return now
        previous = now
        time.sleep(0.7)
    fail("the windows kept moving: %r" % previous)


def placed_board(x, name, count):
    """The board on x once the launcher has placed its count windows (the
    panel's among them)."""
    stable_windows(x, count)
    return Board(x, name)


def check_prefixed(text, what):
    lines = [l for l in text.splitlines() if l]
    check(lines and all(PREFIXED.match(l) or KEPT_LINE.match(l) for l in lines),
          "%s: a line without its program's name: %r" % (what, text))
    check("Entrez" not in text, "%s: an answered prompt was shown: %r" % (what, text))


def copy_of_launcher(folder, programs):
    """The launcher alone in folder with the images and the named programs
    of the build beside it (the launcher finds them next to itself)."""
    shutil.copy(ARGS.launcher, os.path.join(folder, "velmora"))
    os.symlink(os.path.join(os.path.abspath(ARGS.root), "images"), os.path.join(folder, "images"))
    for program in programs:
        os.symlink(getattr(ARGS, program), os.path.join(folder, program))
    return os.path.join(folder, "velmora")


def scenario_launcher_faults():
    """Each way the launcher refuses to start a game, or fails with one of
    its programs: the status, the message and, for a program that failed,
    that nothing it started is left running."""
    x = Xvfb()
    no_display = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    dead_display = dict(no_display, DISPLAY=":987654")
    with socket.socket() as taken, socket.socket() as closed:
        taken.bind(("0.0.0.0", 0))
        taken.listen(1)
        taken_port = taken.getsockname()[1]
        closed.bind(("127.0.0.1", 0))  # bound, never listening: connecting is refused
        closed_port = closed.getsockname()[1]
        pointer = " (try 'velmora --help')"
        # (what, args, environment, status, stderr's first line, where the
        # program's message shows or None)
        rows = [
            ("no display", [], no_display, 1,
             "velmora: no display: DISPLAY is not set, and the game's windows need an X display.",
             None),
            ("no display, computer", ["computer"], no_display, 1,
             "velmora: no display: DISPLAY is not set, and the game's windows need an X display.",
             None),
            ("a display that does not answer", ["server"], dead_display, 1,
             'velmora: cannot open the display DISPLAY=":987654": the game\'s windows need an X '
             "display.", None),
            ("bad mode", ["chess"], None, 2, "velmora: unknown mode 'chess'" + pointer, None),
            ("bad colour", ["computer", "blue"], None, 2,
             "velmora: COLOUR must be white or black, not 'blue'" + pointer, None),
            ("bad option", ["--fast"], None, 2, "velmora: unknown option '--fast'" + pointer, None),
            ("bad engine option", ["computer", "--skill", "99"], None, 2, None, None),
            ("port 0", ["server", "0"], None, 2,
             "velmora: PORT must be a port number from 1 to 65535, not '0'" + pointer, None),
            ("port 65536", ["client", "127.0.0.1", "65536"], None, 2,
             "velmora: PORT must be a port number from 1 to 65535, not '65536'" + pointer, None),
            ("port not a number", ["watch", "127.0.0.1", "40o0"], None, 2,
             "velmora: PORT must be a port number from 1 to 65535, not '40o0'" + pointer, None),
            ("failing engine", ["computer", "--engine", "/nonexistent/engine"], None, 1, None,
             ("computer: ", "/nonexistent/engine")),
            ("port taken", ["server", str(taken_port), "--no-referee"], None, 1, None,
             ("", "Unable to bind to port %d: Address already in use" % taken_port)),
            ("nobody listening", ["client", "127.0.0.1", str(closed_port)], None, 1, None,
             ("", "Unable to connect :Connection refused")),
        ]
        for what, args, env, status, first, message in rows:
            launcher = Launcher(x, args, env=env)
            launcher.close_input()
            launcher.finished(liveness(30), status, what)
            err = launcher.stderr()
            if first is not None:
                check(err.split("\n")[0] == first, "%s: stderr %r" % (what, err))
            if status == 2:
                check(err.endswith(pointer + "\n") and err.count("\n") == 1
                      and launcher.stdout() == "",
                      "%s: not one line with a pointer to the help: stdout %r stderr %r"
                      % (what, launcher.stdout(), err))
                if first is None:
                    check(args[-1] in err.split("\n")[0], "%s: stderr %r" % (what, err))
            if status == 1 and first is not None:
                check(err == first + "\n" and launcher.stdout() == "",
                      "%s: more than one line: stdout %r stderr %r"
                      % (what, launcher.stdout(), err))
            if message is not None:
                prefix, text = message
                lines = (launcher.stdout() + launcher.stderr()).splitlines()
                check(any(l.startswith(prefix) and text in l for l in lines),
                      "%s: no line %r...%r: stdout %r stderr %r"
                      % (what, prefix, text, launcher.stdout(), err))
            launcher.check_stderr()

    # A program that is not there is named, before anything starts.
    with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as other:
        alone = copy_of_launcher(folder, [])
        no_panel = copy_of_launcher(other, ["server", "client", "referee", "watch"])
        for args, binary, named in (
                (["--no-referee"], alone, "the server program"),
                (["computer"], alone, "the engine_peer program"),
                (["watch", "127.0.0.1", "4001"], alone, "the watch program"),
                ([], no_panel, "the panel program (the game panel) is missing: no %s/panel "
                 "(velmora --no-panel plays without it)" % other),
                (["watch", "127.0.0.1", "4001"], no_panel, "the panel program"),
                (["server"], no_panel, "the panel program")):
            launcher = Launcher(x, args, binary=binary)
            launcher.close_input()
            launcher.finished(liveness(10), 1, "missing program")
            check(launcher.stderr().startswith("velmora: " + named)
                  and launcher.stderr().count("\n") == 1,
                  "%s without its program: stderr %r" % (args, launcher.stderr()))
            check(launcher.kept_games() == {}, "a game kept that never began: %r"
                  % launcher.kept_games())
        if not ARGS.referee:
            launcher = Launcher(x, [], binary=alone)
            launcher.close_input()
            launcher.finished(liveness(10), 1, "missing referee")
            check("referee" in launcher.stderr() and "--no-referee" in launcher.stderr(),
                  "without the referee: stderr %r" % launcher.stderr())


# The part of a board window, from its left edge, that its board lies in
# (the board section and its margin).
BOARD_SHOWN = 320
KEPT_NAME = re.compile(r"^\d{4}-\d\d-\d\d \d\d\.\d\d (.*) - (.*)\.pgn$")


def check_kept(launcher, white, black, what):
    """The launcher kept one game in its games folder, named by its date,
    time and players, the record's tags naming them too; returns its
    text."""
    kept = launcher.kept_games()
    check(len(kept) == 1, "%s: the games kept: %r" % (what, sorted(kept)))
    name, text = next(iter(kept.items()))
    path = os.path.join(launcher.data_home, "velmora", "games", name)
    check("The game is kept in %s\n" % path in launcher.stdout(),
          "%s: the terminal does not say where the game is kept: %r" % (what, launcher.stdout()))
    match = KEPT_NAME.match(name)
    check(match and match.groups() == (white, black), "%s: the record's name %r" % (what, name))
    check('[White "%s"]' % white in text and '[Black "%s"]' % black in text,
          "%s: the record's players: %r" % (what, text[:400]))
    folder = os.path.join(launcher.data_home, "velmora", "games")
    for path in (folder, os.path.dirname(folder)):
        check(os.stat(path).st_mode & 0o777 == 0o700, "%s: %s is not private" % (what, path))
    return text


def check_panel_placed(placed, boards):
    """The panel's window beside the boards, level with them, on the
    screen: after the last in the row when they all fit, else at the
    screen's right edge."""
    check("panel" in placed, "no panel window: %r" % placed)
    left, top, width, height = placed["panel"]
    check(0 <= left and left + width <= SCREEN[0] and 0 <= top and top + height <= SCREEN[1],
          "the panel is not on the screen: %r" % placed)
    check(top == placed[boards[0]][1], "the panel is not level with the boards: %r" % placed)
    last_left, _, last_width, _ = placed[boards[-1]]
    row = sum(placed[b][2] for b in boards) + width + 10 * len(boards)
    if row <= SCREEN[0]:
        check(left == last_left + last_width + 10, "the panel is not after the boards: %r"
              % placed)
    else:
        check(left + width == SCREEN[0], "the panel is not at the right edge: %r" % placed)
    # Where it does not all fit, the windows overlap, but no board is covered.
    row = [placed[b] for b in boards] + [placed["panel"]]
    if len(boards) * (BOARD_SHOWN + 10) + width <= SCREEN[0]:
        for (left, _, _, _), (next_left, _, _, _) in zip(row, row[1:]):
            check(next_left >= left + BOARD_SHOWN, "a board is covered: %r" % placed)


def two_windows_side_by_side(args, count):
    x = Xvfb()
    launcher = Launcher(x, args)
    panel = "--no-referee" not in args
    placed = stable_windows(x, count + (1 if panel else 0))
    check(set(placed) >= {"server", "client"}, "the windows: %r" % placed)
    order = ["server", "client"] + (["watch"] if count == 3 else [])
    row = [placed[name] for name in order]
    for name, (left, top, width, height) in zip(order, row):
        check(0 <= left and left + width <= SCREEN[0] and 0 <= top and top + height <= SCREEN[1],
              "the %s window is not on the screen: %r" % (name, placed))
        check(top == row[0][1], "the windows are not level: %r" % placed)
    for (left, _, width, _), (next_left, _, _, _) in zip(row, row[1:]):
        if count == 2 and not panel:
            check(left + width <= next_left, "the windows overlap: %r" % placed)
        else:
            check(left < next_left, "the windows are not in a row: %r" % placed)
    if panel:
        check_panel_placed(placed, order)
    else:
        check("panel" not in placed, "a panel without the referee: %r" % placed)
    print("windows %s" % ", ".join("%s at %d,%d" % (n, placed[n][0], placed[n][1])
                                   for n in order + (["panel"] if panel else [])))
    # White leaves: the game's normal end.
    white = Board(x, "white")
    white.left, white.top = placed["server"][0], placed["server"][1]
    white.key("space")
    launcher.finished(liveness(10), 0, "white left")
    check_prefixed(launcher.stdout(), "two windows")
    check(launcher.stdout().startswith("white: ") or launcher.stdout().startswith("referee: "),
          "stdout %r" % launcher.stdout())
    launcher.check_stderr()
    if panel:
        check_kept(launcher, "White", "Black", "two windows")
    else:
        check(launcher.kept_games() == {}, "a record without the referee")


def scenario_launcher_side_by_side():
    """Two windows, white's on the left and black's on the right, level,
    not overlapping, read back from the X server; white's space bar ends
    the launcher with 0, and every line it passed on has its program's
    name."""
    two_windows_side_by_side(["--no-referee"], 2)
    if ARGS.referee:
        two_windows_side_by_side([], 2)
        if ARGS.watch:
            two_windows_side_by_side(["--watch"], 3)


def scenario_launcher_client_prompts():
    """velmora client HOST: the host prompt it answered is not shown, the
    port prompt is, before the user types; what the user types reaches the
    client, which connects."""
    x = Xvfb()
    with loopback_listener(20) as listener:
        port = listener.getsockname()[1]
        launcher = Launcher(x, ["client", "127.0.0.1"])
        deadline = time.monotonic() + liveness(10)
        while "Entrez le port auquel se connecter: " not in launcher.stdout() \
                and time.monotonic() < deadline:
            time.sleep(0.02)
        check(launcher.stdout() == "Entrez le port auquel se connecter: ",
              "before the port is typed: %r" % launcher.stdout())
        launcher.type("%d\n" % port)
        connection, _ = listener.accept()
    with connection:
        board = Board(x, "black")
        wait_stable(board)
        board.key("space")
        launcher.finished(liveness(10), 0, "black left")
    name, address = identity()
    check(launcher.stdout() == ('Entrez le port auquel se connecter: Je suis "%s" a %s\n\n'
                                "Connection a 127.0.0.1\n\n" % (name, address)),
          "client transcript %r" % launcher.stdout())


def scenario_launcher_server():
    """velmora server with no port: a free one, announced with this
    machine's network addresses (those a client elsewhere can use) and,
    when the server itself listens there, the TIME-WAIT warning, before
    anyone connects; the port listens, and a
    client connecting to it opens white's window. With the referee, each
    side plays once and a spectator joins with velmora watch on the
    spectator port announced."""
    x, client_x = Xvfb(), Xvfb()
    args = ["server"] if ARGS.referee else ["server", "--no-referee"]
    launcher = Launcher(x, args)
    # The announcement's last line: the TIME-WAIT warning when the server
    # itself listens on the game port; the referee reuses its port at once.
    last = "referee keeps the scoresheet" if ARGS.referee else "TIME-WAIT"
    deadline = time.monotonic() + liveness(20)
    while last not in launcher.stdout() and time.monotonic() < deadline:
        time.sleep(0.05)
    out = launcher.stdout()
    match = re.search(r"^Waiting for black on port (\d+)\.", out, re.M)
    check(match and last in out, "no announcement: %r" % out)
    check(("TIME-WAIT" in out) == (not ARGS.referee), "TIME-WAIT warning: %r" % out)
    port = int(match.group(1))
    check(listening(port), "nothing listens on the announced port %d" % port)
    addresses = subprocess.run(["hostname", "-I"], capture_output=True, text=True).stdout.split()
    lan = [a for a in addresses if re.fullmatch(r"\d+\.\d+\.\d+\.\d+", a)]
    shown = re.findall(r"^  velmora client (\S+) %d$" % port, out, re.M)
    if lan:
        check(sorted(shown) == sorted(lan), "addresses %r, not %r: %r" % (shown, lan, out))
    else:
        check(shown == [] and "velmora client 127.0.0.1 %d" % port in out, "out %r" % out)
    if ARGS.referee:
        spectators = re.findall(r"^  velmora watch (\S+) %d$" % (port + 1), out, re.M)
        check(sorted(spectators) == sorted(lan or ["127.0.0.1"]), "spectators: %r" % out)
    client = Program(ARGS.client, client_x, "127.0.0.1\n%d\n" % port, "client")
    placed = stable_windows(x, 2)
    check("server" in placed, "white's window did not open: %r" % placed)
    check_panel_placed(placed, ["server"])
    black = Board(client_x, "client")
    black_start = wait_stable(black)
    if ARGS.referee:
        # Each side plays once: until black has played, a client that goes
        # is not the end of the game (the referee waits for another).
        white = Board(x, "server")
        white_start = wait_stable(white)
        white.drag(sq("e2"), sq("e4"))
        wait_for(black, moved(black_start, sq("e2"), sq("e4")), liveness(5), "e2e4 at black")
        black.drag(sq("e7"), sq("e5"))
        wait_for(white, moved(white_start, sq("e7"), sq("e5")), liveness(5), "e7e5 at white")
    if ARGS.referee and ARGS.watch:
        # A spectator with the command the launcher gave.
        watch_x = Xvfb()
        spectator = Launcher(watch_x, ["watch", "127.0.0.1", str(port + 1)])
        placed = stable_windows(watch_x, 2)
        check("watch" in placed, "the spectator's window did not open")
        check_panel_placed(placed, ["watch"])
        wait_stable(Board(watch_x, "spectator"))
    client.kill()
    launcher.wait(liveness(10))
    launcher.kill()
    if ARGS.referee and ARGS.watch:
        # The game is over: the spectator's window sees it end.
        spectator.finished(liveness(10), 1, "the game ended")
        check(spectator.stdout().endswith("Connection lost.\n") and "watch:" not in
              spectator.stdout(), "spectator's transcript %r" % spectator.stdout())


def play_the_computer(colour):
    """One move of the player's window against the computer, as colour: the
    computer must answer it by itself."""
    x = Xvfb()
    launcher = Launcher(x, ["computer", colour, "--movetime", "100"])
    board = placed_board(x, colour, 2)
    start = wait_stable(board)
    pattern = re.compile(r"^computer: [a-h][1-8][a-h][1-8][qrbn]?$", re.M)
    if colour == "black":
        # The computer opens (it may have before the window showed): once
        # its move is printed, the board shows it.
        deadline = time.monotonic() + liveness(10)
        while not pattern.findall(launcher.stdout()) and time.monotonic() < deadline:
            time.sleep(0.02)
        check(pattern.findall(launcher.stdout()), "the computer did not open: %r"
              % launcher.stdout())
        time.sleep(liveness(0.2))
        start = wait_stable(board)
        # A move that no white piece can take at once: the computer's answer
        # must not change it before the poll has seen it. Only b4 attacks
        # a5 after one move, and only g4 attacks h5.
        opening = pattern.findall(launcher.stdout())[0]
        reply = "h7h5" if opening.endswith("b2b4") else "a7a5"
    else:
        reply = "e2e4"
    source, target = sq(reply[0:2]), sq(reply[2:4])
    board.drag(source, target)
    wait_for(board, moved(start, source, target), liveness(5), "the player's move")
    after = board.shot()

    def answered(now):
        return any(not looks_like(now[s], after[s]) for s in ALL_SQUARES
                   if s not in (source, target))
    report_move(board, answered, "the computer's answer", since="the player's move showed")
    wanted = 3 if colour == "black" else 2
    deadline = time.monotonic() + liveness(10)
    while len(pattern.findall(launcher.stdout())) < wanted and time.monotonic() < deadline:
        time.sleep(0.05)
    moves = pattern.findall(launcher.stdout())
    player = "computer: " + reply
    check(len(moves) >= wanted and moves[wanted - 2] == player,
          "moves printed: %r" % launcher.stdout())
    board.key("space")
    launcher.finished(liveness(10), 0, "the player left")
    check_prefixed(launcher.stdout(), "computer")
    check(launcher.stdout().startswith(("white: ", "computer: ")), "stdout %r" % launcher.stdout())
    check(("%s: " % colour) in launcher.stdout(), "no line of the %s window: %r"
          % (colour, launcher.stdout()))
    launcher.check_stderr()
    # Played through the referee: its scoresheet, and its record in the
    # games folder, the engine named with its level.
    check(re.search(r"^referee: 1\. ", launcher.stdout(), re.M),
          "no scoresheet: %r" % launcher.stdout())
    engine = "Stockfish, level 20"
    text = check_kept(launcher, *(("White", engine) if colour == "white" else (engine, "Black")),
                      what="computer as %s" % colour)
    check(re.search(r"\b1\. [a-hNBRQKO]", text), "no move recorded: %r" % text)


def scenario_launcher_computer():
    """velmora computer, as white and as black: the player's window answers
    a dragged move with the engine's, by itself, through the referee; the
    engine peer's lines carry "computer: ", the window's its colour; the
    space bar ends it all with status 0; the game is kept in the games
    folder, under the player's and the engine's names."""
    play_the_computer("white")
    play_the_computer("black")


def scenario_launcher_computer_leaves():
    """The player leaves while the engine thinks for a minute: the engine
    peer ends by itself at once (its last line shows: the launcher, which
    ends what is still running a moment after the player left, did not
    have to), and the launcher ends with status 0."""
    x = Xvfb()
    launcher = Launcher(x, ["computer", "--movetime", "60000"])
    board = placed_board(x, "white", 2)
    start = wait_stable(board)
    board.drag(sq("e2"), sq("e4"))
    wait_for(board, moved(start, sq("e2"), sq("e4")), liveness(5), "e2e4")
    deadline = time.monotonic() + liveness(10)
    while "computer: e2e4\n" not in launcher.stdout() and time.monotonic() < deadline:
        time.sleep(0.02)
    check("computer: e2e4\n" in launcher.stdout(), "the move did not reach the engine peer: %r"
          % launcher.stdout())
    board.key("space")
    left = time.monotonic()
    launcher.finished(liveness(10), 0, "the player left")
    print("the launcher ended %.0f ms after the space bar" % ((time.monotonic() - left) * 1000))
    check(launcher.stdout().endswith("computer: The peer has left.\n"),
          "the engine peer did not end by itself: %r" % launcher.stdout())
    launcher.check_stderr()


def port_pair_outside_ephemeral():
    """Two free ports in a row, below the range the system gives for port
    0: the launcher takes the server window's port from that range, which
    must not meet the ports given to it."""
    low = int(open("/proc/sys/net/ipv4/ip_local_port_range").read().split()[0])
    for port in random.sample(range(10000, low - 1), 200):
        if all(port_is_free(p) for p in (port, port + 1)):
            return port
    fail("no two free ports in a row below %d" % low)


def port_is_free(port):
    with socket.socket() as s:
        try:
            s.bind(("0.0.0.0", port))
            return True
        except OSError:
            return False


def scenario_launcher_unread_output():
    """velmora server with its output a pipe that nobody reads: 5,000
    spectators come and go on the referee's spectator port, each printing
    two lines that the launcher passes on; the launcher keeps taking its
    programs' output, so the referee serves each of them the game so far,
    and black's moves reach white's window; white leaving ends it all with
    status 0, promptly."""
    x = Xvfb()
    port = port_pair_outside_ephemeral()
    with Launcher(x, ["server", str(port)], unread_output=True) as launcher:
        deadline = time.monotonic() + liveness(20)
        while not (listening(port) and listening(port + 1)) and time.monotonic() < deadline:
            time.sleep(0.05)
        check(listening(port + 1), "the referee did not listen on %d and %d: stderr %r"
              % (port, port + 1, launcher.stderr()))
        white = placed_board(x, "white", 2)
        start = wait_stable(white)
        black = socket.create_connection(("127.0.0.1", port), timeout=liveness(10))
        first = move_frame(sq("e7"), sq("e5"))
        black.sendall(first)
        wait_for(white, moved(start, sq("e7"), sq("e5")), liveness(5), "black's first move")
        for cycle in range(5000):
            try:
                with socket.create_connection(("127.0.0.1", port + 1),
                                              timeout=liveness(10)) as spectator:
                    got = spectator.recv(len(first))
            except OSError as error:
                got = error
            check(got == first, "spectator %d was not served (%r): stderr %r"
                  % (cycle + 1, got, launcher.stderr()))
        black.sendall(move_frame(sq("d7"), sq("d5")))
        wait_for(white, lambda now: moved(start, sq("e7"), sq("e5"))(now)
                 and moved(start, sq("d7"), sq("d5"))(now), liveness(5), "black's second move")
        white.key("space")  # white leaves: the game's normal end
        launcher.finished(liveness(10), 0, "white left")
        black.close()
        launcher.check_stderr()
        shown = launcher.unread_output()
        check(shown.startswith(("white: ", "referee: ")), "what the pipe holds: %r" % shown[:300])


def scenario_launcher_display_gone():
    """The X server of the two windows ends under the launcher: it says so
    in one line of its own (not Xlib's text), ends its programs and ends
    with status 1."""
    x = Xvfb()
    launcher = Launcher(x, [])
    stable_windows(x, 2)
    x.reader.close()  # this script's own connection would end it too
    x.reader = None
    x.process.kill()
    x.process.wait()
    launcher.finished(liveness(10), 1, "the display went away")
    own = [line for line in launcher.stderr().splitlines() if not PREFIXED.match(line)]
    check(own == ["velmora: connection to the X display %s lost; ending the game." % x.display],
          "the launcher's own lines: %r; stderr %r" % (own, launcher.stderr()))
    check("XIO" not in launcher.stderr(), "Xlib's text: %r" % launcher.stderr())
    launcher.check_stderr()


def scenario_launcher_resume():
    """velmora resume: with no FILE, the newest unfinished game of the games
    folder (not a newer finished one, nor another program's file) goes on in
    two windows: both show its position, black (to move) plays on, and the
    record, the same file, goes on; a finished game given as FILE is refused
    with the reader's words before any window opens."""
    from resume_scenarios import SAVED_LINES, SAVED_PLIES, mirror_window, record_game
    from peer_scenarios import move_frames, same_position
    data = tempfile.mkdtemp()
    games = os.path.join(data, "velmora", "games")
    os.makedirs(games)
    older = os.path.join(games, "2026-12-30 10.00 White - Black.pgn")
    newer = os.path.join(games, "2026-12-31 10.00 White - Black.pgn")
    finished = os.path.join(games, "2027-01-01 10.00 White - Black.pgn")
    theirs = os.path.join(games, "theirs.pgn")
    record_game(older, SAVED_PLIES, SAVED_LINES)
    record_game(newer, SAVED_PLIES[:-1], SAVED_LINES[:-1])
    record_game(finished, ["f2f3", "e7e5", "g2g4", "d8h4"], ["1. f3", "1... e5", "2. g4",
                                                               "2... Qh4#"])
    with open(theirs, "w") as f:
        f.write("[Event \"Club\"]\n[Result \"*\"]\n\n1. e4 *\n")
    for stamp, path in enumerate((older, newer, finished, theirs)):
        os.utime(path, (1000 + stamp, 1000 + stamp))
    saved = SAVED_PLIES[:-1]

    x = Xvfb()
    refused = Launcher(x, ["resume", finished, "--no-panel"], data_home=data)
    refused.finished(liveness(10), 1, "a finished game")
    check(refused.stderr().startswith("velmora: Unable to resume %s: Game 1 (White - Black), "
                                      "move 2...: the game is over: Checkmate: black wins."
                                      % finished),
          "the refusal: %r" % refused.stderr())

    mirror_x, mirror, reference, initial, feed = mirror_window()
    with mirror, feed:
        for text in saved:
            feed.sendall(move_frames(text.lstrip("!")))
        launcher = Launcher(x, ["resume", "--no-panel"], data_home=data)
        with launcher:
            placed = stable_windows(x, 2)
            boards = {}
            for name, colour in (("server", "white"), ("client", "black")):
                board = Board(x, colour)
                board.left, board.top = placed[name][0], placed[name][1]
                boards[colour] = board
                wait_for(board, same_position(board, reference), liveness(10),
                         "the saved position on the %s window" % colour)
            check("Resuming %s: White - Black, 9 moves." % newer in launcher.stdout(),
                  "the launcher's lines: %r" % launcher.stdout())
            boards["black"].drag(sq("e7"), sq("e5"))
            wait_for(boards["white"], moved(initial, sq("e7"), sq("e5")), liveness(5),
                     "black's move on white's window")
            deadline = time.monotonic() + liveness(5)
            while "referee: 5... e5" not in launcher.stdout() and time.monotonic() < deadline:
                time.sleep(0.05)
            check("referee: 5... e5" in launcher.stdout(), "the scoresheet: %r"
                  % launcher.stdout())
            boards["white"].key("space")
            launcher.finished(liveness(10), 0, "white left")
    with open(newer) as f:
        record = f.read()
    check("5... e5 *" in record.replace("\n", " "), "the record goes on: %r" % record)
    check(sorted(os.listdir(games)) == sorted(os.path.basename(p)
                                              for p in (older, newer, finished, theirs)),
          "the games folder: %r" % os.listdir(games))


def scenario_launcher_resume_lan():
    """velmora server --resume FILE: white's machine resumes a saved game
    (black to move); a spectator and then black (velmora client, as usual)
    join, and each board shows the saved position; black plays on and
    white sees it."""
    from resume_scenarios import SAVED_LINES, SAVED_PLIES, mirror_window, record_game
    from peer_scenarios import move_frames, same_position
    saved = SAVED_PLIES[:-1]
    pgn = os.path.join(tempfile.mkdtemp(), "saved.pgn")
    record_game(pgn, saved, SAVED_LINES[:-1])
    mirror_x, mirror, reference, initial, feed = mirror_window()
    x, client_x, watch_x = Xvfb(), Xvfb(), Xvfb()
    with mirror, feed:
        for text in saved:
            feed.sendall(move_frames(text.lstrip("!")))
        with Launcher(x, ["server", "--resume", pgn, "--no-panel"]) as host:
            deadline = time.monotonic() + liveness(20)
            while "referee keeps the scoresheet" not in host.stdout() \
                    and time.monotonic() < deadline:
                time.sleep(0.05)
            match = re.search(r"^Waiting for black on port (\d+)\.", host.stdout(), re.M)
            check(match, "no announcement: %r" % host.stdout())
            port = int(match.group(1))
            spectator = Program(ARGS.watch, watch_x, None, "watch",
                                args=["127.0.0.1", str(port + 1)])
            with spectator, Launcher(client_x, ["client", "127.0.0.1", str(port),
                                                "--no-panel"]) as guest:
                boards = {"white": Board(x, "white"), "black": Board(client_x, "black"),
                          "spectator": Board(watch_x, "spectator")}
                for name, board in boards.items():
                    wait_for(board, same_position(board, reference), liveness(10),
                             "the saved position on %s's window" % name)
                boards["black"].drag(sq("e7"), sq("e5"))
                for name in ("white", "spectator"):
                    wait_for(boards[name], moved(initial, sq("e7"), sq("e5")), liveness(5),
                             "black's move on %s's window" % name)
                check("referee: The game of %s goes on after its 9 moves; black to move." % pgn
                      in host.stdout(), "the host's lines: %r" % host.stdout())
                deadline = time.monotonic() + liveness(5)
                while "referee: 5... e5" not in host.stdout() and time.monotonic() < deadline:
                    time.sleep(0.05)
                check("referee: 5... e5" in host.stdout(), "the scoresheet: %r" % host.stdout())
                guest.kill()
    with open(pgn) as f:
        check("5... e5" in f.read(), "the record does not go on")


def scenario_launcher_resume_computer():
    """velmora resume of a game against the computer (the record names
    black's side a program): your window, white, shows the saved position,
    and the computer, black to move, plays on by itself."""
    from resume_scenarios import SAVED_LINES, SAVED_PLIES, mirror_window, record_game
    from peer_scenarios import move_frames, same_position
    saved = SAVED_PLIES[:-1]
    pgn = os.path.join(tempfile.mkdtemp(), "saved.pgn")
    record_game(pgn, saved, SAVED_LINES[:-1], ["--computer", "black"])
    with open(pgn) as f:
        check("[BlackType \"program\"]" in f.read(), "the record does not name the computer")
    mirror_x, mirror, reference, initial, feed = mirror_window()
    x = Xvfb()
    with mirror, feed:
        for text in saved:
            feed.sendall(move_frames(text.lstrip("!")))
        with Launcher(x, ["resume", pgn, "--movetime", "100", "--no-panel"]) as launcher:
            pattern = re.compile(r"^computer: ([a-h][1-8][a-h][1-8][qrbn]?)$", re.M)
            deadline = time.monotonic() + liveness(30)
            while len(pattern.findall(launcher.stdout())) < 10 and time.monotonic() < deadline:
                time.sleep(0.05)
            moves = pattern.findall(launcher.stdout())
            check(moves[:9] == [m.lstrip("!") for m in saved] and len(moves) == 10,
                  "the computer's moves: %r" % launcher.stdout())
            feed.sendall(move_frames(moves[9]))
            board = Board(x, "white")
            wait_for(board, same_position(board, reference), liveness(10),
                     "the saved position and the computer's move on your window")
            board.key("space")
            launcher.finished(liveness(10), 0, "the player left")


# Two games as another program writes them: tags beyond the roster,
# comments, a clock comment, NAGs, annotations, nested variations and a
# rest-of-line comment. The second is a mate in four plies.
OTHER_PROGRAM_GAMES = """[Event "Club match"]
[Site "Lyon"]
[Date "2026.11.02"]
[Round "1"]
[White "Ann"]
[Black "Ben"]
[Result "1-0"]

1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0

[Event "Club match"]
[Site "Lyon"]
[Date "2026.11.02"]
[Round "2"]
[White "Ben"]
[Black "Ann"]
[Result "0-1"]
[WhiteElo "1800"]
[TimeControl "300+3"]

1. f3 {A poor start.} e5 $2 (1... d5 2. g4 {another line} (2. e4 $1)) 2. g4?? {[%clk 0:04:57]}
Qh4# ; and mate
0-1
"""
OTHER_GAME_2 = ["f2f3", "e7e5", "g2g4", "d8h4"]


def position_shots(feed, reference, moves):
    """The reference window's board after each number of moves, from 0."""
    shots = [reference.shot()]
    for text in moves:
        feed.sendall(move_frames(text))
        before = shots[-1]
        wait_for(reference, lambda now: len(squares_equal(now, before)) >= 2, liveness(5),
                 "%s on the reference window" % text)
        time.sleep(0.2)
        shots.append(reference.shot())
    return shots


def shows(board, shot):
    return lambda now: all(looks_like(now[s], shot[s]) for s in ALL_SQUARES)


def scenario_launcher_open():
    """velmora open FILE --game 2, a file of another program's style: the
    watch window shows the game's end; Left, Home, Right and End in that
    window step back, to the start, forward and to the end, the board read
    square by square each time; a file with a move that is not legal, and a
    game the file does not have, are refused with the reader's words."""
    from resume_scenarios import mirror_window
    folder = tempfile.mkdtemp()
    pgn = os.path.join(folder, "theirs.pgn")
    with open(pgn, "w") as f:
        f.write(OTHER_PROGRAM_GAMES)
    mirror_x, mirror, reference, initial, feed = mirror_window()
    x = Xvfb()
    with mirror, feed:
        shots = position_shots(feed, reference, OTHER_GAME_2)
        with Launcher(x, ["open", pgn, "--game", "2"]) as launcher:
            board = Board(x, "watch")
            wait_for(board, shows(board, shots[4]), liveness(10), "the game's end")
            check(launcher.stdout().startswith(
                "Game 2 of %s: Ben - Ann, 4 moves, 0-1. In its window:" % pgn),
                "the launcher's line: %r" % launcher.stdout())
            for key, plies in (("Left", 3), ("Home", 0), ("Right", 1), ("Right", 2),
                               ("Left", 1), ("End", 4), ("Right", 4)):
                board.key(key)
                wait_for(board, shows(board, shots[plies]), liveness(10),
                         "%s: the position after %d moves" % (key, plies))
            board.key("space")
            launcher.finished(liveness(10), 0, "the window closed")
            launcher.check_stderr()

    bad = os.path.join(folder, "bad.pgn")
    with open(bad, "w") as f:
        f.write("[White \"Ann\"]\n[Black \"Ben\"]\n\n1. e4 e5 2. Ke3 *\n")
    for path, game, error in (
            (bad, "1", "Game 1 (Ann - Ben), move 2., line 4: Ke3 is not a legal move"),
            (pgn, "3", "")):
        refused = Launcher(x, ["open", path, "--game", game])
        refused.finished(liveness(10), 1, "open %s --game %s" % (path, game))
        check(refused.stderr().startswith("velmora: Unable to open %s: %s" % (path, error))
              and not x.xdotool("search", "--name", "Main Window").stdout.split(),
              "the refusal: %r" % refused.stderr())
