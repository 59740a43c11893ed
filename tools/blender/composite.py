#!/usr/bin/python3
# SPDX-License-Identifier: MIT

"""Writes a picture's artwork, assets/src/<name>.svg, from its rendered plate
and its lettering: the plate (plates/<name>.png, 560 x 400) is embedded as it
is stored, under the vector lettering of lettering/<name>.svg.  Needs no
Blender; the same plate gives the same SVG byte for byte.

    tools/blender/composite.py Image6 [--plate FILE] [--out FILE]
"""
import argparse
import base64
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def plate_size(data):
    if data[:8] != b'\x89PNG\r\n\x1a\n' or data[12:16] != b'IHDR':
        raise ValueError('the plate is not a PNG')
    return struct.unpack('>II', data[16:24])


def compose(name, plate):
    with open(plate, 'rb') as f:
        data = f.read()
    if plate_size(data) != (560, 400):
        raise ValueError('%s: the plate must be 560 x 400, twice the stored size' % plate)
    with open(os.path.join(HERE, 'lettering', name + '.svg'), encoding='utf-8') as f:
        template = f.read()
    if template.count('@PLATE@') != 1:
        raise ValueError('lettering/%s.svg must hold @PLATE@ once' % name)
    return template.replace('@PLATE@', 'data:image/png;base64,' + base64.b64encode(data).decode('ascii'))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('name')
    ap.add_argument('--plate')
    ap.add_argument('--out')
    a = ap.parse_args()
    plate = a.plate or os.path.join(HERE, 'plates', a.name + '.png')
    out = a.out or os.path.join(ROOT, 'assets', 'src', a.name + '.svg')
    svg = compose(a.name, plate)
    with open(out, 'w', encoding='utf-8') as f:
        f.write(svg)
    print('%s: %s' % (a.name, out))


if __name__ == '__main__':
    sys.exit(main())
