#!/usr/bin/env python3
"""The New Game dialog (velmora new) on an X server of its own, read and
driven through the accessibility tree as a screen reader would, and its
games' boards read square by square: each kind of game started from it,
the computer's level as the engine receives it, the failures shown in the
dialog, no engine installed, the saved games' list, the keyboard.

Usage (with Debian's python3, for pyatspi):
    new_game_test.py --velmora BIN --fake-engine BIN [--slow N] [--shots DIR]
                     [--sanitized] SCENARIO

It runs itself again under a D-Bus session of its own (panel_harness).
"""
import argparse
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

import panel_harness as ph
ph.in_own_session()
from panel_harness import Panel, wait_until  # noqa: E402
from board_screen import Board, moved, sq, wait_for, wait_stable  # noqa: E402
from launcher_scenarios import stable_windows  # noqa: E402
import checks  # noqa: E402
from peer_wire import free_port  # noqa: E402
from checks import check  # noqa: E402

ARGS = None
NO_ENGINE = "No chess engine found. Install the stockfish package."


class Home:
    """A user's folders of their own: configuration, data (the games
    folder) and a PATH whose "stockfish" is the fake engine, logging what
    it is sent."""

    def __init__(self, replies=("e7e5", "b8c6", "g8f6")):
        self.root = tempfile.mkdtemp(prefix="velmora-new-game-")
        self.config = os.path.join(self.root, "config")
        self.data = os.path.join(self.root, "data")
        self.games = os.path.join(self.data, "velmora", "games")
        self.bin = os.path.join(self.root, "bin")
        self.engine_log = os.path.join(self.root, "engine.log")
        os.makedirs(self.games)
        os.makedirs(self.bin)
        with open(os.path.join(self.bin, "stockfish"), "w") as f:
            f.write("#!/bin/sh\nexec %s --log %s %s\n"
                    % (ARGS.fake_engine, self.engine_log, " ".join(replies)))
        os.chmod(os.path.join(self.bin, "stockfish"), 0o755)

    def env(self, path=None):
        return {"XDG_CONFIG_HOME": self.config, "XDG_DATA_HOME": self.data,
                "HOME": self.root, "PATH": path if path is not None else self.bin + ":/usr/bin:/bin"}

    def remember(self, **choices):
        """The dialog's remembered choices, as a key file."""
        folder = os.path.join(self.config, "velmora")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "new-game.ini"), "w") as f:
            f.write("[New game]\n")
            for key, value in choices.items():
                f.write("%s=%s\n" % (key.replace("_", "-"), value))

    def remembered(self):
        path = os.path.join(self.config, "velmora", "new-game.ini")
        return open(path).read() if os.path.exists(path) else ""

    def engine_lines(self):
        return open(self.engine_log).read().splitlines() if os.path.exists(self.engine_log) else []

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


def dialog(home, args=(), env=None, wrap=()):
    """velmora new, args after it, on an X server of its own."""
    full_env = home.env()
    if ph.SANITIZED:
        # LeakSanitizer's own tracer crashes now and then as the dialog ends
        # (signal 11 while it stops the toolkit's threads, before any
        # report), failing a run that found nothing. The dialog and the game
        # it starts are checked for leaks no further here: the panel, the
        # launcher and the game's programs are by the other GUI tests.
        full_env["ASAN_OPTIONS"] = os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    full_env.update(env or {})
    return Panel(wrap[0] if wrap else ARGS.velmora,
                 list(wrap[1:]) + ([ARGS.velmora] if wrap else []) + ["new"] + list(args),
                 env=full_env)


def node(panel, role, name):
    return wait_until(lambda: panel.node(role, name), "the %s %r" % (role, name))


def press(panel, role, name):
    """Does what the node's first action does (a click), as a screen reader
    would; a control without an action (a check box) is clicked with the
    mouse at the middle of where the tree says it is."""
    found = node(panel, role, name)
    try:
        action = found.queryAction()
    except NotImplementedError:
        action = None
    if action is not None and action.nActions > 0:
        action.doAction(0)
        return
    import pyatspi
    extents = found.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    _, (left, top, _, _) = panel.window()
    panel.x.xdotool("mousemove", left + extents.x + extents.width // 2,
                    top + extents.y + extents.height // 2, "click", "1")


def showing(panel, role, name):
    import pyatspi
    found = panel.node(role, name)
    return found is not None and found.getState().contains(pyatspi.STATE_SHOWING)


def checked(panel, name):
    import pyatspi
    found = panel.node("check box", name)
    return found is not None and found.getState().contains(pyatspi.STATE_CHECKED)


def focused_node(panel):
    import pyatspi
    for _, _, _, found in panel.nodes():
        if found.getState().contains(pyatspi.STATE_FOCUSED):
            return found
    return None


def choose(panel, *names):
    """Checks each radio button named from the keyboard, and waits until it
    is: Tab to its group (the toolkit stops at one button of each), the
    arrow keys to it, space. (A click of the pointer would do too, but GTK
    4.8 leaks a little memory at each click, which the sanitizer build
    reports.)"""
    node(panel, "check box", names[0])
    window, _ = wait_until(lambda: dialog_visible(panel) and panel.window(), "the dialog's window")
    panel.x.xdotool("windowfocus", "--sync", window)
    for name in names:
        group = node(panel, "check box", name).description
        for _ in range(60):
            now = focused_node(panel)
            if now is not None and now.getRoleName() == "check box" and now.description == group:
                break
            panel.x.xdotool("key", "Tab")
            time.sleep(0.05)
        for key in ["Down"] * 10 + ["Up"] * 10 + ["Right"] * 10 + ["Left"] * 10:
            now = focused_node(panel)
            if now is not None and now.name == name:
                break
            panel.x.xdotool("key", key)
            time.sleep(0.05)
        check(panel.focused() == ("check box", name), "the keyboard never reaches %r" % name)
        if not checked(panel, name):
            panel.x.xdotool("key", "space")
        wait_until(lambda: checked(panel, name), "%r checked" % name)


def dialog_visible(panel):
    found = panel.x.xdotool("search", "--onlyvisible", "--pid", panel.process.pid)
    return found.returncode == 0 and bool(found.stdout.split())


def problem_shown(panel, text):
    return wait_until(lambda: any(text in label for label in panel.labels())
                      and dialog_visible(panel), "%r shown in the dialog" % text, within=30)


def labels_anywhere():
    """The labels of every application in the accessibility tree (the game's
    own panel among them)."""
    import pyatspi
    texts = []

    def walk(found):
        if found.getRoleName() == "label":
            texts.append(found.name)
        for i in range(found.childCount):
            child = found.getChildAtIndex(i)
            if child is not None:
                walk(child)
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None:
            walk(app)
    return texts


def records(home):
    """The texts of the games kept in the games folder."""
    texts = []
    for name in sorted(os.listdir(home.games)):
        with open(os.path.join(home.games, name)) as f:
            texts.append(f.read())
    return texts


def placed_boards(x, programs, panel=True):
    """The boards of the programs named (server, client, watch) once the
    launcher has placed them and, with panel, the game's panel: {program:
    Board}."""
    placed = stable_windows(x, len(programs) + (1 if panel else 0))
    check(not panel or "panel" in placed, "no game panel beside the boards: %r" % placed)
    found = {}
    for program in programs:
        check(program in placed, "no %s window: %r" % (program, placed))
        board = Board(x, program)
        board.left, board.top = placed[program][0], placed[program][1]
        found[program] = board
    return found


def scenario_computer():
    """Against the computer, as white, at the weakest level: the board
    opens, the player's e2e4 is answered by the engine's e7e5 (read square
    by square), and the engine was given the level's skill and thinking
    time. The choices are remembered; the game's end ends the dialog."""
    home = Home()
    panel = dialog(home)
    try:
        choose(panel, "Against the computer", "White", "Beginner")
        panel.keep_shot("new-game-computer")
        press(panel, "push button", "Start")
        board = placed_boards(panel.x, ["server"])["server"]
        start = wait_stable(board)
        board.drag(sq("e2"), sq("e4"))
        wait_for(board, moved(start, sq("e2"), sq("e4")), ph.seconds(10), "the player's e2e4")
        wait_for(board, moved(start, sq("e7"), sq("e5")), ph.seconds(10), "the engine's e7e5")
        lines = home.engine_lines()
        check("setoption name Skill Level value 0" in lines, "the engine got %r" % lines)
        check("go movetime 50" in lines, "the engine got %r" % lines)
        check(not dialog_visible(panel), "the dialog stays up over the game")
        # The game's panel names the computer with its level.
        wait_until(lambda: "Black: Stockfish (Beginner) (the computer)" in labels_anywhere(),
                   "the computer's level on the game's panel")
        remembered = home.remembered()
        for line in ("opponent=computer", "colour=white", "level=Beginner"):
            check(line in remembered.splitlines(), "remembered %r" % remembered)
        board.key("space")
        check(panel.wait_exit(20) == 0, "status %r" % panel.process.returncode)
        kept = records(home)
        check(len(kept) == 1 and '[Black "Stockfish (Beginner)"]' in kept[0]
              and "1. e4 e5" in kept[0], "the record kept: %r" % kept)
    finally:
        panel.stop()
        home.remove()


def scenario_computer_black():
    """As black against the computer at its strongest: the engine opens
    (white's e2e4 on black's board) with the level's setting."""
    home = Home(replies=("e2e4", "g1f3"))
    home.remember(opponent="computer", colour="black", level="Strongest")
    panel = dialog(home)
    try:
        wait_until(lambda: checked(panel, "Black") and checked(panel, "Strongest"),
                   "the remembered colour and level")
        press(panel, "push button", "Start")
        board = placed_boards(panel.x, ["client"])["client"]
        wait_until(lambda: "go movetime 2000" in home.engine_lines(), "the engine's first go",
                   within=20)
        check("setoption name Skill Level value 20" in home.engine_lines(),
              "the engine got %r" % home.engine_lines())
        # White's pawn stands on e4 of black's board, and e2 is empty: each
        # looks as the other did at the start, read against squares of the
        # same colour an even distance away: c2 (a pawn still), e6 (empty).
        wait_stable(board)
        wait_for(board, shows_move("e2", "e4", "c2", "e6"), ph.seconds(10),
                 "white's e2e4 on black's board")
        board.key("space")
        check(panel.wait_exit(20) == 0, "status %r" % panel.process.returncode)
    finally:
        panel.stop()
        home.remove()


def scenario_two_players():
    """Two players on this computer: both boards open, a move on white's is
    seen on black's."""
    home = Home()
    panel = dialog(home)
    try:
        choose(panel, "Two players on this computer")
        press(panel, "push button", "Start")
        found = placed_boards(panel.x, ["server", "client"])
        white, black = found["server"], found["client"]
        white_start = wait_stable(white)
        black_start = wait_stable(black)
        white.drag(sq("e2"), sq("e4"))
        wait_for(black, moved(black_start, sq("e2"), sq("e4")), ph.seconds(10),
                 "white's e2e4 on black's board")
        wait_for(white, moved(white_start, sq("e2"), sq("e4")), ph.seconds(5),
                 "e2e4 on white's board")
        white.key("space")
        check(panel.wait_exit(20) == 0, "status %r" % panel.process.returncode)
    finally:
        panel.stop()
        home.remove()


def scenario_timed():
    """Two players on a 3+2 clock: the game's panel shows both clocks from
    three minutes, and the record keeps the time control; the custom
    time's fields wait for Custom to be chosen."""
    home = Home()
    panel = dialog(home)
    try:
        choose(panel, "Two players on this computer", "3+2")
        import pyatspi
        minutes = node(panel, "spin button", "Minutes for the game")
        check(not minutes.getState().contains(pyatspi.STATE_SENSITIVE),
              "the custom minutes are open without Custom")
        choose(panel, "Custom")
        wait_until(lambda: minutes.getState().contains(pyatspi.STATE_SENSITIVE),
                   "the custom minutes open with Custom")
        choose(panel, "3+2")
        panel.keep_shot("new-game-timed")
        press(panel, "push button", "Start")
        found = placed_boards(panel.x, ["server", "client"])
        wait_until(lambda: "Black's clock: 3:00" in labels_anywhere()
                   and any(l.startswith("White's clock: ") for l in labels_anywhere()),
                   "both clocks on the game's panel")
        found["server"].key("space")
        check(panel.wait_exit(20) == 0, "status %r" % panel.process.returncode)
        kept = records(home)
        check(len(kept) == 1 and '[TimeControl "180+2"]' in kept[0], "the record kept: %r" % kept)
        check("time-control=3+2" in home.remembered().splitlines(),
              "remembered %r" % home.remembered())
    finally:
        panel.stop()
        home.remove()


def scenario_network():
    """Hosting: the dialog shows the line black types and waits there; a
    second dialog (another X server, another user) joins, and the first goes
    away once black has joined; a move on white's board shows on black's;
    a third dialog watches the game, whose board shows it."""
    port = free_port()
    while port > 65000:
        port = free_port()
    white_home, black_home, spectator_home = Home(), Home(), Home()
    white_home.remember(opponent="host", host_port=port)
    black_home.remember(opponent="join", join_host="127.0.0.1", join_port=port)
    spectator_home.remember(opponent="watch", watch_host="127.0.0.1", watch_port=port + 1)
    host = dialog(white_home)
    guest = spectator = None
    try:
        wait_until(lambda: checked(host, "Host a network game"), "the host page")
        press(host, "push button", "Start")
        wait_until(lambda: any(label.startswith("Waiting for black to join.\n")
                               and ("velmora client " in label) and label.endswith(
                                   "velmora watch %s %d" % (label.split()[-2], port + 1))
                               for label in host.labels()), "the host's wait for black")
        host.keep_shot("new-game-hosting")
        check(dialog_visible(host), "the host's dialog went away before black joined")
        guest = dialog(black_home)
        wait_until(lambda: checked(guest, "Join a network game"), "the join page")
        press(guest, "push button", "Start")
        black = placed_boards(guest.x, ["client"])["client"]
        wait_until(lambda: not dialog_visible(host), "the host's dialog gone once black joined")
        # White's board, read once the dialog (a window of the same program
        # as the game's panel) is gone and the launcher has placed it.
        white = placed_boards(host.x, ["server"])["server"]
        white_start = wait_stable(white)
        black_start = wait_stable(black)
        white.drag(sq("e2"), sq("e4"))
        wait_for(black, moved(black_start, sq("e2"), sq("e4")), ph.seconds(10),
                 "white's e2e4 on black's board")
        wait_for(white, moved(white_start, sq("e2"), sq("e4")), ph.seconds(5),
                 "e2e4 on white's board")
        spectator = dialog(spectator_home)
        wait_until(lambda: checked(spectator, "Watch a game"), "the watch page")
        press(spectator, "push button", "Start")
        seen = placed_boards(spectator.x, ["watch"])["watch"]
        wait_stable(seen)
        wait_for(seen, shows_move("e2", "e4", "c2", "e6"), ph.seconds(10),
                 "e2e4 on the spectator's board")
        # White leaves: the host's game ends well, and its dialog with it;
        # black's window loses its connection, which black's dialog comes
        # back to say.
        white.key("space")
        check(host.wait_exit(20) == 0, "the host's status %r" % host.process.returncode)
        problem_shown(guest, "Connection lost.")
    finally:
        for started in (host, guest, spectator):
            if started:
                started.stop()
        for home in (white_home, black_home, spectator_home):
            home.remove()


def scenario_join_refused():
    """Joining a game where nothing listens: the client's refusal is shown
    in the dialog, which is up again to try once more."""
    home = Home()
    port = free_port()
    home.remember(opponent="join", join_host="127.0.0.1", join_port=port)
    panel = dialog(home)
    try:
        wait_until(lambda: checked(panel, "Join a network game"), "the join page")
        press(panel, "push button", "Start")
        problem_shown(panel, "Connection refused")
        panel.keep_shot("new-game-join-refused")
        # The client's own words, its last line alone.
        check("Unable to connect :Connection refused" in panel.labels(),
              "the problem shown: %r" % panel.labels())
        check(node(panel, "push button", "Start").getState().contains(
            __import__("pyatspi").STATE_SENSITIVE), "Start is not sensitive again")
    finally:
        panel.stop()
        home.remove()


def scenario_host_port_taken():
    """Hosting on a port another program holds: the dialog says so and
    stays up."""
    home = Home()
    holder = socket.socket()
    holder.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    holder.bind(("0.0.0.0", 0))
    holder.listen(1)
    port = holder.getsockname()[1]
    home.remember(opponent="host", host_port=port)
    panel = dialog(home)
    try:
        wait_until(lambda: checked(panel, "Host a network game"), "the host page")
        wait_until(lambda: any("velmora client " in label and (" %d" % port) in label
                               for label in panel.labels()), "the line black types")
        panel.keep_shot("new-game-host")
        press(panel, "push button", "Start")
        # Said by the launcher, which looks at the port first.
        problem_shown(panel, "port %d is in use on this machine" % port)
        panel.keep_shot("new-game-host-port-taken")
    finally:
        holder.close()
        panel.stop()
        home.remove()


def scenario_no_engine():
    """No engine on PATH nor where Debian installs one (hidden in a mount
    namespace of its own): the computer page says so at once and Start
    does nothing there; another kind of game can still start."""
    home = Home()
    empty = os.path.join(home.root, "empty")
    os.makedirs(empty)
    # unshare: a mount namespace where /usr/games is an empty folder; the
    # user namespace lets it run without root too.
    wrap = ("unshare", "--map-root-user", "--mount", "sh", "-c",
            'mount --bind "$0" /usr/games && exec "$@"', empty)
    panel = dialog(home, env={"PATH": "/usr/bin:/bin"}, wrap=wrap)
    try:
        wait_until(lambda: NO_ENGINE in panel.labels(), "the message of no engine")
        panel.keep_shot("new-game-no-engine")
        import pyatspi
        start = node(panel, "push button", "Start")
        check(not start.getState().contains(pyatspi.STATE_SENSITIVE),
              "Start is sensitive without an engine")
        choose(panel, "Two players on this computer")
        wait_until(lambda: start.getState().contains(pyatspi.STATE_SENSITIVE),
                   "Start sensitive for two players")
    finally:
        panel.stop()
        home.remove()


def write_game(path, text, modified):
    with open(path, "w") as f:
        f.write(text)
    os.utime(path, (modified, modified))


def shows_move(source, target, source_ref, target_ref):
    """A predicate: the board shows the move from source to target, read
    against squares of the same colours that stand as they did at the
    start (source_ref with source's piece, target_ref empty)."""
    def predicate(now):
        return moved({sq(source): now[sq(source_ref)], sq(target): now[sq(target_ref)]},
                     sq(source), sq(target))(now)
    return predicate


def scenario_saved_games():
    """The saved games, newest first, each with its date, players, result
    and moves; the unfinished one, chosen, is resumed (both boards at its
    position); the finished one, chosen, opens for its replay (a watch
    window at its end)."""
    home = Home()
    write_game(os.path.join(home.games, "2026-12-30 10.00 Ann - Bob.pgn"),
               '[Date "2026.12.30"]\n[White "Ann"]\n[Black "Bob"]\n[Result "0-1"]\n\n'
               "1. f3 e5 2. g4 Qh4# 0-1\n", 1000000)
    write_game(os.path.join(home.games, "2026-12-31 21.07 Cy - Di.pgn"),
               '[Event "Velmora chess game"]\n[Site "?"]\n[Date "2026.12.31"]\n[Round "?"]\n'
               '[White "Cy"]\n[Black "Di"]\n'
               '[Result "*"]\n\n1. e4 e5 2. Nf3 *\n', 2000000)
    home.remember(opponent="saved")
    panel = dialog(home)
    try:
        expected = ["2026-12-31 · Cy – Di · unfinished · 2 moves",
                    "2026-12-30 · Ann – Bob · 0-1 · 2 moves"]
        wait_until(lambda: [n for r, n, _, _ in panel.nodes() if r == "list item"] == expected,
                   "the saved games, newest first")
        panel.keep_shot("new-game-saved")
        check(node(panel, "push button", "Open a PGN file…"), "no button opens a file")
        # The newest, chosen at the start, is resumed.
        press(panel, "push button", "Start")
        found = placed_boards(panel.x, ["server", "client"])
        wait_stable(found["server"])
        wait_for(found["server"], shows_move("e2", "e4", "c2", "e6"), ph.seconds(10),
                 "e2e4 on white's board")
        wait_for(found["client"], shows_move("e7", "e5", "c7", "e3"), ph.seconds(10),
                 "e7e5 on black's board")
        found["server"].key("space")
        wait_until(lambda: dialog_visible(panel) or panel.process.poll() is not None,
                   "the resumed game's end", within=20)
    finally:
        panel.stop()
    # The finished one, chosen in the list, opens at its end.
    panel = dialog(home)
    try:
        wait_until(lambda: panel.node("list item", expected[1]), "the finished game listed")
        press(panel, "list item", expected[1])
        press(panel, "push button", "Start")
        # The replay is a watch window of its own.
        seen = placed_boards(panel.x, ["watch"], panel=False)["watch"]
        wait_stable(seen)
        wait_for(seen, shows_move("e7", "e5", "c7", "e3"), ph.seconds(10),
                 "the finished game's e7e5 in the replay")
    finally:
        panel.stop()
        home.remove()


def scenario_keyboard():
    """Every control is named for the accessibility tree, and Tab reaches
    the kinds of game, the page's controls and Start; Escape closes."""
    home = Home()
    home.remember(opponent="join", join_host="", join_port=4000)
    panel = dialog(home)
    try:
        wait_until(lambda: checked(panel, "Join a network game"), "the join page")
        controls = [(r, n) for r, n, _, _ in panel.nodes()
                    if r in ("push button", "check box", "spin button", "text", "list",
                             "toggle button", "check box")]
        check(controls and all(n for _, n in controls), "a control without a name: %r" % controls)
        window, _ = panel.window()
        panel.x.xdotool("windowfocus", "--sync", window)
        seen = set()
        for _ in range(40):
            now = panel.focused()
            if now:
                seen.add(now)
            panel.x.xdotool("key", "Tab")
            time.sleep(0.1)
        for wanted in (("check box", "Join a network game"), ("text", "Address of the host"),
                       ("spin button", "Port of the game"), ("push button", "Start"),
                       ("push button", "Quit")):
            check(wanted in seen, "Tab never reaches %r: %r" % (wanted, sorted(seen)))
        # Typed in, the address is the one remembered at the start.
        for _ in range(40):
            if panel.focused() == ("text", "Address of the host"):
                break
            panel.x.xdotool("key", "Tab")
            time.sleep(0.1)
        check(panel.focused() == ("text", "Address of the host"), "the address never focused")
        panel.x.xdotool("type", "--delay", "20", "127.0.0.1")
        # The dialog remembers what it started with: the address typed.
        panel.x.xdotool("key", "Return")
        problem_shown(panel, "Connection refused")
        check("join-host=127.0.0.1" in home.remembered().splitlines(),
              "remembered %r" % home.remembered())
        panel.x.xdotool("windowfocus", "--sync", panel.window()[0])
        panel.x.xdotool("key", "Escape")
        check(panel.wait_exit(10) == 0, "status %r" % panel.process.returncode)
    finally:
        panel.stop()
        home.remove()


SCENARIOS = {name[len("scenario_"):]: function for name, function in globals().items()
             if name.startswith("scenario_")}


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--velmora", required=True)
    parser.add_argument("--fake-engine", required=True)
    parser.add_argument("--slow", type=float, default=1.0)
    parser.add_argument("--shots", help="a folder for the window's pictures")
    parser.add_argument("--sanitized", action="store_true")
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    ARGS = parser.parse_args()
    ph.SLOW = ARGS.slow
    # The boards' and windows' waits (the e2e modules) scale by the same.
    checks.ARGS.slow = ARGS.slow
    ph.SHOTS = ARGS.shots
    ph.SANITIZED = ARGS.sanitized
    try:
        SCENARIOS[ARGS.scenario]()
        # The toolkit's complaints, the dialog's or its games' programs'.
        for panel in ph.STARTED:
            for word in ("Gtk-CRITICAL", "Gtk-WARNING", "GLib-CRITICAL"):
                check(word not in panel.stderr(), "the dialog's standard error: %s"
                      % panel.stderr()[-3000:])
    except AssertionError as error:
        print("%s: FAILED: %s" % (ARGS.scenario, error))
        for panel in ph.STARTED:
            print("--- the dialog's status %r, its standard error:\n%s"
                  % (panel.process.poll(), panel.stderr()[-4000:]))
        return 1
    finally:
        ph.end_all()
    print("%s: passed" % ARGS.scenario)
    return 0


if __name__ == "__main__":
    sys.exit(main())
