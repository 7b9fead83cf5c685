# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zarvello developers
# TextSnapshot reads static text through the font's code table, texts in depth order (not in
# the order they were placed); a new text or a new baseline starts a line, which getText shows
# only when asked. Indices count characters without line ends.
import os
import struct
import sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..'))
from swfgen import *  # noqa: E402,F403

here = os.path.dirname(os.path.abspath(__file__))
CODES = 'ABCDEFGHcd'


def define_font2(fid, codes):
    """DefineFont2 without layout: empty glyph outlines and an 8-bit code table."""
    glyphs = [b'\x10\x00'] * len(codes)  # one fill bit, no line bits, end of shape
    offsets, pos = [], 2 * len(codes) + 2
    for g in glyphs:
        offsets.append(pos)
        pos += len(g)
    body = struct.pack('<HBB', fid, 0, 0) + bytes((1,)) + b'F' + struct.pack('<H', len(codes))
    body += b''.join(struct.pack('<H', o) for o in offsets) + struct.pack('<H', pos)
    body += b''.join(glyphs) + bytes(ord(c) for c in codes)
    return tag(48, body)


def define_text(cid, lines):
    """DefineText with one record per (y, text) line, font 1 at 12 px, 4-bit glyph indices."""
    body = struct.pack('<H', cid) + rect(0, 2000, 0, 2000) + matrix() + bytes((4, 8))
    first = True
    for y, text in lines:
        body += bytes((0x80 | (0x0c if first else 0) | 0x02,))
        if first:
            body += struct.pack('<H', 1) + bytes((0, 0, 0))
        body += struct.pack('<h', y * 20)
        if first:
            body += struct.pack('<H', 240)
        body += bytes((len(text),))
        b = Bits()
        for c in text:
            b.ub(CODES.index(c), 4)
            b.ub(200, 8)
        body += b.flush()
        first = False
    return tag(11, body + b'\0')


def push_any(*values):
    data = b''
    for v in values:
        if isinstance(v, bool):
            data += b'\x05' + bytes((int(v),))
        elif isinstance(v, str):
            data += b'\0' + v.encode() + b'\0'
        else:
            data += b'\x07' + struct.pack('<i', v)
    return b'\x96' + struct.pack('<H', len(data)) + data


def trace_call(method, *args):
    """trace(ts.method(args...))"""
    return push_any(*reversed(args), len(args), 'ts') + b'\x1c' + push_any(method) + b'\x52\x26'


script = push_any('ts', 0, '_root') + b'\x1c' + push_any('getTextSnapshot') + b'\x52\x1d'
script += trace_call('getCount')
script += trace_call('getText', 0, 99, True)
script += trace_call('getText', 0, 99, False)
script += trace_call('getText', 4, 2)  # an end before the start still takes one character
script += trace_call('getText', -3, 2)
script += trace_call('findText', 0, 'bC', False)
script += trace_call('findText', 0, 'bC', True)
script += trace_call('findText', 3, 'E', True)  # the search starts at the index
script += trace_call('findText', 0, 'A', True, 1)  # wrong argument count
script += push_any(True, 3, 1, 3, 'ts') + b'\x1c' + push_any('setSelected') + b'\x52\x17'
script += trace_call('getSelected', 0, 1)
script += trace_call('getSelected', 1, 2)
script += trace_call('getSelectedText', False)

tags = [define_font2(1, CODES), define_text(2, [(20, 'AB'), (40, 'cd')]), define_text(3, [(60, 'EF')]),
        place(5, 2), place(3, 3), do_action(script), show_frame()]
open(os.path.join(here, 'test.swf'), 'wb').write(movie(tags, 100, 100, version=6))
