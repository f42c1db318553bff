#!/usr/bin/env python3
"""Plays the game in an X display the way a player does, for a look at it
under Xvfb: mouse moves and clicks and key presses through the XTest
extension, and pictures of the screen as PNG files.

  tools/xplay.py SCRIPT            (DISPLAY names the display)

Each line of SCRIPT is one step; '#' starts a comment:
  wait SECONDS
  click X Y            left click at a point of the screen
  key NAME             an X key name: Escape, Return, a, ...
  type TEXT            the text's letters as key presses
  shot FILE.png        a picture of the whole screen
"""
import ctypes
import ctypes.util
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


def shot(display, path):
    width, height = x11.XDisplayWidth(display, 0), x11.XDisplayHeight(display, 0)
    image = x11.XGetImage(display, x11.XDefaultRootWindow(display), 0, 0, width, height,
                          ALL_PLANES, ZPIXMAP)
    if not image or image.contents.bits_per_pixel != 32:
        sys.exit("xplay: the screen is not readable as 32-bit pixels")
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
    png(path, width, height, rows)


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


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("xplay: cannot open the display")
    with open(sys.argv[1], encoding="utf-8") as script:
        for number, line in enumerate(script, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            command, args = words[0], words[1:]
            print("xplay:", " ".join(words), flush=True)
            if command == "wait":
                time.sleep(float(args[0]))
            elif command == "click":
                click(display, int(args[0]), int(args[1]))
            elif command == "key":
                key(display, args[0])
            elif command == "type":
                for letter in " ".join(args):
                    key(display, "space" if letter == " " else letter)
            elif command == "shot":
                shot(display, args[0])
            else:
                sys.exit("xplay: line %d: unknown step %s" % (number, command))


if __name__ == "__main__":
    main()
