#!/usr/bin/env python3
"""Draws the main icon: a blue disc with a white check mark, at 48, 32 and
16 pixels, 32 bits per pixel with alpha, written as quelmora.ico beside this
script. Run it again after changing the drawing."""
import math
import pathlib
import struct


def coverage(size, x, y):
    """How much of pixel (x, y) the drawing covers, as (alpha, is_mark)."""
    samples, disc, mark = 4, 0, 0
    r = size / 2 - 0.5
    stroke = max(1.2, size / 9)
    # The check mark: two segments, in units of the icon's size.
    a, b, c = (0.28, 0.52), (0.44, 0.68), (0.74, 0.34)
    for sy in range(samples):
        for sx in range(samples):
            px = x + (sx + 0.5) / samples
            py = y + (sy + 0.5) / samples
            if math.hypot(px - size / 2, py - size / 2) <= r:
                disc += 1
                if min(seg_dist(px, py, a, b, size), seg_dist(px, py, b, c, size)) <= stroke / 2:
                    mark += 1
    total = samples * samples
    return disc / total, (mark / disc if disc else 0)


def seg_dist(px, py, p, q, size):
    ax, ay, bx, by = p[0] * size, p[1] * size, q[0] * size, q[1] * size
    dx, dy = bx - ax, by - ay
    t = max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def image(size):
    blue, white = (0x1E, 0x63, 0xC8), (0xFF, 0xFF, 0xFF)
    rows = []
    for y in range(size - 1, -1, -1):  # bottom-up rows
        row = b""
        for x in range(size):
            alpha, mark = coverage(size, x, y)
            rgb = [round(blue[i] * (1 - mark) + white[i] * mark) for i in range(3)]
            row += struct.pack("<BBBB", rgb[2], rgb[1], rgb[0], round(alpha * 255))
        rows.append(row)
    xor = b"".join(rows)
    and_stride = ((size + 31) // 32) * 4
    and_mask = bytes(and_stride * size)  # alpha decides; the mask is all "opaque"
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(and_mask),
                         0, 0, 0, 0)
    return header + xor + and_mask


def main():
    sizes = [48, 32, 16]
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    (pathlib.Path(__file__).parent / "quelmora.ico").write_bytes(out)


if __name__ == "__main__":
    main()
