# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zarvello developers
# A timeline mask (clip depth 2) that a script gives a mask of its own stops masking: it is
# drawn as an ordinary clip inside its new mask, and the clip at depth 2, now that mask,
# is not drawn.
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..'))
from swfgen import *  # noqa: E402,F403

here = os.path.dirname(os.path.abspath(__file__))
GREEN, RED, BG = (0, 255, 0), (255, 0, 0), (255, 255, 255)
tags = [background(*BG),
        rect_shape(1, 0, 0, 20, 20, GREEN), sprite(2, 1, place(1, 1) + show_frame()),
        rect_shape(3, 0, 0, 60, 40, RED), sprite(4, 1, place(1, 3) + show_frame()),
        place(1, 2, 30, 10, name='m', clip_depth=2), place(2, 4, 0, 0, name='big'),
        # m.setMask(big), the argument read from the variable
        do_action(push('big') + b'\x1c' + push(1, 'm') + b'\x1c' + push('setMask') + b'\x52' + ACTION_POP),
        show_frame()]
open(os.path.join(here, 'test.swf'), 'wb').write(movie(tags, 80, 60))
rects_image(os.path.join(here, 'frame_1.png'), 80, 60, BG, [(30, 10, 20, 20, GREEN)])
