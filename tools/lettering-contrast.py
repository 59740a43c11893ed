#!/usr/bin/python3
# SPDX-License-Identifier: MIT

"""Contrast of a picture's luck-rank lettering against the pixels just around it.

    tools/lettering-contrast.py [--ring PX] [--min RATIO] ARTWORK.svg STORED-FORM

The lettering is found in the artwork: the elements that carry class="rank"
(their fill, and their stroke where it is drawn in the fill's own colour, so it
thickens the letters).  They are rendered alone, white on black, at the stored
form's size (280 x 200, or twice that for a high-density form); the pixels they
cover fully are the letters, and the pixels within --ring pixels outside them
(default 3, doubled at twice the size) are the surround: the outline, halo or shadow,
and the picture beyond it where those are thinner.  Both are read from the
stored form as decoded (ImageMagick), dithering and all.

Prints the WCAG contrast ratio between the letters' mean luminance and the
surround's, the ratio against the tenth of the surround that lies closest to
the letters in luminance, and the share of surround pixels that reach --min on
their own.  Exits with 1 when the mean ratio is below --min (default 3).

Needs rsvg-convert and ImageMagick's convert; plain Python otherwise.
"""
import argparse
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SVG_NS = 'http://www.w3.org/2000/svg'
ET.register_namespace('', SVG_NS)
ET.register_namespace('xlink', 'http://www.w3.org/1999/xlink')


def read_rgb(path, *options):
    """Decoded pixels of an image file as (width, height, [(r, g, b), ...])."""
    out = subprocess.run(['convert', path, *options, '-depth', '8', 'ppm:-'],
                         check=True, capture_output=True).stdout
    magic, size, _maxval, data = out.split(b'\n', 3)
    width, height = map(int, size.split())
    return width, height, data


def pixel(data, i):
    return tuple(data[3 * i:3 * i + 3])


def luminance(rgb):
    def linear(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def ratio(a, b):
    return (max(a, b) + 0.05) / (min(a, b) + 0.05)


def lettering_coverage(svg_path, width, height):
    """Per pixel, how much of it the rank lettering covers (0..1)."""
    tree = ET.parse(svg_path)
    root = tree.getroot()
    parent = {child: p for p in root.iter() for child in p}
    ranks = [e for e in root.iter() if 'rank' in (e.get('class') or '').split()]
    if not ranks:
        sys.exit(f'{svg_path}: no element with class="rank"')
    keep = set()
    for r in ranks:
        keep.update(r.iter())
        e = r
        while e in parent:
            e = parent[e]
            keep.add(e)

    def prune(e):
        for child in list(e):
            if child.tag == f'{{{SVG_NS}}}defs':
                continue
            if child in keep:
                prune(child)
            else:
                e.remove(child)
    prune(root)
    for r in ranks:
        thickens = r.get('stroke') is not None and r.get('stroke') == r.get('fill')
        for d in r.iter():
            d.set('fill', '#ffffff')
            d.set('stroke', '#ffffff' if thickens else 'none')
            d.attrib.pop('filter', None)
            d.attrib.pop('opacity', None)
    # Nothing above the lettering may dim it in the mask.
    for e in keep - set(x for r in ranks for x in r.iter()):
        e.attrib.pop('opacity', None)
        e.attrib.pop('filter', None)
    root.insert(0, ET.Element(f'{{{SVG_NS}}}rect', {'width': '100%', 'height': '100%', 'fill': '#000'}))
    with tempfile.TemporaryDirectory() as tmp:
        svg = f'{tmp}/mask.svg'
        png = f'{tmp}/mask.png'
        tree.write(svg)
        subprocess.run(['rsvg-convert', f'--width={width}', f'--height={height}', '-o', png, svg], check=True)
        _, _, px = read_rgb(png, '-background', 'black', '-flatten')
    return [v / 255.0 for v in px[0::3]]


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    ap.add_argument('--ring', type=float, default=3.0, help='surround width in pixels (default 3)')
    ap.add_argument('--min', type=float, default=3.0, help='ratio the mean must reach (default 3)')
    ap.add_argument('artwork')
    ap.add_argument('stored_form')
    args = ap.parse_args()

    width, height, image = read_rgb(args.stored_form)
    cover = lettering_coverage(args.artwork, width, height)
    ring = args.ring * width / 280

    letters = [i for i, c in enumerate(cover) if c > 0.9]
    touched = set(i for i, c in enumerate(cover) if c > 0.05)
    reach = int(ring)
    disc = [(dx, dy) for dy in range(-reach, reach + 1) for dx in range(-reach, reach + 1)
            if dx * dx + dy * dy <= ring * ring + 1]
    # Only the lettering's edge pixels, those with an untouched neighbour, can
    # reach a pixel outside it first.
    neighbours = [dy * width + dx for dy in (-1, 0, 1) for dx in (-1, 0, 1) if dx or dy]
    edge = [i for i in touched if any(i + n not in touched for n in neighbours)]
    surround = set()
    for i in edge:
        x, y = i % width, i // width
        for dx, dy in disc:
            xx, yy = x + dx, y + dy
            if 0 <= xx < width and 0 <= yy < height and yy * width + xx not in touched:
                surround.add(yy * width + xx)
    if not letters or not surround:
        sys.exit(f'{args.artwork}: the lettering covers no whole pixel')

    fill = sum(luminance(pixel(image, i)) for i in letters) / len(letters)
    around = sorted(luminance(pixel(image, i)) for i in surround)
    mean_around = sum(around) / len(around)
    # The tenth of the surround nearest the letters' own luminance: the lightest
    # tenth around light letters, the darkest around dark ones.
    nearest = around[int(len(around) * 0.9)] if fill > mean_around else around[int(len(around) * 0.1)]
    share = sum(1 for v in around if ratio(fill, v) >= args.min) / len(around)
    xs = [i % width for i in touched]
    ys = [i // width for i in touched]
    mean_ratio = ratio(fill, mean_around)
    print(f'{args.stored_form}: lettering {min(xs)}-{max(xs)} x {min(ys)}-{max(ys)}; '
          f'contrast {mean_ratio:.2f}:1 (nearest tenth {ratio(fill, nearest):.2f}:1, '
          f'{share * 100:.0f}% of the surround at {args.min:g}:1 or more)')
    return 0 if mean_ratio >= args.min else 1


if __name__ == '__main__':
    sys.exit(main())
