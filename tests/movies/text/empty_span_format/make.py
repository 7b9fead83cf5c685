# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zarvello developers
# getTextFormat of an empty span, or of an empty field, has no format: every member is null;
# a span with text reports its characters' format and getNewTextFormat always the full one.
import os
import struct
import sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..'))
from swfgen import *  # noqa: E402,F403

here = os.path.dirname(os.path.abspath(__file__))


def trace_size(method, *args):
    """trace(t.method(args...).size)"""
    return push(*reversed(args), len(args), 't') + b'\x1c' + push(method) + b'\x52' + trace_member('size')


def set_text(s):
    return push('t') + b'\x1c' + push('text', s) + b'\x4f'


script = push(20, 100, 0, 0, 1, 't', 6, '_root') + b'\x1c' + push('createTextField') + b'\x52' + ACTION_POP
script += trace_size('getTextFormat') + trace_size('getNewTextFormat')
script += set_text('x') + trace_size('getTextFormat') + trace_size('getTextFormat', 0, 0)
script += trace_size('getTextFormat', 0)
script += set_text('') + trace_size('getTextFormat')

tags = [do_action(script), show_frame()]
open(os.path.join(here, 'test.swf'), 'wb').write(movie(tags, 100, 100, version=8))
