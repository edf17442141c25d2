"""What the panel's window tests share: the panel started on an X server of
its own, fed by a fake feed (tests/support/event_feed.py), and read back
through the accessibility tree (pyatspi), as a screen reader reads it; and
screenshots of its window as PNG files, to look at.

A script calls in_own_session() before anything else: it runs again under
a D-Bus session of its own, whose accessibility bus the panel and pyatspi
share."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from checks import FORBIDDEN_STDERR, XSERVERS, check  # noqa: E402
from child_output import draining  # noqa: E402
from xserver import Xvfb  # noqa: E402  (X servers and screen grabs)


IN_SESSION = "VELMORA_PANEL_SESSION"


def in_own_session():
    """Runs this script again under dbus-run-session, with a runtime
    folder of its own, where the session's accessibility bus keeps its
    socket (scripts side by side would share one otherwise), and exits
    with its status; returns at once in that run. The session starts
    without a display: its accessibility bus would mark the display's root
    window, and wait on a display another test holds (grabbed, or busy)."""
    if IN_SESSION in os.environ:
        return
    runtime = tempfile.mkdtemp(prefix="velmora-panel-runtime-")
    try:
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, **{IN_SESSION: "1"})
        env.pop("DISPLAY", None)
        status = subprocess.run(["dbus-run-session", "--", sys.executable] + sys.argv,
                                env=env).returncode
    finally:
        shutil.rmtree(runtime, ignore_errors=True)
    sys.exit(status)

# Set by the test's command line.
SLOW = 1.0
SHOTS = None  # the folder screenshots go to, if any
SANITIZED = False  # the panel is built with AddressSanitizer
POLL = 0.02

# What an instrumented panel runs with. GDK tries EGL before GLX: the EGL
# try loads Mesa's driver and unloads it with a block it never freed, which
# LeakSanitizer then reports from an unknown module, past any suppression;
# with GLX alone the driver loads once and stays (the panel keeps it
# mapped), and its leaks are named after it.
SANITIZED_ENV = {"GDK_DEBUG": "gl-glx"}


def seconds(base):
    return base * SLOW


def wait_until(predicate, what, within=10):
    """predicate()'s value once it is true, polled until within (scaled)
    seconds have passed; fails saying what was awaited and what was last
    seen (the value of describe, when predicate returns a pair)."""
    deadline = time.monotonic() + seconds(within)
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("gave up waiting for %s" % what)
        time.sleep(POLL)


STARTED = []  # every panel started, ended however the script ends


def end_all():
    """Ends every panel and X server the script started (a failure may
    leave them running): for the script's last step."""
    for panel in STARTED:
        if panel.process.poll() is None:
            panel.process.kill()
            panel.process.wait()
    for x in XSERVERS:
        x.stop()


class Panel:
    """The panel program on an X server of its own."""

    def __init__(self, binary, args, env=None):
        STARTED.append(self)
        self.x = Xvfb()
        self.stderr_bytes = bytearray()
        full_env = self.x.env()
        if SANITIZED:
            full_env.update(SANITIZED_ENV)
        full_env.update(env or {})
        self.process = subprocess.Popen([binary] + list(args), env=full_env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE)
        draining(self.process.stderr, self.stderr_bytes).start()
        self.app = None

    def application(self):
        """The panel's node in the accessibility tree, once it is there."""
        if self.app is None:
            import pyatspi

            def find():
                desktop = pyatspi.Registry.getDesktop(0)
                for i in range(desktop.childCount):
                    app = desktop.getChildAtIndex(i)
                    if app is not None and app.get_process_id() == self.process.pid:
                        return app
                return None
            try:
                self.app = wait_until(find, "the panel in the accessibility tree")
            except AssertionError as error:
                raise AssertionError("%s (the panel's status %r, its standard error %r)"
                                     % (error, self.process.poll(), self.stderr()[-2000:]))
        return self.app

    def focused(self):
        """The role and name of the node that has the keyboard's focus, or
        None."""
        import pyatspi
        for role, name, _, node in self.nodes():
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                return role, name
        return None

    def nodes(self):
        """Every node under the panel's application: (role, name,
        description, node), depth first."""
        found = []

        def walk(node):
            found.append((node.getRoleName(), node.name, node.description, node))
            for i in range(node.childCount):
                child = node.getChildAtIndex(i)
                if child is not None:
                    walk(child)
        walk(self.application())
        return found

    def labels(self):
        """The texts of the labels outside the move list."""
        texts = []

        def walk(node, in_list):
            role = node.getRoleName()
            if role == "label" and not in_list:
                texts.append(node.name)
            for i in range(node.childCount):
                child = node.getChildAtIndex(i)
                if child is not None:
                    walk(child, in_list or role == "list")
        walk(self.application(), False)
        return texts

    def rows(self):
        """The move list's rows as read out: "1. e4 e5", ..."""
        return [name for role, name, _, _ in self.nodes() if role == "list item"]

    def last_move_row(self):
        """The row that says it holds the last move."""
        marked = [name for role, name, description, _ in self.nodes()
                  if role == "list item" and description == "the last move"]
        return marked[0] if len(marked) == 1 else marked

    def title(self):
        frames = [name for role, name, _, _ in self.nodes() if role in ("frame", "dialog", "alert")]
        return frames[0] if frames else None

    def node(self, role, name):
        for node_role, node_name, _, node in self.nodes():
            if node_role == role and node_name == name:
                return node
        return None

    def stderr(self):
        return self.stderr_bytes.decode(errors="replace")

    def window(self):
        """The panel's mapped window: its id and geometry (x, y, width, height)."""
        ids = self.x.xdotool("search", "--onlyvisible", "--pid", self.process.pid).stdout.split()
        check(ids, "the panel has no visible window")
        geometry = self.x.xdotool("getwindowgeometry", "--shell", ids[-1]).stdout
        values = dict(line.split("=") for line in geometry.split())
        return ids[-1], tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def shot(self):
        """The panel's window as pixels (xserver.Shot)."""
        _, (left, top, width, height) = self.window()
        return self.x.screen().grab(left, top, width, height), (width, height)

    def keep_shot(self, name):
        """Writes the window's picture to SHOTS/name.png, when SHOTS is set."""
        if not SHOTS:
            return
        shot, (width, height) = self.shot()
        os.makedirs(SHOTS, exist_ok=True)
        write_png(shot, width, height, os.path.join(SHOTS, name + ".png"))

    def wait_exit(self, within):
        try:
            return self.process.wait(seconds(within))
        except subprocess.TimeoutExpired:
            raise AssertionError("the panel did not end within %g s" % seconds(within))

    def stop(self):
        """Ends the panel as the launcher does (SIGTERM), then checks that
        it closed cleanly: status 0, and no sanitizer's report."""
        try:
            if self.process.poll() is None:
                self.process.terminate()
                try:
                    self.process.wait(seconds(10))
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait()
                    raise AssertionError("the panel did not end on SIGTERM")
            time.sleep(0.1)  # the rest of its standard error
            reported = [word for word in FORBIDDEN_STDERR if word in self.stderr()]
            if reported or self.process.returncode != 0:
                raise AssertionError("the panel ended with status %r: %s"
                                     % (self.process.returncode, self.stderr()[-4000:]))
        finally:
            self.x.stop()


def write_png(shot, width, height, path):
    """A 32-bit little-endian screen grab as an RGB PNG file."""
    rows = []
    for y in range(height):
        start = y * shot.bytes_per_line
        pixels = shot.data[start:start + 4 * width]
        rgb = bytearray(3 * width)
        rgb[0::3] = pixels[2::4]
        rgb[1::3] = pixels[1::4]
        rgb[2::3] = pixels[0::4]
        rows.append(b"\x00" + bytes(rgb))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data)))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n"
                  + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(b"".join(rows)))
                  + chunk(b"IEND", b""))


def red_pixels(shot, width, height):
    """How many pixels of a grab are clearly red (the low clock's face)."""
    count = 0
    for y in range(height):
        start = y * shot.bytes_per_line
        row = shot.data[start:start + 4 * width]
        for x in range(0, 4 * width, 4):
            b, g, r = row[x], row[x + 1], row[x + 2]
            if r > 150 and g < 90 and b < 90:
                count += 1
    return count
