# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zarvello developers
# A square placed, moved, then removed while another appears.
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..'))
from swfgen import *  # noqa: E402,F403

here = os.path.dirname(os.path.abspath(__file__))
RED, BLUE, BG = (255, 0, 0), (0, 0, 255), (255, 255, 255)
tags = [background(*BG), rect_shape(1, 0, 0, 20, 20, RED), rect_shape(2, 0, 0, 30, 10, BLUE),
        place(1, 1, 10, 10), show_frame(),
        move(1, 40, 50), show_frame(),
        remove(1), place(2, 2, 60, 5), show_frame()]
open(os.path.join(here, 'test.swf'), 'wb').write(movie(tags, 100, 80))
rects_image(os.path.join(here, 'frame_1.png'), 100, 80, BG, [(10, 10, 20, 20, RED)])
rects_image(os.path.join(here, 'frame_2.png'), 100, 80, BG, [(40, 50, 20, 20, RED)])
rects_image(os.path.join(here, 'frame_3.png'), 100, 80, BG, [(60, 5, 30, 10, BLUE)])
