# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zarvello developers
# A script that sets _alpha takes the clip's transform over: the next frame's move of the
# timeline changes neither its colour transform nor its matrix. transform.pixelBounds is made
# with flash.geom.Rectangle as it is then, so removing the class leaves it undefined.
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..'))
from swfgen import *  # noqa: E402,F403

here = os.path.dirname(os.path.abspath(__file__))


def move_tinted(depth, x, alpha_mult):
    """PlaceObject2 move with a matrix and an alpha-only colour transform (8.8 multipliers)."""
    b = Bits()
    b.ub(0, 1)  # no offsets
    b.ub(1, 1)  # multipliers
    b.ub(10, 4)
    for m in (256, 256, 256, alpha_mult):
        b.sb(m, 10)
    body = bytes((0x01 | 0x04 | 0x08,)) + struct.pack('<H', depth) + matrix(x * 20, 0) + b.flush()
    return tag(26, body)


def trace_prop(name):
    return push('s') + b'\x1c' + push(name) + b'\x4e\x26'


frame1 = (push('s') + b'\x1c' + push('_alpha', 25) + b'\x4f' +
          push('t', 's') + b'\x1c' + push('transform') + b'\x4e\x1d' +
          push('t') + b'\x1c' + push('pixelBounds') + b'\x4e' + push('width') + b'\x4e\x26' +
          push('flash') + b'\x1c' + push('geom') + b'\x4e' + push('Rectangle') + b'\x96\x01\x00\x03\x4f' +
          push('t') + b'\x1c' + push('pixelBounds') + b'\x4e\x26')
frame2 = trace_prop('_alpha') + trace_prop('_x')
tags = [rect_shape(1, 0, 0, 10, 10, (255, 0, 0)), sprite(2, 1, place(1, 1) + show_frame()),
        place(1, 2, name='s'), do_action(frame1), show_frame(),
        move_tinted(1, 30, 128), do_action(frame2), show_frame()]
open(os.path.join(here, 'test.swf'), 'wb').write(movie(tags, 60, 60, version=8))
