#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zarvello developers
"""Writes sample.swf: a small looping animation (a turning square, a bouncing ball and a
gradient backdrop) that the player opens when it is started without a movie."""
import math
import struct
import sys
import zlib


class Bits:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def u(self, value, nbits):
        for i in range(nbits - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                self.acc = 0
                self.n = 0

    def s(self, value, nbits):
        self.u(value & ((1 << nbits) - 1), nbits)

    def flush(self):
        if self.n:
            self.u(0, 8 - self.n)
        return bytes(self.out)


def sbits_needed(*values):
    n = 1
    for v in values:
        while not (-(1 << (n - 1)) <= v < (1 << (n - 1))):
            n += 1
    return n


def rect(xmin, xmax, ymin, ymax):
    b = Bits()
    n = sbits_needed(xmin, xmax, ymin, ymax)
    b.u(n, 5)
    for v in (xmin, xmax, ymin, ymax):
        b.s(v, n)
    return b.flush()


def matrix(tx, ty, scale=None, rotate=None):
    b = Bits()
    if scale is not None:
        b.u(1, 1)
        n = sbits_needed(*scale) + 1
        b.u(n, 5)
        b.s(scale[0], n)
        b.s(scale[1], n)
    else:
        b.u(0, 1)
    if rotate is not None:
        b.u(1, 1)
        n = sbits_needed(*rotate) + 1
        b.u(n, 5)
        b.s(rotate[0], n)
        b.s(rotate[1], n)
    else:
        b.u(0, 1)
    n = sbits_needed(tx, ty)
    b.u(n, 5)
    b.s(tx, n)
    b.s(ty, n)
    return b.flush()


def tag(code, body):
    if len(body) < 0x3F and code not in (6, 21, 35, 20, 36):
        return struct.pack('<H', (code << 6) | len(body)) + body
    return struct.pack('<HI', (code << 6) | 0x3F, len(body)) + body


def shape_with_edges(shape_id, bounds, fills, edges_fn, shape_tag=2):
    """fills: list of fill style bytes; edges_fn writes records into Bits after style arrays."""
    body = struct.pack('<H', shape_id) + rect(*bounds)
    body += bytes([len(fills)]) + b''.join(fills)
    body += bytes([0])  # no line styles
    b = Bits()
    b.u(1, 4)  # fill bits
    b.u(0, 4)  # line bits
    edges_fn(b)
    b.u(0, 6)  # end of shape
    return tag(shape_tag, body + b.flush())


def move_to(b, x, y, fill1):
    b.u(0, 1)
    b.u(0b00101, 5)  # fill1 + move
    n = sbits_needed(x, y)
    b.u(n, 5)
    b.s(x, n)
    b.s(y, n)
    b.u(fill1, 1)


def line_to(b, dx, dy):
    b.u(1, 1)
    b.u(1, 1)
    n = max(sbits_needed(dx, dy), 2)
    b.u(n - 2, 4)
    b.u(1, 1)  # general line
    b.s(dx, n)
    b.s(dy, n)


def curve_to(b, cx, cy, ax, ay):
    b.u(1, 1)
    b.u(0, 1)
    n = max(sbits_needed(cx, cy, ax, ay), 2)
    b.u(n - 2, 4)
    for v in (cx, cy, ax, ay):
        b.s(v, n)


def solid(r, g, bl):
    return bytes([0x00, r, g, bl])


def linear_gradient(stops):
    m = matrix(0, 0, scale=(int(0.3 * 65536), int(0.3 * 65536)), rotate=(int(0.3 * 65536), -int(0.3 * 65536)))
    body = bytes([0x10]) + m + bytes([len(stops)])
    for ratio, (r, g, bl) in stops:
        body += bytes([ratio, r, g, bl])
    return body


def main(path):
    width, height = 550 * 20, 400 * 20
    tags = []
    tags.append(tag(9, bytes([0x1e, 0x2a, 0x3c])))  # background
    # 1: backdrop with a gradient
    def backdrop(b):
        move_to(b, 0, 0, 1)
        line_to(b, width, 0)
        line_to(b, 0, height)
        line_to(b, -width, 0)
        line_to(b, 0, -height)
    tags.append(shape_with_edges(1, (0, width, 0, height),
        [linear_gradient([(0, (0x1e, 0x2a, 0x3c)), (255, (0x3a, 0x6e, 0x8f))])], backdrop))
    # 2: a square centred on its origin
    def square(b):
        s = 1200
        move_to(b, -s, -s, 1)
        line_to(b, 2 * s, 0)
        line_to(b, 0, 2 * s)
        line_to(b, -2 * s, 0)
        line_to(b, 0, -2 * s)
    tags.append(shape_with_edges(2, (-1200, 1200, -1200, 1200), [solid(0xff, 0x9a, 0x3c)], square))
    # 3: a ball made of eight curves
    def ball(b):
        r = 900
        pts = [(r * math.cos(i * math.pi / 4), r * math.sin(i * math.pi / 4)) for i in range(9)]
        k = r / math.cos(math.pi / 8)
        move_to(b, int(pts[0][0]), int(pts[0][1]), 1)
        x, y = int(pts[0][0]), int(pts[0][1])
        for i in range(8):
            a = (i + 0.5) * math.pi / 4
            cx, cy = int(k * math.cos(a)), int(k * math.sin(a))
            ax, ay = int(pts[i + 1][0]), int(pts[i + 1][1])
            if i == 7:
                ax, ay = int(pts[0][0]), int(pts[0][1])
            curve_to(b, cx - x, cy - y, ax - cx, ay - cy)
            x, y = ax, ay
    tags.append(shape_with_edges(3, (-900, 900, -900, 900), [solid(0xf2, 0xf2, 0xf2)], ball))

    frames = 48
    for f in range(frames):
        t = f / frames
        if f == 0:
            tags.append(tag(26, bytes([0x06]) + struct.pack('<HH', 1, 1) + matrix(0, 0)))
        angle = 2 * math.pi * t
        c, s = int(math.cos(angle) * 65536), int(math.sin(angle) * 65536)
        flags = 0x04 | (0x02 if f == 0 else 0x01)
        body = bytes([flags]) + struct.pack('<H', 2)
        if f == 0:
            body += struct.pack('<H', 2)
        body += matrix(int(width * 0.3), height // 2, scale=(c, c), rotate=(s, -s))
        tags.append(tag(26, body))
        bounce = abs(math.sin(math.pi * 2 * t))
        body = bytes([0x04 | (0x02 if f == 0 else 0x01)]) + struct.pack('<H', 3)
        if f == 0:
            body += struct.pack('<H', 3)
        body += matrix(int(width * 0.7), int(height * 0.8 - bounce * height * 0.55))
        tags.append(tag(26, body))
        if f == frames - 1:
            # The last frame goes back to the first and plays on, so the sample loops even
            # when the player's own looping is off: GotoFrame 0, Play, end of actions.
            tags.append(tag(12, bytes([0x81, 0x02, 0x00, 0x00, 0x00, 0x06, 0x00])))
        tags.append(tag(1, b''))
    tags.append(tag(0, b''))

    movie = rect(0, width, 0, height) + struct.pack('<HH', 24 << 8, frames) + b''.join(tags)
    data = zlib.compress(movie)
    header = b'CWS' + bytes([6]) + struct.pack('<I', 8 + len(movie))
    with open(path, 'wb') as f:
        f.write(header + data)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'sample.swf')
