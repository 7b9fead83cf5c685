# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zarvello developers
# The indent of a DefineEditText layout is a signed twips value; the field's format reports it
# in whole pixels: 32767 twips read 1638, -32768 read -1638, -200 read -10.
import os
import struct
import sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..'))
from swfgen import *  # noqa: E402,F403

here = os.path.dirname(os.path.abspath(__file__))


def edit_text(cid, indent, left_margin=0):
    # Flags: HasText; HasLayout. Layout: align, left margin, right margin, indent, leading.
    body = struct.pack('<H', cid) + rect(0, 1000, 0, 400) + bytes((0x80, 0x20))
    body += struct.pack('<BHHhh', 0, left_margin, 0, indent, 0) + b'\0' + b'x\0'
    return tag(37, body, long=True)


tags = []
script = b''
for i, (indent, margin) in enumerate([(32767, 0), (-32768, 0), (-200, 0), (40, 0), (-80, 160)]):
    name = 'f%d' % i
    tags += [edit_text(i + 1, indent, margin), place(i + 1, i + 1, 0, i * 20, name)]
    script += call_method(name, 'getNewTextFormat') + trace_member('indent')
    script += call_method(name, 'getNewTextFormat') + trace_member('leftMargin')
tags += [do_action(script), show_frame()]
open(os.path.join(here, 'test.swf'), 'wb').write(movie(tags, 100, 100, version=8))
