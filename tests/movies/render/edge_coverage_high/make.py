# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zarvello developers
# With anti-aliasing a pixel takes the share of the shape that covers it: the black square
# at (10.5, 5.5) leaves its side pixels half grey and its corner pixels a quarter grey.
import os
import struct
import sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..'))
from swfgen import *  # noqa: E402,F403

here = os.path.dirname(os.path.abspath(__file__))


def place_at(depth, cid, tx, ty):
    """PlaceObject2 at (tx, ty) twips."""
    return tag(26, bytes((0x06,)) + struct.pack('<HH', depth, cid) + matrix(tx, ty))


BLACK, BG = (0, 0, 0), (255, 255, 255)
tags = [background(*BG), rect_shape(1, 0, 0, 10, 10, BLACK), place_at(1, 1, 210, 110), show_frame()]
open(os.path.join(here, 'test.swf'), 'wb').write(movie(tags, 40, 20))


def pixel(x, y):
    cover_x = 1 if 11 <= x <= 19 else 0.5 if x in (10, 20) else 0
    cover_y = 1 if 6 <= y <= 14 else 0.5 if y in (5, 15) else 0
    v = round(255 * (1 - cover_x * cover_y))
    return (v, v, v)


png(os.path.join(here, 'frame_1.png'), 40, 20, pixel)
