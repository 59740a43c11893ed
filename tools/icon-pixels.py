#!/usr/bin/python3
# SPDX-License-Identifier: MIT

"""Writes the icon's pixel drawings, one for each size the window offers.

    tools/icon-pixels.py OUTDIR

writes OUTDIR/icon-16.svg, icon-24.svg, icon.svg (32), icon-48.svg and
icon-64.svg: pixel art, one rect per run of same-coloured pixels, in the
icon's seven colours.  Every size is the same tile (dark blue border, light
blue line, the frame's shadow on the deep purple field) and the same 猫, lit
from the upper left: pale yellow where a stroke faces the light, dark olive
where it throws its shadow down and to the right.  The four corner pixels are
transparent at every size.

The glyph is drawn for each size, not scaled:
  16  a hand-set bitmap ten pixels square with one-pixel strokes, 犭 four
      columns wide so that its strokes meet side to side and stay whole;
      its shadow falls only diagonally, where it cannot close a gap.
  24  艹 and 田 laid out on the pixel grid in two-pixel strokes, and 犭 set
      by hand five columns wide in strokes as thick; every edge facing the
      light is lit.
  32  the same at 32 pixels, 犭 set by hand; edges lit through crossings
      and no shadow on a stair-step's tread.
  48, 64  艹 and 田 as at 32 in heavier strokes; 犭 an upright and three
      smooth strokes, each pixel row of a stroke taken from where its
      outline crosses that row, so that its slanting edges step evenly.

Plain Python, no dependencies.
"""
import os
import sys

COLOURS = {
    'D': '#0c1468',   # border
    'L': '#6cb4ff',   # inner line
    's': '#1c0430',   # the frame's shadow on the field
    '.': '#3c0858',   # field
    'o': '#5c5a10',   # the glyph's shadow
    'Y': '#ffe41c',   # glyph
    'h': '#fff8b4',   # glyph, lit edge
}

# 猫 at 16 pixels, ten by ten: 犭 in four columns, then 艹 over 田.  Its
# strokes meet side to side, not corner to corner, so that none of them
# breaks into single pixels.
GLYPH_16 = [
    '#..#..#.#.',
    '.#.#.#####',
    '..##......',
    '...#.#####',
    '..##.#.#.#',
    '.#.#.#.#.#',
    '#..#.#####',
    '...#.#.#.#',
    '..#..#.#.#',
    '##...#####',
]
# where it sits: inside the frame's shadow, with room for its own shadow
# to the right and below before the light line
ORIGIN_16 = (3, 3)

# 犭 at 24 and 32 pixels, set by hand: drawn from strokes it closes up.
RADICAL_BITMAPS = {
    24: ((4, 4), [
        '##.##',
        '.####',
        '..###',
        '...##',
        '...##',
        '...##',
        '...##',
        '..###',
        '.####',
        '##.##',
        '#..##',
        '...##',
        '...##',
        '...##',
        '..##.',
        '.##..',
        '##...',
    ]),
    32: ((4, 4), [
        '##..##',
        '.##.##',
        '..####',
        '...###',
        '....##',
        '....##',
        '....##',
        '...###',
        '..####',
        '.##.##',
        '##..##',
        '#...##',
        '....##',
        '....##',
        '....##',
        '....##',
        '....##',
        '....##',
        '....##',
        '...##.',
        '..##..',
        '.##...',
        '##....',
        '#.....',
    ]),
}


# How far each corner is cut away: the corner pixel alone up to 32 pixels,
# a little more at the larger sizes so that the tile looks as round.
CORNER_CUT = {16: 0, 24: 0, 32: 0, 48: 1, 64: 2}

# The frame at each size: the border, the inner line and the frame's shadow
# on the field, in pixels.
FRAME = {16: (1, 1, 1), 24: (1, 1, 1), 32: (1, 1, 1), 48: (2, 1, 1), 64: (2, 2, 2)}


def tile(size):
    """The frame and field: a grid of colour letters, corners transparent."""
    border, line, shadow = FRAME[size]
    inner = border + line
    g = [['.'] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            edge = min(x, y, size - 1 - x, size - 1 - y)
            if edge < border:
                g[y][x] = 'D'
            elif edge < inner:
                g[y][x] = 'L'
            elif (x < inner + shadow or y < inner + shadow) and x < size - inner and y < size - inner:
                g[y][x] = 's'
    # rounded corners: the corner pixel is transparent and the border turns
    # in one pixel, over the inner line's corner
    cut = CORNER_CUT[size]
    for cx, cy in ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)):
        for dx in range(cut + 1):
            for dy in range(cut + 1 - dx):
                g[abs(cy - dy)][abs(cx - dx)] = ' '
        ix = border if cx == 0 else size - 1 - border
        iy = border if cy == 0 else size - 1 - border
        g[iy][ix] = 'D'
    return g


def stroke_pixels(points, r0, r1):
    """The pixels of a brush stroke along a quadratic curve (three points, in
    pixel units, pixel centres at .5) whose radius runs from r0 to r1: row by
    row, the pixels whose centres lie within the stroke's outline on that
    row.  Both edges of a smooth outline cross successive rows at evenly
    spaced places, so a slanting edge steps evenly, without jumps."""
    (ax, ay), (bx, by), (cx, cy) = points
    n = 400
    samples = []
    for i in range(n + 1):
        u = i / n
        samples.append(((1 - u) ** 2 * ax + 2 * u * (1 - u) * bx + u * u * cx,
                        (1 - u) ** 2 * ay + 2 * u * (1 - u) * by + u * u * cy,
                        r0 + (r1 - r0) * u))
    out = set()
    top = int(min(y - r for _, y, r in samples)) - 1
    bottom = int(max(y + r for _, y, r in samples)) + 1
    for row in range(top, bottom + 1):
        yc = row + 0.5
        lo, hi = None, None
        for x, y, r in samples:
            dy = abs(yc - y)
            if dy <= r:
                half = (r * r - dy * dy) ** 0.5
                lo = x - half if lo is None else min(lo, x - half)
                hi = x + half if hi is None else max(hi, x + half)
        if lo is None:
            continue
        out |= {(x, row) for x in range(round(lo), round(hi))}
    return out


def rect(x, y, w, h):
    return {(i, j) for i in range(x, x + w) for j in range(y, y + h)}


def glyph(size):
    """The set of glyph pixels, in tile coordinates."""
    if size == 16:
        return {(ORIGIN_16[0] + x, ORIGIN_16[1] + y) for y, row in enumerate(GLYPH_16) for x, c in enumerate(row) if c == '#'}
    L = LAYOUTS[size]
    t = L['t']
    ink = set()
    # 田: three uprights and three bars, evenly spaced in its box
    x0, y0, x1, y1 = L['field']
    for i in range(3):
        ink |= rect(x0 + (x1 - x0 + 1 - t) * i // 2, y0, t, y1 - y0 + 1)
        ink |= rect(x0, y0 + (y1 - y0 + 1 - t) * i // 2, x1 - x0 + 1, t)
    # 艹: its bar over the whole width and two uprights on it, crossing it
    # where the size leaves room below
    # 艹 may be finer than 田, so that its uprights stand well clear of the
    # bar above and below it and it does not read as a bar with nubs
    gt = L.get('grass_t', t)
    bx0, bx1, by = L['bar']
    ink |= rect(bx0, by, bx1 - bx0 + 1, gt)
    for gx in L['grass_x']:
        ink |= rect(gx, L['grass_y'][0], gt, L['grass_y'][1] - L['grass_y'][0] + 1)
    # 犭, from fractions of its box: the short stroke at the top falling to
    # the right, the long stroke down its right side ending in a hook to the
    # left, and the stroke across it down to the left
    if size in RADICAL_BITMAPS:
        (ox, oy), rows = RADICAL_BITMAPS[size]
        return ink | {(ox + x, oy + y) for y, row in enumerate(rows) for x, c in enumerate(row) if c == '#'}
    # 犭 at the larger sizes: its upright, then its strokes, each a curve
    # with its radius at either end
    ux, uy0, uy1, uw = L['upright']
    ink |= rect(ux, uy0, uw, uy1 - uy0 + 1)
    for points, r0, r1 in L['strokes']:
        ink |= stroke_pixels(points, r0, r1)
    return ink


# The menu icons' 犭, a smooth drawing of the 64-pixel layout, from fractions
# of its box: the short stroke at the top falling to the right, the long
# stroke down its right side ending in a hook to the left, and the stroke
# across it down to the left
RADICAL = [
    ([(0.16, 0.04), (0.52, 0.20)], 0.75),
    ([(0.72, 0.02), (0.72, 0.80), (0.40, 0.98)], 1.0),
    ([(0.60, 0.40), (0.12, 0.62)], 0.75),
]

# Each size's layout on its own pixel grid (inclusive boxes): stroke width t,
# the box of 田, 艹's bar (from, to, top row) and uprights (columns, rows);
# at 48 and 64 犭's upright (column, first and last row, width) and its
# curved strokes (the hook at its foot, the short stroke at the top and the
# stroke across it: three points each and the radius at either end), and at
# 64 the box of the menu icons' 犭.
LAYOUTS = {
    24: dict(t=2, field=(11, 11, 20, 20), bar=(11, 20, 6), grass_x=(13, 17), grass_y=(4, 8)),
    32: dict(t=2, field=(12, 12, 27, 27), bar=(12, 27, 6), grass_x=(15, 23), grass_y=(4, 9)),
    48: dict(t=4, field=(18, 18, 41, 41), bar=(18, 41, 9), grass_x=(22, 34), grass_y=(5, 14),
             upright=(12, 10, 35, 4),
             strokes=[(((14, 34), (14, 39), (8, 41.5)), 2, 1.1),
                      (((8, 7), (11, 10), (14, 13)), 2, 2),
                      (((14, 18), (11.5, 23), (7, 27.5)), 2.2, 1.2)]),
    64: dict(t=6, field=(25, 25, 56, 56), bar=(25, 56, 12), grass_x=(29, 46), grass_y=(6, 20),
             radical=(8, 9, 22, 53), upright=(15, 14, 45, 6),
             strokes=[(((18, 44), (18, 51), (10, 55.5)), 3, 1.4),
                      (((10, 10), (14, 14), (18, 18)), 3, 3),
                      (((18.5, 24), (15, 30.5), (9, 37)), 3, 1.6)]),
}


def enclosed(ink, size):
    """Background pixels that the glyph closes in (the counters of 田)."""
    outside = set()
    todo = [(size // 2, size - 3)]
    while todo:
        x, y = todo.pop()
        if (x, y) in outside or (x, y) in ink or not (2 <= x < size - 2 and 2 <= y < size - 2):
            continue
        outside.add((x, y))
        todo += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
    return {(x, y) for x in range(2, size - 2) for y in range(2, size - 2)} - outside - ink


def shade(g, ink, size):
    """Lays the glyph on the tile: its shadow first, then the glyph, its
    edges facing the upper left lit."""
    # the shadow falls one pixel, two at 64 where it spreads diagonally so
    # that it does not pool into blobs under the slanting strokes; at 16 only
    # diagonally, since one-pixel strokes leave no room for more
    if size == 16:
        offsets = ((1, 1),)
    elif size < 64:
        offsets = ((1, 1), (1, 0), (0, 1))
    else:
        offsets = ((1, 1), (1, 0), (0, 1), (2, 2), (2, 1), (1, 2))
    counters = enclosed(ink, size) if size <= 24 else set()
    for (x, y) in ink:
        for sx, sy in offsets:
            q = (x + sx, y + sy)
            if q in ink or q in counters:
                continue   # small counters stay open, in the field's colour
            if (sx, sy) == (1, 0) and (q[0], q[1] + 1) in ink and size == 32:
                continue   # nor on a stair-step's tread, where it sticks up as a notch
            if size == 16 and ((q[0] + 1, q[1]) in ink or (q[0], q[1] + 1) in ink):
                continue   # a shadow in a one-pixel gap would close it
            if size == 16 and (q[0] - 1, q[1]) not in ink and (q[0], q[1] - 1) not in ink:
                continue   # nor under a lone diagonal step, where it doubles the stair into a checker
            g[q[1]][q[0]] = 'o'
    for (x, y) in ink:
        g[y][x] = 'Y'
    for (x, y) in ink:
        if size == 16:
            # one-pixel strokes: the light catches only the end of a bar
            # facing it, not the radical's stair-steps, which it would speckle
            lit = (x - 1, y) not in ink and (x, y - 1) not in ink and \
                (x + 1, y) in ink and (x + 2, y) in ink and (x + 3, y) in ink
            # and the top of an upright, where it catches the light end-on
            lit = lit or ((x - 1, y) not in ink and (x, y - 1) not in ink and (x - 1, y - 1) not in ink
                          and (x + 1, y) not in ink and (x, y + 1) in ink and (x, y + 2) in ink)
        else:
            # every edge facing the light; at 24 that is all, its two-pixel
            # strokes being set by hand, stair-steps and all
            lit = ((x - 1, y) not in ink and (x + 1, y) in ink) or ((x, y - 1) not in ink and (x, y + 1) in ink)
            if size > 24:
                # an edge facing down and to the right stays unlit, though a
                # diagonal's stair-steps leave it open to the left or above,
                # and a stroke falling to the right keeps its yellow core
                lit = lit and (x - 1, y - 1) not in ink
                # but a left edge running on below a crossing stays lit, so
                # that the edge does not break where another stroke meets it
                lit = lit or ((x - 1, y) not in ink and (x, y - 1) in ink and (x, y + 1) in ink
                              and (x + 1, y) in ink and (x - 1, y + 1) not in ink)
        if lit:
            g[y][x] = 'h'


def svg(g):
    size = len(g)
    lines = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
             f'viewBox="0 0 {size} {size}" shape-rendering="crispEdges">',
             '  <!-- pixel art written by tools/icon-pixels.py: one rect per run of'
             ' same-coloured pixels in a row -->']
    for key, colour in COLOURS.items():
        runs = []
        for y, row in enumerate(g):
            x = 0
            while x < size:
                if row[x] == key:
                    start = x
                    while x < size and row[x] == key:
                        x += 1
                    runs.append(f'    <rect x="{start}" y="{y}" width="{x - start}" height="1"/>')
                else:
                    x += 1
        if runs:
            lines.append(f'  <g fill="{colour}">')
            lines += runs
            lines.append('  </g>')
    lines.append('</svg>')
    return '\n'.join(lines) + '\n'


def large_svg():
    """The same tile and 猫 as a smooth drawing for the desktop's menu icons:
    the 64-pixel layout four times over, its strokes as shapes."""
    k = 4
    L = LAYOUTS[64]
    t = L['t'] * k
    border, line, shadow = (f * k for f in FRAME[64])
    shapes = []
    x0, y0, x1, y1 = (v * k for v in L['field'])
    x1, y1 = x1 + k, y1 + k
    for i in range(3):
        shapes.append(f'<rect x="{x0 + (x1 - x0 - t) * i / 2:g}" y="{y0}" width="{t}" height="{y1 - y0}"/>')
        shapes.append(f'<rect x="{x0}" y="{y0 + (y1 - y0 - t) * i / 2:g}" width="{x1 - x0}" height="{t}"/>')
    bx0, bx1, by = L['bar']
    shapes.append(f'<rect x="{bx0 * k}" y="{by * k}" width="{(bx1 + 1 - bx0) * k}" height="{t}"/>')
    gy0, gy1 = L['grass_y']
    for gx in L['grass_x']:
        shapes.append(f'<rect x="{gx * k}" y="{gy0 * k}" width="{t}" height="{(gy1 + 1 - gy0) * k}"/>')
    rx0, ry0, rx1, ry1 = L['radical']
    for path, thick in RADICAL:
        pts = ' '.join(f'{(rx0 + fx * (rx1 + 1 - rx0)) * k:.1f},{(ry0 + fy * (ry1 + 1 - ry0)) * k:.1f}'
                       for fx, fy in path)
        shapes.append(f'<polyline points="{pts}" fill="none" stroke="currentColor" '
                      f'stroke-width="{thick * t:.1f}" stroke-linecap="round" stroke-linejoin="round"/>')
    glyph = '\n      '.join(shapes)
    inner = border + line
    side = 256 - 2 * inner
    offsets = [(2, 2), (4, 0), (0, 4), (4, 4), (6, 6), (8, 0), (0, 8), (8, 8)]
    cast = '\n    '.join(f'<use xlink:href="#glyph" transform="translate({dx},{dy})"/>' for dx, dy in offsets)
    return f"""<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="256" height="256" viewBox="0 0 256 256">
  <!-- written by tools/icon-pixels.py: the icon's tile and 猫 as one smooth
       drawing, for the menu icons; lit from the upper left like every size
       of the window's icon -->
  <defs>
    <g id="glyph" fill="currentColor">
      {glyph}
    </g>
    <mask id="glyphMask"><use xlink:href="#glyph" color="#fff"/></mask>
  </defs>
  <rect width="256" height="256" rx="14" fill="{COLOURS['D']}"/>
  <rect x="{border}" y="{border}" width="{256 - 2 * border}" height="{256 - 2 * border}" rx="8" fill="{COLOURS['L']}"/>
  <rect x="{inner}" y="{inner}" width="{side}" height="{side}" rx="3" fill="{COLOURS['s']}"/>
  <rect x="{inner + shadow}" y="{inner + shadow}" width="{side - shadow}" height="{side - shadow}" fill="{COLOURS['.']}"/>
  <g color="{COLOURS['o']}">
    {cast}
  </g>
  <use xlink:href="#glyph" color="{COLOURS['h']}"/>
  <g mask="url(#glyphMask)">
    <use xlink:href="#glyph" transform="translate({k},{k})" color="{COLOURS['Y']}"/>
  </g>
</svg>
"""


def draw(size):
    g = tile(size)
    shade(g, glyph(size), size)
    return g


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else 'assets/src'
    with open(os.path.join(out, 'icon-large.svg'), 'w') as f:
        f.write(large_svg())
    for size in (16, 24, 32, 48, 64):
        name = 'icon.svg' if size == 32 else f'icon-{size}.svg'
        with open(os.path.join(out, name), 'w') as f:
            f.write(svg(draw(size)))
        if os.environ.get('ICON_ASCII'):
            print(size)
            print('\n'.join(''.join(r) for r in draw(size)))


if __name__ == '__main__':
    main()
