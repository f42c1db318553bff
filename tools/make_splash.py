#!/usr/bin/env python3
"""Draws the engine's 128x128 start-up splash (a palette PNG of a ringed
disc with a diamond) and writes it as a C++ byte array to engine/SplashImage.cpp."""
import math
import struct
import sys
import zlib

SIZE = 128
# Palette: 0 transparent, 1..15 a ramp from deep blue to warm white.
PALETTE = [(0, 0, 0)] + [
    (int(20 + 235 * t), int(40 + 200 * t), int(120 + 120 * t))
    for t in (i / 14 for i in range(15))
]


def pixel(x, y):
    cx = cy = (SIZE - 1) / 2
    dx, dy = x - cx, y - cy
    r = math.hypot(dx, dy) / (SIZE / 2)
    if r > 0.98:
        return 0
    if abs(dx) + abs(dy) < SIZE * 0.22:
        return 15
    if 0.80 < r < 0.92:
        return 13
    shade = 1 + int(11 * (1 - r) * (0.6 + 0.4 * (dx - dy) / SIZE + 0.4))
    return max(1, min(12, shade))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def make_png():
    raw = b"".join(b"\x00" + bytes(pixel(x, y) for x in range(SIZE)) for y in range(SIZE))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 3, 0, 0, 0))
            + chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE))
            + chunk(b"tRNS", b"\x00")
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main(out_path):
    png = make_png()
    lines = ", ".join(f"0x{b:02X}" for b in png)
    with open(out_path, "w") as f:
        f.write("// The start-up splash picture, made by tools/make_splash.py; do not edit.\n")
        f.write('#include "engine/SplashImage.h"\n\n')
        f.write(f"const unsigned char kSplashImage[{len(png)}] = {{{lines}}};\n")
        f.write(f"const unsigned kSplashImageSize = {len(png)};\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "engine/SplashImage.cpp")
