# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zarvello developers
# Without anti-aliasing a pixel is filled when its centre lies inside the shape, however
# little: the square at (10.45, 5.55), its edges a twip from the centres, fills columns 10-19
# and rows 6-15. The square at (25.25, 5.75) has its edges between centres.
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
tags = [background(*BG), rect_shape(1, 0, 0, 10, 10, BLACK), rect_shape(2, 0, 0, 5, 5, BLACK),
        place_at(1, 1, 209, 111), place_at(2, 2, 505, 115), show_frame()]
open(os.path.join(here, 'test.swf'), 'wb').write(movie(tags, 40, 20))
rects_image(os.path.join(here, 'frame_1.png'), 40, 20, BG, [(10, 6, 10, 10, BLACK), (25, 6, 5, 5, BLACK)])
