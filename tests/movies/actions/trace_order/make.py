# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zarvello developers
# Frame actions run at the end of the frame in the order their tags were met: on frame 1 the
# root's DoAction precedes the PlaceObject of the sprite; on later frames children go first.
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..'))
from swfgen import *  # noqa: E402,F403

here = os.path.dirname(os.path.abspath(__file__))
inner = b''.join([do_action(action_trace('clip 1')), show_frame(), do_action(action_trace('clip 2') + ACTION_STOP),
                  show_frame()])
tags = [sprite(1, 2, inner), do_action(action_trace('root 1')), place(1, 1, name='clip'), show_frame(),
        do_action(action_trace('root 2') + ACTION_STOP), show_frame()]
open(os.path.join(here, 'test.swf'), 'wb').write(movie(tags, 50, 50, version=6))
