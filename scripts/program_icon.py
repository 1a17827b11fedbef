#!/usr/bin/env python3
"""Draws the program's icon, a small pedigree chart (the animal, its sire and
its dam), and writes it as an icon file with pictures of 256, 128, 64, 48, 32
and 16 pixels, each stored as PNG, so that the desktop never has to enlarge a
small one; a second file name, when given, gets the 32 x 32 picture as a PNG
file of its own, and a third, a folder, a PNG file of each size as the icon
theme keeps them (NxN/apps/stirpex.png).

    scripts/program_icon.py app/stirpex.ico [stirpex.png [hicolor-folder]]
"""
import os
import struct
import sys
import zlib

INK = (40, 40, 60, 255)
SIRE = (52, 120, 200, 255)
DAM = (200, 70, 110, 255)
ANIMAL = (240, 176, 48, 255)
PAPER = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def canvas(size):
    return [[CLEAR] * size for _ in range(size)]


def box(img, x0, y0, x1, y1, fill):
    """A filled box with a one-pixel ink outline, corners included."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            img[y][x] = INK if edge else fill


def hline(img, x0, x1, y):
    for x in range(x0, x1 + 1):
        img[y][x] = INK


def vline(img, x, y0, y1):
    for y in range(y0, y1 + 1):
        img[y][x] = INK


def chart(size):
    """The animal at the left, its sire above right and its dam below right,
    joined by the lines of a pedigree chart."""
    img = canvas(size)
    if size == 32:
        box(img, 1, 11, 12, 20, ANIMAL)
        box(img, 19, 2, 30, 11, SIRE)
        box(img, 19, 20, 30, 29, DAM)
        hline(img, 13, 15, 15)
        hline(img, 13, 15, 16)
        vline(img, 15, 6, 25)
        vline(img, 16, 6, 25)
        hline(img, 15, 18, 6)
        hline(img, 15, 18, 7)
        hline(img, 15, 18, 24)
        hline(img, 15, 18, 25)
    else:
        box(img, 0, 5, 6, 10, ANIMAL)
        box(img, 9, 0, 15, 5, SIRE)
        box(img, 9, 10, 15, 15, DAM)
        hline(img, 7, 7, 7)
        vline(img, 7, 2, 13)
        hline(img, 7, 8, 2)
        hline(img, 7, 8, 13)
    return img


SIZES = (256, 128, 64, 48, 32, 16)
# Samples taken across each pixel, each way, of the pictures drawn to scale.
SAMPLES = 4


def scaled(size):
    """The 32-pixel chart drawn at a larger size: each pixel takes the mean of the
    chart's colours under it (sharp at whole multiples of 32, smooth between)."""
    design = chart(32)
    img = canvas(size)
    for y in range(size):
        for x in range(size):
            total = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    u = int((x + (sx + 0.5) / SAMPLES) * 32 / size)
                    v = int((y + (sy + 0.5) / SAMPLES) * 32 / size)
                    colour = design[v][u]
                    # Colours weighted by their cover, so that clear corners do not
                    # darken the edges of what they touch.
                    for channel in range(3):
                        total[channel] += colour[channel] * colour[3]
                    total[3] += colour[3]
            alpha = total[3] / (SAMPLES * SAMPLES)
            if total[3] == 0:
                img[y][x] = CLEAR
            else:
                img[y][x] = tuple(round(total[c] / total[3]) for c in range(3)) + (round(alpha),)
    return img


def picture(size):
    return chart(size) if size <= 32 else scaled(size)


def png(img):
    size = len(img)
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in img)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico(pictures):
    entries = b""
    data = b""
    offset = 6 + 16 * len(pictures)
    for size, blob in pictures:
        # A side of 256 is written as 0: the field holds a byte.
        side = size % 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(blob), offset)
        data += blob
        offset += len(blob)
    return struct.pack("<HHH", 0, 1, len(pictures)) + entries + data


def main():
    pictures = [(size, png(picture(size))) for size in SIZES]
    with open(sys.argv[1], "wb") as out:
        out.write(ico(pictures))
    if len(sys.argv) > 2:
        with open(sys.argv[2], "wb") as out:
            out.write(dict(pictures)[32])
    if len(sys.argv) > 3:
        for size, blob in pictures:
            folder = os.path.join(sys.argv[3], "%dx%d" % (size, size), "apps")
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, "stirpex.png"), "wb") as out:
                out.write(blob)


if __name__ == "__main__":
    main()
