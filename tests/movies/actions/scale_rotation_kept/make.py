# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zarvello developers
# _xscale, _yscale and _rotation are kept as a script set them, beside the matrix: a negative
# scale reads back negative, a rotation turns both axes (keeping skew), right angles give
# exact zeros, angles wrap into -180..180, and _width counts whole twips.
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..'))
from swfgen import *  # noqa: E402,F403

here = os.path.dirname(os.path.abspath(__file__))

GET_VARIABLE, GET_MEMBER, SET_MEMBER, CALL_METHOD, TRACE, NEW_METHOD = b'\x1c', b'\x4e', b'\x4f', b'\x52', b'\x26', b'\x53'


def set_prop(name, value):
    return push('c') + GET_VARIABLE + push(name, value) + SET_MEMBER


def trace_props(*names):
    return b''.join(push('c') + GET_VARIABLE + push(name) + GET_MEMBER + TRACE for name in names)


def trace_matrix():
    return push(0, 'c') + GET_VARIABLE + push('transform') + GET_MEMBER + push('matrix') + GET_MEMBER + \
        push('toString') + CALL_METHOD + TRACE


def set_matrix(a, b, c, d):
    """c.transform.matrix = new flash.geom.Matrix(a, b, c, d, 0, 0)"""
    return (push('c') + GET_VARIABLE + push('transform') + GET_MEMBER + push('matrix') +
            push(0, 0, d, c, b, a, 6, 'flash') + GET_VARIABLE + push('geom') + GET_MEMBER + push('Matrix') +
            NEW_METHOD + SET_MEMBER)


def square():
    pts = (('moveTo', (0, 0)), ('lineTo', (100, 0)), ('lineTo', (100, 100)), ('lineTo', (0, 100)), ('lineTo', (0, 0)))
    return (call_method('c', 'beginFill', 0x336699) + ACTION_POP +
            b''.join(call_method('c', name, *pt) + ACTION_POP for name, pt in pts) +
            call_method('c', 'endFill') + ACTION_POP)


code = (call_method('this', 'createEmptyMovieClip', 'c', 1) + ACTION_POP +
        set_prop('_xscale', -100) + trace_props('_xscale', '_rotation') + trace_matrix() +
        set_prop('_rotation', 90) + trace_props('_xscale', '_rotation') + trace_matrix() +
        set_prop('_rotation', 270) + trace_props('_rotation') +
        set_prop('_rotation', 0) + set_prop('_xscale', 100) +
        set_matrix(1, 0, 2, 1) + set_prop('_rotation', 90) + trace_matrix() +
        set_prop('_rotation', 0) + set_prop('_yscale', -100) + trace_props('_yscale') + trace_matrix() +
        set_matrix(1, 0, 0, 1) +
        square() + set_prop('_rotation', 45) + trace_props('_width'))
open(os.path.join(here, 'test.swf'), 'wb').write(movie([do_action(code), show_frame()], 200, 200, version=8))
