# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zarvello developers
# A one-frame root holding a two-frame sprite: the sprite keeps animating on its own.
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..'))
from swfgen import *  # noqa: E402,F403

here = os.path.dirname(os.path.abspath(__file__))
BLUE, BG = (0, 0, 255), (255, 255, 255)
inner = b''.join([place(1, 1, 0, 0), show_frame(), move(1, 30, 0), show_frame()])
tags = [background(*BG), rect_shape(1, 0, 0, 20, 20, BLUE), sprite(2, 2, inner),
        place(1, 2, 10, 20, name='spinner'), show_frame()]
open(os.path.join(here, 'test.swf'), 'wb').write(movie(tags, 100, 60))
rects_image(os.path.join(here, 'frame_2.png'), 100, 60, BG, [(40, 20, 20, 20, BLUE)])
rects_image(os.path.join(here, 'frame_3.png'), 100, 60, BG, [(10, 20, 20, 20, BLUE)])
