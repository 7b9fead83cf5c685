# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zarvello developers
# An object cached as a bitmap is drawn into a bitmap that starts at the top left of its
# bounds, and that bitmap is put down on whole pixels. A 1 px line along y = 0, its bounds
# starting half a pixel above and left of it, placed at (10, 10) with cacheAsBitmap moves half
# a pixel down and right and fills row 10, columns 10-30 (round caps reach the centre of
# column 30). The same line placed plainly at (10, 20) runs from 19.5 to 20.5 and fills row 19
# (a centre on a stroke's top side is covered), columns 10-29.
import os
import struct
import sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..'))
from swfgen import *  # noqa: E402,F403

here = os.path.dirname(os.path.abspath(__file__))


def line_shape(cid, length_px, color):
    """DefineShape: one 1 px line from (0, 0) to (length, 0), no fill."""
    b = Bits()
    b.ub(0, 8)                 # no fill styles
    b.ub(1, 8)                 # one line style
    for v in struct.pack('<H', 20) + bytes(color):
        b.ub(v, 8)
    b.ub(0, 4)                 # fill bits
    b.ub(1, 4)                 # line bits
    b.ub(0, 1)                 # style change: line style and move to (0, 0)
    b.ub(0b01001, 5)
    b.ub(1, 5)
    b.sb(0, 1)
    b.sb(0, 1)
    b.ub(1, 1)                 # line style 1
    dx = length_px * 20
    n = max(nbits(dx), 2)
    b.ub(1, 1)                 # straight edge, horizontal
    b.ub(1, 1)
    b.ub(n - 2, 4)
    b.ub(0, 1)
    b.ub(0, 1)
    b.sb(dx, n)
    b.ub(0, 6)                 # end
    body = struct.pack('<H', cid) + rect(-10, dx + 10, -10, 10) + b.flush()
    return tag(2, body)


def place_cached(depth, cid, x, y):
    """PlaceObject3 with cacheAsBitmap set, at (x, y) pixels."""
    return tag(70, bytes((0x06, 0x04)) + struct.pack('<HH', depth, cid) + matrix(x * 20, y * 20) + b'\x01')


BLACK, BG = (0, 0, 0), (255, 255, 255)
tags = [background(*BG), line_shape(1, 20, BLACK), place_cached(1, 1, 10, 10), place(2, 1, 10, 20), show_frame()]
open(os.path.join(here, 'test.swf'), 'wb').write(movie(tags, 40, 30))
rects_image(os.path.join(here, 'frame_1.png'), 40, 30, BG, [(10, 10, 21, 1, BLACK), (10, 19, 20, 1, BLACK)])
