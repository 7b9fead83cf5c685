# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zarvello developers
# After the last frame the timeline starts again: frame 1's square is back where frame 1 put
# it, the square frame 2 added is gone, and the moved one is reset.
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..'))
from swfgen import *  # noqa: E402,F403

here = os.path.dirname(os.path.abspath(__file__))
RED, GREEN, BG = (255, 0, 0), (0, 160, 0), (240, 240, 240)
tags = [background(*BG), rect_shape(1, 0, 0, 20, 20, RED), rect_shape(2, 0, 0, 20, 20, GREEN),
        place(1, 1, 10, 10), show_frame(),
        move(1, 60, 10), place(2, 2, 10, 50), show_frame(),
        show_frame()]
open(os.path.join(here, 'test.swf'), 'wb').write(movie(tags, 100, 80))
rects_image(os.path.join(here, 'frame_3.png'), 100, 80, BG, [(60, 10, 20, 20, RED), (10, 50, 20, 20, GREEN)])
rects_image(os.path.join(here, 'frame_4.png'), 100, 80, BG, [(10, 10, 20, 20, RED)])
