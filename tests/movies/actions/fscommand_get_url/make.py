# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zarvello developers
# fscommand("msgbox", "hi") as Flash compiles it: GetURL to "FSCommand:msgbox" with target "hi".
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..'))
from swfgen import *  # noqa: E402,F403

here = os.path.dirname(os.path.abspath(__file__))
tags = [do_action(action_get_url('FSCommand:msgbox', 'hi')), show_frame(),
        do_action(action_get_url('fscommand:Quit', '') + ACTION_STOP), show_frame()]
open(os.path.join(here, 'test.swf'), 'wb').write(movie(tags, 50, 50, version=6))
