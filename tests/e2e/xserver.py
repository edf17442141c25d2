"""X servers for the scenarios, one display each, and their screens read
back through libX11: pictures of the screen, the pointer's cursor, windows
found by their title.
"""
import ctypes
import ctypes.util
import os
import re
import subprocess
import tempfile
import time

from checks import XSERVERS, check, fail, liveness


SCREEN = (1024, 768)


class Xvfb:
    """One X server on a display number of its own choosing."""

    def __init__(self):
        XSERVERS.append(self)
        self.log = tempfile.TemporaryFile()
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             "%dx%dx24" % SCREEN, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=self.log)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        check(number, "Xvfb did not report a display: %s" % self.messages())
        self.display = ":" + number
        self.reader = None
        self.screen()  # it answers before any program uses it

    def messages(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def screen(self):
        if self.reader is None:
            self.reader = Screen(self.display)
        return self.reader

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        return env

    def xdotool(self, *args):
        result = subprocess.run(["xdotool"] + [str(a) for a in args],
                                env=self.env(), capture_output=True, text=True)
        return result

    def stop(self):
        if self.reader is not None:
            self.reader.close()
            self.reader = None
        if self.process.poll() is None:
            self.process.terminate()  # lets it remove its socket
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Shot:
    """A picture of a rectangle of the screen of a display (the whole screen
    by default) whose top-left corner is origin: 24-bit pixels, 3 or 4 bytes
    each, lines bytes_per_line apart, blue first when little. Pixels are
    addressed in screen coordinates."""

    def __init__(self, data, bytes_per_line, bits_per_pixel, little, origin=(0, 0)):
        check(bits_per_pixel in (24, 32), "unexpected pixel size %d" % bits_per_pixel)
        self.data = data
        self.bytes_per_line = bytes_per_line
        self.step = bits_per_pixel // 8
        self.little = little
        self.origin = origin

    def pixel(self, x, y):
        x -= self.origin[0]
        y -= self.origin[1]
        at = y * self.bytes_per_line + self.step * x
        b = self.data[at:at + self.step]
        if self.little:
            return (b[2], b[1], b[0])
        return (b[-3], b[-2], b[-1])

    def block_mean(self, x0, y0, x1, y1):
        """The mean (red, green, blue) over the rectangle: each line's bytes
        are summed channel by channel, a slice each, which a poll of many
        squares needs to be fast."""
        x0 -= self.origin[0]
        x1 -= self.origin[0]
        step = self.step
        # The byte offset of red, green and blue in a pixel.
        offsets = (2, 1, 0) if self.little else (step - 3, step - 2, step - 1)
        total = [0, 0, 0]
        for y in range(y0 - self.origin[1], y1 - self.origin[1]):
            line = self.data[y * self.bytes_per_line + step * x0:
                             y * self.bytes_per_line + step * x1]
            for channel, offset in enumerate(offsets):
                total[channel] += sum(line[offset::step])
        count = (x1 - x0) * (y1 - y0)
        return tuple(t / count for t in total)


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class XFixesCursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


def xlib():
    """libX11 through ctypes, with the calls every user needs declared:
    opening a display and finding its root window."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    return x11


class Screen:
    """Reads the root window of one display with XGetImage (through libX11):
    a poll takes milliseconds, so the time a move takes to show is measured
    finely. The pointer's cursor, which a screenshot does not show, is read
    with the XFixes extension."""

    ZPIXMAP = 2

    def __init__(self, display):
        x11 = xlib()
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11 = x11
        self.display = x11.XOpenDisplay(display.encode())
        check(self.display, "cannot open display %s" % display)
        self.root = x11.XDefaultRootWindow(self.display)
        xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
        xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(XFixesCursorImage)
        xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
        x11.XFree.argtypes = [ctypes.c_void_p]
        self.xfixes = xfixes

    def grab(self, left=0, top=0, width=SCREEN[0], height=SCREEN[1]):
        """The whole screen, or the rectangle given: a small one is read in a
        fraction of a millisecond."""
        image = self.x11.XGetImage(self.display, self.root, left, top, width, height,
                                   ctypes.c_ulong(-1).value, self.ZPIXMAP)
        check(bool(image), "XGetImage failed")
        i = image.contents
        shot = Shot(ctypes.string_at(i.data, i.bytes_per_line * i.height),
                    i.bytes_per_line, i.bits_per_pixel, i.byte_order == 0, (left, top))
        self.x11.XDestroyImage(image)
        return shot

    def cursor(self):
        """The shown cursor's size, hot spot and pixels: equal for equal
        shapes."""
        image = self.xfixes.XFixesGetCursorImage(self.display)
        check(bool(image), "XFixesGetCursorImage failed")
        i = image.contents
        shape = (i.width, i.height, i.xhot, i.yhot,
                 tuple(i.pixels[k] for k in range(i.width * i.height)))
        self.x11.XFree(image)
        return shape

    def close(self):
        self.x11.XCloseDisplay(self.display)


def screenshot(x, keep_as=None):
    if keep_as and os.environ.get("E2E_SHOTS"):  # a directory to look at them in
        result = subprocess.run(["xwd", "-root", "-silent"], env=x.env(), capture_output=True)
        with open(os.path.join(os.environ["E2E_SHOTS"], keep_as + ".xwd"), "wb") as f:
            f.write(result.stdout)
    return x.screen().grab()


def wait_for_window(x, title, seconds=None):
    deadline = time.monotonic() + (seconds or liveness(20))
    while time.monotonic() < deadline:
        found = x.xdotool("search", "--name", "^%s$" % re.escape(title))
        if found.returncode == 0 and found.stdout.split():
            return found.stdout.split()[0]
        time.sleep(0.05)
    fail("no window titled %r on %s" % (title, x.display))
