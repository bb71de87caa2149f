#!/usr/bin/env python3
"""Writes the minigame's data: the diver's sprite sheet and the blip.

    make_data.py FOLDER      writes FOLDER/Graphics/diver.bmp and FOLDER/Sounds/blip.wav

diver.bmp is an 8-bit BMP whose colour table is the game's palette; its two frames
are 32 x 32 cells framed by one-pixel lines, the layout Load_Frame_BOB cuts cells
from. blip.wav is 8-bit mono PCM at 11,025 samples a second, the format every sound
plays in (other PCM files are converted when they load).
"""
import math
import os
import struct
import sys

CELL = 32
FRAMES = 2

# Palette entries (red, green, blue); the game draws with their indices.
PALETTE = {
    0: (0, 0, 0),          # transparent in sprites
    1: (10, 50, 110),      # sea
    2: (220, 190, 120),    # sand
    3: (120, 90, 80),      # rock
    4: (255, 255, 255),    # frame lines, mask glass
    5: (250, 200, 40),     # diver
    6: (240, 240, 230),    # pearl
    7: (30, 30, 40),       # fins
}


def diver_cell(frame):
    """One frame as rows of palette indices: a round body, a mask, fins up or down."""
    rows = [[0] * CELL for _ in range(CELL)]
    for y in range(CELL):
        for x in range(CELL):
            if (x - 14) ** 2 + (y - 16) ** 2 <= 100:
                rows[y][x] = 5
            if (x - 19) ** 2 + (y - 13) ** 2 <= 9:
                rows[y][x] = 4
    fin_y = 8 if frame == 0 else 20
    for y in range(fin_y, fin_y + 5):
        for x in range(0, 6):
            rows[y][x] = 7
    return rows


def write_bmp(path):
    width = FRAMES * (CELL + 1) + 1
    height = CELL + 2
    picture = [[4] * width for _ in range(height)]  # the frame lines
    for frame in range(FRAMES):
        left = frame * (CELL + 1) + 1
        for y, row in enumerate(diver_cell(frame)):
            picture[1 + y][left:left + CELL] = row
    stride = (width + 3) & ~3
    pixels = b"".join(bytes(row) + b"\0" * (stride - width) for row in reversed(picture))  # bottom-up
    colours = b"".join(struct.pack("<BBBB", *reversed(PALETTE.get(i, (0, 0, 0))), 0) for i in range(256))
    offset = 14 + 40 + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
    with open(path, "wb") as out:
        out.write(header + info + colours + pixels)


def write_wav(path):
    rate = 11025
    samples = bytearray()
    for n in range(int(rate * 0.15)):
        t = n / rate
        level = math.sin(2 * math.pi * (880 + 1200 * t) * t) * math.exp(-t * 25)
        samples.append(128 + int(round(100 * level)))
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(samples)) + samples
    if len(samples) % 2:
        body += b"\0"
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def main():
    if len(sys.argv) != 2:
        print("usage: make_data.py FOLDER", file=sys.stderr)
        return 2
    folder = sys.argv[1]
    os.makedirs(os.path.join(folder, "Graphics"), exist_ok=True)
    os.makedirs(os.path.join(folder, "Sounds"), exist_ok=True)
    write_bmp(os.path.join(folder, "Graphics", "diver.bmp"))
    write_wav(os.path.join(folder, "Sounds", "blip.wav"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
