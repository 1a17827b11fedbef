#!/usr/bin/env python3
"""Draws the program's own cursors and writes each as a cursor file with one
32 x 32 two-colour picture and its hot spot:

    closed_hand.cur     a closed hand, while a scroll window is dragged
    open_hand.cur       an open hand, over a scroll window that can be dragged
    column_divider.cur  a double bar with arrows, over a column divider
    form_link.cur       a hand pointing up, over a link of a form (forms/)

    scripts/cursor_pictures.py ui/ forms/
"""
import os
import struct
import sys

SIZE = 32
CLEAR, BLACK, WHITE = 0, 1, 2


def empty():
    return [[False] * SIZE for _ in range(SIZE)]


def fill(mask, x0, y0, x1, y1, round_top=False, round_bottom=False):
    """A filled box; rounded ends leave out the corner pixels."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            corner = x in (x0, x1) and ((round_top and y == y0) or (round_bottom and y == y1))
            if not corner:
                mask[y][x] = True


def outlined(mask):
    """A black outline round the shape, white inside it."""
    img = [[CLEAR] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            if not mask[y][x]:
                continue
            edge = any(not (0 <= x + dx < SIZE and 0 <= y + dy < SIZE and mask[y + dy][x + dx])
                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            img[y][x] = BLACK if edge else WHITE
    return img


def haloed(ink):
    """Black ink with a white rim, so that it shows on any background."""
    img = [[CLEAR] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            if ink[y][x]:
                img[y][x] = BLACK
            elif any(0 <= x + dx < SIZE and 0 <= y + dy < SIZE and ink[y + dy][x + dx]
                     for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                img[y][x] = WHITE
    return img


def separate(img, x, y0, y1):
    for y in range(y0, y1 + 1):
        img[y][x] = BLACK


def palm(mask):
    fill(mask, 8, 14, 24, 23, round_bottom=True)
    fill(mask, 10, 24, 22, 26, round_bottom=True)  # the wrist


def open_hand():
    """Four spread fingers of different lengths and the thumb to the left."""
    mask = empty()
    palm(mask)
    fill(mask, 8, 7, 12, 16, round_top=True)    # index finger
    fill(mask, 12, 4, 16, 16, round_top=True)   # middle finger
    fill(mask, 16, 5, 20, 16, round_top=True)   # ring finger
    fill(mask, 20, 8, 24, 16, round_top=True)   # little finger
    for step in range(6):                        # the thumb, slanting out
        fill(mask, 3 + step, 12 + step, 7 + step, 15 + step)
    img = outlined(mask)
    separate(img, 12, 8, 15)
    separate(img, 16, 6, 15)
    separate(img, 20, 9, 15)
    return img, (15, 16)


def closed_hand():
    """The fingers curled into the palm: four knuckles on top, the thumb
    folded along the left side."""
    mask = empty()
    palm(mask)
    fill(mask, 8, 10, 12, 16, round_top=True)
    fill(mask, 12, 9, 16, 16, round_top=True)
    fill(mask, 16, 9, 20, 16, round_top=True)
    fill(mask, 20, 10, 24, 16, round_top=True)
    fill(mask, 5, 14, 9, 20, round_top=True, round_bottom=True)  # the thumb
    img = outlined(mask)
    separate(img, 12, 11, 14)
    separate(img, 16, 10, 14)
    separate(img, 20, 11, 14)
    for x in range(10, 23):                      # the fingertips' fold
        if img[14][x] == WHITE:
            img[14][x] = BLACK
    return img, (15, 16)


def pointing_hand():
    """The index finger raised, the other three curled into the palm and the
    thumb along the left side; the hot spot is the finger's tip."""
    mask = empty()
    fill(mask, 10, 0, 14, 16, round_top=True)    # index finger
    fill(mask, 14, 10, 18, 16, round_top=True)   # the curled fingers' knuckles
    fill(mask, 18, 11, 22, 16, round_top=True)
    fill(mask, 22, 12, 26, 17, round_top=True)
    fill(mask, 10, 16, 26, 25, round_bottom=True)  # the palm
    fill(mask, 12, 26, 24, 29, round_bottom=True)  # the wrist
    for step in range(5):                        # the thumb, bent up to the finger
        fill(mask, 5 + step, 13 + step, 9 + step, 16 + step)
    img = outlined(mask)
    separate(img, 14, 11, 15)
    separate(img, 18, 12, 15)
    separate(img, 22, 13, 15)
    return img, (12, 0)


def column_divider():
    """Two upright bars with an arrow pointing out of each side."""
    ink = empty()
    fill(ink, 13, 6, 14, 25)
    fill(ink, 17, 6, 18, 25)
    fill(ink, 3, 15, 11, 16)                     # the shafts
    fill(ink, 20, 15, 28, 16)
    for k in range(5):                           # the heads
        fill(ink, 2 + k, 15 - k, 6, 16 + k)
        fill(ink, 25, 15 - k, 29 - k, 16 + k)
    return haloed(ink), (15, 15)


def cursor_file(img, hot_spot):
    """One 1-bit picture: the colour bits (white is 1) bottom-up, then the
    mask bits (1 where clear), each row 32 bits."""
    def rows(bit_of):
        data = b""
        for y in range(SIZE - 1, -1, -1):
            value = 0
            for x in range(SIZE):
                if bit_of(img[y][x]):
                    value |= 1 << (SIZE - 1 - x)
            data += struct.pack(">I", value)
        return data

    picture = (struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 1, 0, 0, 0, 0, 2, 0) +
               struct.pack("<II", 0x000000, 0xFFFFFF) +
               rows(lambda p: p == WHITE) + rows(lambda p: p == CLEAR))
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, hot_spot[0], hot_spot[1], len(picture), 22)
    return header + entry + picture


def main():
    """The toolkit's cursors go to the first folder, the forms' to the second."""
    ui_folder = sys.argv[1] if len(sys.argv) > 1 else "."
    forms_folder = sys.argv[2] if len(sys.argv) > 2 else ui_folder
    for folder, name, draw in ((ui_folder, "closed_hand", closed_hand), (ui_folder, "open_hand", open_hand),
                               (ui_folder, "column_divider", column_divider),
                               (forms_folder, "form_link", pointing_hand)):
        img, hot_spot = draw()
        with open(os.path.join(folder, name + ".cur"), "wb") as out:
            out.write(cursor_file(img, hot_spot))


if __name__ == "__main__":
    main()
