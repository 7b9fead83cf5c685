# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zarvello developers
# A mask at depth 1 with clip depth 2 shows the red square at depth 2 only inside the mask;
# the blue square at depth 3 is above the clip range and shows whole.
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..'))
from swfgen import *  # noqa: E402,F403

here = os.path.dirname(os.path.abspath(__file__))
RED, BLUE, BG = (255, 0, 0), (0, 0, 255), (255, 255, 255)
tags = [background(*BG), rect_shape(1, 0, 0, 40, 80, (0, 255, 0)), rect_shape(2, 0, 0, 80, 40, RED),
        rect_shape(3, 0, 0, 20, 20, BLUE),
        place(1, 1, 0, 0, clip_depth=2), place(2, 2, 10, 20), place(3, 3, 70, 50), show_frame()]
open(os.path.join(here, 'test.swf'), 'wb').write(movie(tags, 100, 80))
rects_image(os.path.join(here, 'frame_1.png'), 100, 80, BG, [(10, 20, 30, 40, RED), (70, 50, 20, 20, BLUE)])
