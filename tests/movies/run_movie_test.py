#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zarvello developers
"""Runs one movie test folder with zarvello-cli and checks its output.

test.ini:
    [test]
    frames = N              frames to run (default: the movie's)
    quality = low|medium|high
    known_failure = false   true inverts the result, so a fix shows up as a failure to flip
    [image frame_2.png]     an expected image, compared after frame 2 ("last" allowed)
    frame = 2
    tolerance = 1           per channel
    max_outliers = 0        channels over the tolerance allowed

output.txt holds the expected trace lines followed by the FSCommand lines the runner reports
("FSCommand: <command> <args>"). Unknown sections or keys fail the test."""

import argparse
import configparser
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

TEST_KEYS = {'frames', 'quality', 'known_failure'}
IMAGE_KEYS = {'frame', 'tolerance', 'max_outliers'}


def read_png(path):
    import struct
    import zlib
    data = open(path, 'rb').read()
    pos, idat, ihdr = 8, b'', None
    while pos < len(data):
        ln, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + ln]
        if kind == b'IHDR':
            ihdr = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + ln
    w, h, depth, ctype, _, _, interlace = ihdr
    if depth != 8 or ctype not in (2, 6) or interlace:
        raise ValueError('only 8-bit RGB/RGBA non-interlaced PNGs: %s' % path)
    ch = 3 if ctype == 2 else 4
    raw = zlib.decompress(idat)
    stride = w * ch
    out, prev = bytearray(), bytearray(stride)
    i = 0
    for _ in range(h):
        f = raw[i]
        row = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = row[x - ch] if x >= ch else 0
            b = prev[x]
            c = prev[x - ch] if x >= ch else 0
            if f == 1:
                row[x] = (row[x] + a) & 0xff
            elif f == 2:
                row[x] = (row[x] + b) & 0xff
            elif f == 3:
                row[x] = (row[x] + (a + b) // 2) & 0xff
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                row[x] = (row[x] + pr) & 0xff
        prev = row
        for x in range(w):
            px = row[x * ch:x * ch + ch]
            out.extend(px if ch == 4 else px + b'\xff')
    return w, h, bytes(out)


def check(case_dir, cli):
    ini = configparser.ConfigParser()
    ini.read(os.path.join(case_dir, 'test.ini'))
    problems = []
    for section in ini.sections():
        allowed = TEST_KEYS if section == 'test' else IMAGE_KEYS if section.startswith('image ') else None
        if allowed is None:
            return False, ['unknown section [%s]' % section]
        for key in ini[section]:
            if key not in allowed:
                return False, ['unknown key %s in [%s]' % (key, section)]
    t = ini['test'] if ini.has_section('test') else {}
    known_failure = ini.getboolean('test', 'known_failure', fallback=False)
    with tempfile.TemporaryDirectory() as tmp:
        trace = os.path.join(tmp, 'trace.txt')
        cmd = [cli, os.path.join(case_dir, 'test.swf'), '--trace', trace]
        if 'frames' in t:
            cmd += ['--frames', t['frames']]
        if 'quality' in t:
            cmd += ['--quality', t['quality']]
        images = []
        for section in ini.sections():
            if section.startswith('image '):
                name = section[6:].strip()
                actual = os.path.join(tmp, name)
                images.append((name, actual, ini[section]))
                cmd += ['--snapshot', '%s:%s' % (ini[section].get('frame', 'last'), actual)]
        proc = subprocess.run(cmd, cwd=case_dir, capture_output=True, text=True, timeout=60)
        if proc.returncode != 0:
            return known_failure, ['exit status %d: %s' % (proc.returncode, proc.stderr.strip())]
        got = open(trace, encoding='utf-8').read().splitlines()
        got += [l for l in proc.stderr.splitlines() if l.startswith('FSCommand: ')]
        expected_path = os.path.join(case_dir, 'output.txt')
        expected = open(expected_path, encoding='utf-8').read().splitlines() if os.path.exists(expected_path) else []
        if got != expected:
            problems.append('output differs:\n--- expected\n%s\n--- actual\n%s' % ('\n'.join(expected), '\n'.join(got)))
        for name, actual, spec in images:
            ew, eh, e = read_png(os.path.join(case_dir, name))
            aw, ah, a = read_png(actual)
            if (ew, eh) != (aw, ah):
                problems.append('%s: size %dx%d, expected %dx%d' % (name, aw, ah, ew, eh))
                continue
            tol = int(spec.get('tolerance', '0'))
            allowed = int(spec.get('max_outliers', '0'))
            outliers = sum(1 for x, y in zip(a, e) if abs(x - y) > tol)
            if outliers > allowed:
                problems.append('%s: %d outliers, %d allowed' % (name, outliers, allowed))
    passed = not problems
    if known_failure:
        if passed:
            return False, ['known_failure is set but the test passes now: clear the flag']
        return True, []
    return passed, problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--cli', required=True)
    ap.add_argument('case_dir')
    args = ap.parse_args()
    ok, problems = check(os.path.abspath(args.case_dir), args.cli)
    for p in problems:
        print(p)
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
