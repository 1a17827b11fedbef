#!/usr/bin/env python3
"""Draws the tip of the day's side picture, a lit bulb on white, and writes
it as a 24-bit BMP file.

    scripts/tip_picture.py app/tip_picture.bmp
"""
import struct
import sys

WIDTH, HEIGHT = 48, 64
WHITE = (255, 255, 255)
GLASS = (255, 230, 110)
GLOW = (255, 200, 40)
METAL = (150, 150, 160)
INK = (60, 60, 70)


def inside_bulb(x, y):
    cx, cy, r = 24, 24, 15
    if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
        return True
    return 17 <= x <= 31 and cy <= y <= 44 and abs(x - cx) <= 7 + (44 - y) // 3


def picture():
    img = [[WHITE] * WIDTH for _ in range(HEIGHT)]
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if inside_bulb(x, y):
                edge = not all(inside_bulb(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                near = (x - 20) ** 2 + (y - 20) ** 2 < 30
                img[y][x] = INK if edge else (WHITE if near else GLASS)
    for y in range(45, 55):
        for x in range(17, 32):
            img[y][x] = INK if y in (45, 48, 51, 54) or x in (17, 31) else METAL
    for y in range(55, 58):
        for x in range(21, 28):
            img[y][x] = INK
    for x0, y0, dx, dy in ((4, 24, -1, 0), (44, 24, 1, 0), (9, 8, -1, -1), (39, 8, 1, -1), (24, 2, 0, -1)):
        for step in range(3):
            x, y = x0 + dx * step, y0 + dy * step
            if 0 <= x < WIDTH and 0 <= y < HEIGHT:
                img[y][x] = GLOW
    return img


def write_bmp(path, img):
    row = (WIDTH * 3 + 3) & ~3
    data = b""
    for y in range(HEIGHT - 1, -1, -1):
        line = b"".join(struct.pack("BBB", b, g, r) for r, g, b in img[y])
        data += line + b"\0" * (row - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(data), 0, 0, 54) + header + data)


if __name__ == "__main__":
    write_bmp(sys.argv[1], picture())
