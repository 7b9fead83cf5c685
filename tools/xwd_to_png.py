#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zarvello developers
"""Turns an `xwd -root` dump (ZPixmap, 24 or 32 bits a pixel) into a PNG, optionally cropped.

    xwd_to_png.py IN.xwd OUT.png [X,Y,W,H]
"""
import struct
import sys
import zlib


def write_png(path, width, height, rgb):
    rows = b''.join(b'\0' + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(rows, 6)))
        f.write(chunk(b'IEND', b''))


def main():
    data = open(sys.argv[1], 'rb').read()
    h = struct.unpack('>25I', data[:100])
    header_size, width, height = h[0], h[4], h[5]
    lsb_first, bits_per_pixel, bytes_per_line, ncolors = h[7] == 0, h[11], h[12], h[19]
    if bits_per_pixel not in (24, 32):
        sys.exit('only 24- and 32-bit dumps are read')
    step = bits_per_pixel // 8
    start = header_size + ncolors * 12
    x0, y0, w, hh = (0, 0, width, height)
    if len(sys.argv) > 3:
        x0, y0, w, hh = (int(v) for v in sys.argv[3].split(','))
    out = bytearray(w * hh * 3)
    for y in range(hh):
        row = data[start + (y0 + y) * bytes_per_line:]
        for x in range(w):
            px = row[(x0 + x) * step:(x0 + x) * step + 3]
            b, g, r = px if lsb_first else px[::-1]
            out[3 * (y * w + x):3 * (y * w + x) + 3] = bytes((r, g, b))
    write_png(sys.argv[2], w, hh, bytes(out))


if __name__ == '__main__':
    main()
