#!/usr/bin/env python3
"""Plays the game in an X display the way a player does, for a look at it
under Xvfb: mouse moves and clicks and key presses through the XTest
extension, and pictures of the screen as PNG files. Steps wait for what the
screen shows, never for fixed seconds: the lines the game writes when a scene
becomes active or a dialog shows ("screen: scene NAME", "screen: dialog
NAME", in the game's log), or a change of the picture.

  tools/xplay.py SCRIPT GAME_LOG     (DISPLAY names the display)

Each line of SCRIPT is one step; '#' starts a comment:
  await scene|dialog NAME   the game writes that line (after the last click or
                            key press, the step that brings it about)
  click X Y                 left click at a point of the screen
  click X Y until scene|dialog NAME
                            clicks now and then until that line comes
  click X Y until change X Y W H
                            clicks now and then until the rectangle differs
                            from the picture before the first click (a
                            screen that takes clicks only once it settles)
  await change X Y W H      the rectangle differs from the picture before the
                            last click (the click took effect)
  key NAME                  an X key name: Escape, Return, a, ...
  type TEXT                 the text's letters as key presses
  shot FILE.png             a picture of the whole screen, once it holds still
                            (or after a few seconds)
  wait SECONDS              a pause (for a look only; no step needs one)
Every await fails the run after XPLAY_TIMEOUT seconds (default 180), and so
does the end of the game.
"""
import ctypes
import ctypes.util
import os
import struct
import sys
import time
import zlib


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as the pixels need them.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


def load(names):
    for name in names:
        try:
            return ctypes.CDLL(name)
        except OSError:
            continue
    sys.exit("xplay: cannot load " + names[0])


x11 = load([ctypes.util.find_library("X11") or "libX11.so.6", "libX11.so.6"])
xtst = load([ctypes.util.find_library("Xtst") or "libXtst.so.6", "libXtst.so.6"])
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                      ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                   ctypes.c_ulong]

ZPIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


def png(path, width, height, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + row for row in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        out.write(chunk(b"IEND", b""))


def grab(display, left=0, top=0, width=None, height=None):
    """The screen's rectangle as rows of RGB bytes."""
    if width is None:
        width, height = x11.XDisplayWidth(display, 0), x11.XDisplayHeight(display, 0)
    image = x11.XGetImage(display, x11.XDefaultRootWindow(display), left, top, width, height,
                          ALL_PLANES, ZPIXMAP)
    if not image or image.contents.bits_per_pixel != 32:
        fail("the screen is not readable as 32-bit pixels")
    info = image.contents
    data = ctypes.string_at(info.data, info.bytes_per_line * height)
    rows = []
    for y in range(height):
        line = data[y * info.bytes_per_line: y * info.bytes_per_line + width * 4]
        # Little-endian BGRX to RGB.
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
        rows.append(bytes(rgb))
    x11.XFree(info.data)
    x11.XFree(image)
    return rows


def difference(a, b, step=4):
    """Mean difference of two grabs' channels, 0..255, over every step-th byte."""
    total = count = 0
    for row_a, row_b in zip(a, b):
        for i in range(0, min(len(row_a), len(row_b)), step):
            total += abs(row_a[i] - row_b[i])
            count += 1
    return total / max(count, 1)


def shot(display, path):
    # Fades and slides end before the picture is kept, as far as a few
    # seconds allow (flames and leaves never hold quite still).
    rows = grab(display)
    end = time.monotonic() + 5
    while time.monotonic() < end:
        time.sleep(0.4)
        later = grab(display)
        still = difference(rows, later, 61) < 1.0
        rows = later
        if still:
            break
    png(path, len(rows[0]) // 3, len(rows), rows)


def fail(why):
    print("xplay: FAILED: " + why, flush=True)
    sys.exit(1)


class GameLog:
    """The game's log as it grows. An await looks at the lines written since
    the last click or key press, the step that should bring them about."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.timeout = float(os.environ.get("XPLAY_TIMEOUT", "180"))

    def mark(self):
        try:
            self.offset = os.path.getsize(self.path)
        except OSError:
            self.offset = 0

    def find(self, line):
        try:
            with open(self.path, "rb") as log:
                log.seek(self.offset)
                text = log.read()
        except OSError:
            return False
        # Only whole lines count.
        return any(entry.decode("utf-8", "replace").strip() == line
                   for entry in text.split(b"\n")[:-1])

    def gone(self):
        pid = os.environ.get("XPLAY_GAME_PID")
        return bool(pid) and not os.path.exists("/proc/" + pid)

    def wait(self, kind, name, then=None, every=3.0):
        """Waits for "screen: KIND NAME"; then, when given, runs every few
        seconds meanwhile."""
        line = "screen: %s %s" % (kind, name)
        end = time.monotonic() + self.timeout
        next_try = time.monotonic() + every
        while not self.find(line):
            if self.gone():
                fail("the game ended before '%s'" % line)
            if time.monotonic() > end:
                fail("no '%s' within %g seconds" % (line, self.timeout))
            if then and time.monotonic() >= next_try:
                then()
                next_try = time.monotonic() + every
            time.sleep(0.1)


def key(display, name, delay=0.05):
    code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
    if not code:
        sys.exit("xplay: no key named " + name)
    xtst.XTestFakeKeyEvent(display, code, 1, 0)
    x11.XFlush(display)
    time.sleep(delay)
    xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XFlush(display)
    time.sleep(delay)


def click(display, x, y):
    xtst.XTestFakeMotionEvent(display, 0, x, y, 0)
    x11.XFlush(display)
    time.sleep(0.15)
    xtst.XTestFakeButtonEvent(display, 1, 1, 0)
    x11.XFlush(display)
    time.sleep(0.1)
    xtst.XTestFakeButtonEvent(display, 1, 0, 0)
    x11.XFlush(display)
    time.sleep(0.1)


def await_change(display, before, left, top, width, height, timeout, then=None, every=3.0):
    """Waits until the rectangle differs from the grab taken before; then,
    when given, runs every few seconds meanwhile."""
    if before is None:
        fail("'await change' needs a click before it")
    end = time.monotonic() + timeout
    next_try = time.monotonic() + every
    rows = [row[left * 3:(left + width) * 3] for row in before[top:top + height]]
    while True:
        now = grab(display, left, top, width, height)
        if difference(rows, now, 1) > 8.0:
            return
        if time.monotonic() > end:
            fail("the rectangle %d %d %d %d did not change within %g seconds"
                 % (left, top, width, height, timeout))
        if then and time.monotonic() >= next_try:
            then()
            next_try = time.monotonic() + every
        time.sleep(0.2)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    display = x11.XOpenDisplay(None)
    if not display:
        fail("cannot open the display")
    log = GameLog(sys.argv[2])
    before = None
    with open(sys.argv[1], encoding="utf-8") as script:
        for number, line in enumerate(script, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            command, args = words[0], words[1:]
            print("xplay:", " ".join(words), flush=True)
            if command == "wait":
                time.sleep(float(args[0]))
            elif command == "await" and len(args) == 2 and args[0] in ("scene", "dialog"):
                log.wait(args[0], args[1])
            elif command == "await" and len(args) == 5 and args[0] == "change":
                await_change(display, before, *map(int, args[1:]), log.timeout)
            elif command == "click" and len(args) in (2, 5):
                x, y = int(args[0]), int(args[1])
                before = grab(display)
                log.mark()
                click(display, x, y)
                if len(args) == 5:
                    if args[2] != "until" or args[3] not in ("scene", "dialog"):
                        fail("line %d: click X Y until scene|dialog NAME" % number)
                    log.wait(args[3], args[4], lambda: click(display, x, y))
            elif command == "click" and len(args) == 8 and args[2:4] == ["until", "change"]:
                x, y = int(args[0]), int(args[1])
                before = grab(display)
                click(display, x, y)
                await_change(display, before, *map(int, args[4:]), log.timeout,
                             lambda: click(display, x, y))
            elif command == "key":
                log.mark()
                key(display, args[0])
            elif command == "type":
                log.mark()
                for letter in " ".join(args):
                    key(display, "space" if letter == " " else letter)
            elif command == "shot":
                shot(display, args[0])
            else:
                fail("line %d: unknown step %s" % (number, " ".join(words)))
    print("xplay: every step done", flush=True)


if __name__ == "__main__":
    main()
