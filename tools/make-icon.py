#!/usr/bin/env python3
"""Writes the program icon app/KovaBasico.ico: one 32x32 image in 16 colours.

The picture is a small terminal: a grey case, a display with two lines of
text, and a keypad with a red and a green key.

    tools/make-icon.py [output.ico]
"""
import struct
import sys
from pathlib import Path

# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, GREEN, NAVY, SILVER, GREY, RED, LIME, WHITE = 0, 2, 4, 7, 8, 9, 10, 15
SIZE = 32
CLEAR = None  # transparent


def fill(picture, left, top, right, bottom, colour):
    """Fills the rectangle from (left, top) to (right, bottom), both included."""
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            picture[y][x] = colour


def draw():
    picture = [[CLEAR] * SIZE for _ in range(SIZE)]
    # The case, outlined, with a darker lower edge.
    fill(picture, 2, 2, 29, 30, BLACK)
    fill(picture, 3, 3, 28, 29, SILVER)
    fill(picture, 3, 28, 28, 29, GREY)
    fill(picture, 3, 3, 28, 3, WHITE)
    # The display: two lines of characters in a sunken frame.
    fill(picture, 5, 5, 26, 14, GREY)
    fill(picture, 6, 6, 26, 14, WHITE)
    fill(picture, 6, 6, 25, 13, NAVY)
    for top, count in ((8, 5), (11, 3)):
        for character in range(count):
            left = 8 + character * 3
            fill(picture, left, top, left + 1, top + 1, LIME)
    # The keypad: three rows of four keys; the last column cancels and confirms.
    for row in range(3):
        for column in range(4):
            left, top = 5 + column * 6, 17 + row * 4
            colour = WHITE
            if column == 3 and row == 0:
                colour = RED
            elif column == 3 and row == 2:
                colour = GREEN
            fill(picture, left, top, left + 4, top + 2, GREY)
            fill(picture, left, top, left + 3, top + 1, colour)
    return picture


def icon_bytes(picture):
    xor_rows, and_rows = [], []
    for line in reversed(picture):  # bitmaps are stored bottom-up
        nibbles = [BLACK if colour is CLEAR else colour for colour in line]
        xor_rows.append(bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, SIZE, 2)))
        mask = 0
        for colour in line:
            mask = (mask << 1) | (1 if colour is CLEAR else 0)
        and_rows.append(mask.to_bytes(SIZE // 8, "big"))
    xor_bits, and_bits = b"".join(xor_rows), b"".join(and_rows)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(xor_bits) + len(and_bits), 0, 0, 0, 0)
    image = header + colours + xor_bits + and_bits
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def main():
    output = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "app" / "KovaBasico.ico"
    output.write_bytes(icon_bytes(draw()))
    print(output)


if __name__ == "__main__":
    main()
