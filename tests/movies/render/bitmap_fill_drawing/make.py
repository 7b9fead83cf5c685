# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zarvello developers
# beginBitmapFill on the root with a 10x10 BitmapData, left half red, right half blue. The top
# rectangle repeats it (the default), the bottom one does not, so the bitmap's last column
# stretches to the right. The left half is painted green after both fills were drawn: the fills
# show the bitmap as it is now.
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..'))
from swfgen import *  # noqa: E402,F403

here = os.path.dirname(os.path.abspath(__file__))
GET_VARIABLE, SET_VARIABLE, GET_MEMBER, NEW_METHOD = b'\x1c', b'\x1d', b'\x4e', b'\x53'
PUSH_FALSE = b'\x96\x02\x00\x05\x00'


def new_flash(var, package, cls, *args, pre=b''):
    """var = new flash.<package>.<cls>(args...); `pre` pushes extra leading arguments first."""
    return (push(var) + pre + push(*reversed(args), len(args) + (1 if pre else 0), 'flash') + GET_VARIABLE +
            push(package) + GET_MEMBER + push(cls) + NEW_METHOD + SET_VARIABLE)


def fill_rect(x, y, w, h, color):
    return (push(color) + new_flash('r', 'geom', 'Rectangle', x, y, w, h) + push('r') + GET_VARIABLE +
            push(2, 'b') + GET_VARIABLE + push('fillRect') + b'\x52' + ACTION_POP)


def rectangle(x0, y0, x1, y1):
    return (call_method('this', 'moveTo', x0, y0) + ACTION_POP +
            call_method('this', 'lineTo', x1, y0) + ACTION_POP +
            call_method('this', 'lineTo', x1, y1) + ACTION_POP +
            call_method('this', 'lineTo', x0, y1) + ACTION_POP +
            call_method('this', 'endFill') + ACTION_POP)


def bitmap_fill(matrix_var, repeat):
    # beginBitmapFill(b, matrix[, false])
    args = (PUSH_FALSE if not repeat else b'') + push(matrix_var) + GET_VARIABLE + push('b') + GET_VARIABLE
    count = 2 if repeat else 3
    return args + push(count, 'this') + GET_VARIABLE + push('beginBitmapFill') + b'\x52' + ACTION_POP


# new BitmapData(10, 10, false, 0xff0000): the transparent flag is pushed before the size.
bitmap = (push('b') + push(0xff0000) + PUSH_FALSE + push(10, 10, 4, 'flash') + GET_VARIABLE +
          push('display') + GET_MEMBER + push('BitmapData') + NEW_METHOD + SET_VARIABLE)
code = (bitmap + fill_rect(5, 0, 5, 10, 0x0000ff) +
        new_flash('m1', 'geom', 'Matrix', 1, 0, 0, 1, 10, 10) +
        new_flash('m2', 'geom', 'Matrix', 1, 0, 0, 1, 10, 40) +
        bitmap_fill('m1', True) + rectangle(10, 10, 50, 30) +
        bitmap_fill('m2', False) + rectangle(10, 40, 50, 50) +
        fill_rect(0, 0, 5, 10, 0x00ff00))
open(os.path.join(here, 'test.swf'), 'wb').write(movie([do_action(code), show_frame()], 60, 60, version=8))
green, blue, white = (0, 255, 0), (0, 0, 255), (255, 255, 255)
rects = [(x, 10, 5, 20, green if (x - 10) % 10 == 0 else blue) for x in range(10, 50, 5)]
rects += [(10, 40, 5, 10, green), (15, 40, 35, 10, blue)]
rects_image(os.path.join(here, 'frame_1.png'), 60, 60, white, rects)
