#!/usr/bin/python3
"""Writes the icon's drawings, one for each size the window offers.

    tools/icon-pixels.py OUTDIR

writes OUTDIR/icon-16.svg, icon-24.svg, icon.svg (32), icon-48.svg and
icon-64.svg, and icon-large.svg, the drawing of the desktop's menu icons.
Every size is the same tile (dark blue border, light blue line, the deep
purple field) and the same 猫 in the icon's colours, lit from the upper
left: pale yellow where a stroke faces the light, dark olive where it throws
its shadow down and to the right.  The four corner pixels are transparent at
every size.

The glyph is drawn for each size, not scaled:

- 16, 24 and 32 pixels are pixel art, one rect per run of same-coloured
  pixels in the icon's seven colours: the 32-pixel one is the 8-bit icon
  with its one-bit mask, and strokes one or two pixels wide, as at 16 and
  24, would only blur with anti-aliased edges.  At 16 the glyph is a
  hand-set bitmap as large as the tile allows, with one-pixel strokes, and
  the frame is the border alone with the light line on its lit sides; at 24
  and 32 艹 and 田 are laid out on that size's pixel grid and 犭 is set by
  hand.
- 48 and 64 pixels, 32-bit icons with alpha, are smooth drawings: 艹 and 田
  still sit on whole pixels, so their edges stay sharp, while 犭's slanting
  strokes and sweep are curves with anti-aliased edges instead of stairs.
  icon-large.svg is the 64-pixel drawing four times over.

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

# 猫 at 16 pixels, twelve by twelve, as large as the tile leaves room for:
# 犭 in four columns, then 艹 whose uprights cross its bar over 田 with
# two-pixel counters.  Its strokes meet side to side, not corner to corner,
# so that none of them breaks into single pixels.
GLYPH_16 = [
    '#..#..#...#.',
    '.#.#..#...#.',
    '..##.#######',
    '...#..#...#.',
    '...#........',
    '..##.#######',
    '.#.#.#..#..#',
    '#..#.#..#..#',
    '...#.#######',
    '...#.#..#..#',
    '..#..#..#..#',
    '##...#######',
]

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


# The frame at each pixel-art size: the border, the inner line and the
# frame's shadow on the field, in pixels.  At 16 the glyph needs the room, so
# the frame is the border alone, with the light line only along its lit top
# and left sides and no shadow.
FRAME = {16: (1, 1, 0), 24: (1, 1, 1), 32: (1, 1, 1)}


def tile(size):
    """The frame and field: a grid of colour letters, corners transparent."""
    border, line, shadow = FRAME[size]
    inner = border + line
    lit_sides_only = size == 16
    g = [['.'] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            edge = min(x, y, size - 1 - x, size - 1 - y)
            if edge < border:
                g[y][x] = 'D'
            elif edge < inner:
                if not lit_sides_only or x < inner or y < inner:
                    g[y][x] = 'L'
            elif (x < inner + shadow or y < inner + shadow) and x < size - inner and y < size - inner:
                g[y][x] = 's'
    # rounded corners: the corner pixel is transparent and the border turns
    # in one pixel, over the inner line's corner
    for cx, cy in ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)):
        g[cy][cx] = ' '
        ix = border if cx == 0 else size - 1 - border
        iy = border if cy == 0 else size - 1 - border
        g[iy][ix] = 'D'
    return g


def rect(x, y, w, h):
    return {(i, j) for i in range(x, x + w) for j in range(y, y + h)}


def blocks(L):
    """艹 and 田 as rects (x, y, width, height) on a size's pixel grid."""
    t = L['t']
    out = []
    # 田: three uprights and three bars, evenly spaced in its box
    x0, y0, x1, y1 = L['field']
    for i in range(3):
        out.append((x0 + (x1 - x0 + 1 - t) * i // 2, y0, t, y1 - y0 + 1))
        out.append((x0, y0 + (y1 - y0 + 1 - t) * i // 2, x1 - x0 + 1, t))
    # 艹: its bar over the whole width and two uprights crossing it
    # 艹 may be finer than 田, so that its uprights stand well clear of the
    # bar above and below it and it does not read as a bar with nubs
    gt = L.get('grass_t', t)
    bx0, bx1, by = L['bar']
    out.append((bx0, by, bx1 - bx0 + 1, gt))
    for gx in L['grass_x']:
        out.append((gx, L['grass_y'][0], gt, L['grass_y'][1] - L['grass_y'][0] + 1))
    return out


def glyph(size):
    """The set of glyph pixels of a pixel-art size, in tile coordinates."""
    if size == 16:
        return {(3 + x, 3 + y) for y, row in enumerate(GLYPH_16) for x, c in enumerate(row) if c == '#'}
    ink = set()
    for x, y, w, h in blocks(LAYOUTS[size]):
        ink |= rect(x, y, w, h)
    # 犭: the short stroke at the top falling to the right, the long stroke
    # down its right side sweeping to the left at its foot, and the stroke
    # across it down to the left
    (ox, oy), rows = RADICAL_BITMAPS[size]
    return ink | {(ox + x, oy + y) for y, row in enumerate(rows) for x, c in enumerate(row) if c == '#'}


# Each pixel-art size's layout on its own pixel grid (inclusive boxes):
# stroke width t, the box of 田, 艹's bar (from, to, top row) and uprights
# (columns, rows).
LAYOUTS = {
    24: dict(t=2, field=(11, 11, 20, 20), bar=(11, 20, 6), grass_x=(13, 17), grass_y=(4, 8)),
    32: dict(t=3, grass_t=2, field=(12, 12, 28, 28), bar=(12, 28, 6), grass_x=(16, 23), grass_y=(3, 10)),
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
    if size == 16:
        # One-pixel strokes a pixel apart: a shadow would fill the gaps and a
        # lit pixel would speckle them, so the glyph is plain yellow and the
        # frame's lit sides alone show where the light comes from.
        for (x, y) in ink:
            g[y][x] = 'Y'
        return
    counters = enclosed(ink, size) if size <= 24 else set()
    for (x, y) in ink:
        for sx, sy in ((1, 1), (1, 0), (0, 1)):
            q = (x + sx, y + sy)
            if q in ink or q in counters:
                continue   # small counters stay open, in the field's colour
            g[q[1]][q[0]] = 'o'
    for (x, y) in ink:
        g[y][x] = 'Y'
    for (x, y) in ink:
        if ((x - 1, y) not in ink and (x + 1, y) in ink) or ((x, y - 1) not in ink and (x, y + 1) in ink):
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


# The smooth sizes, each on its own pixel grid (inclusive boxes for 艹 and
# 田 as in LAYOUTS).  The frame: border, line and the frame's shadow, in
# pixels, and the corner radii of the border, the line and the field, the
# border's large enough that the corner pixel stays wholly clear.  犭 as
# centre lines: the long stroke's upright (left edge, top, where its sweep
# begins) and its sweep (two control points and its end); the short stroke
# at the top falling to the right into the upright, and the stroke across the
# upright down to the left (start, control point, end); w1 and w3 their
# widths, slanting strokes being drawn a little wider than the upright so
# that they look as heavy.  depth: how far the glyph's shadow falls.
SMOOTH = {
    48: dict(t=4, frame=(2, 1, 1), radii=(3.5, 2, 0.5),
             field=(18, 18, 41, 41), bar=(18, 41, 9), grass_x=(22, 34), grass_y=(5, 14),
             upright=(11, 5, 28), sweep=((13, 34.5), (12, 38.5), (7.5, 40.5)),
             s1=((7.2, 6), (10, 8.5), (12.5, 12.5)), s3=((15, 18), (11.5, 23), (7.2, 27.5)),
             w1=5.5, w3=5.5, depth=2),
    64: dict(t=6, frame=(2, 2, 2), radii=(4, 2.5, 1),
             field=(25, 25, 56, 56), bar=(25, 56, 12), grass_x=(29, 46), grass_y=(6, 20),
             upright=(15, 7, 38), sweep=((18, 47), (16.5, 51.5), (11, 54.5)),
             s1=((10, 9), (13.5, 12), (17, 16.5)), s3=((20, 25), (15.5, 31), (10.5, 37)),
             w1=7, w3=7, depth=2),
}


def smooth_svg(size, scale=1):
    """A smooth size as a drawing, scale times its size in pixels."""
    L = SMOOTH[size]
    t = L['t']
    shapes = [f'<rect x="{x}" y="{y}" width="{w}" height="{h}"/>' for x, y, w, h in blocks(L)]
    left, top, bend = L['upright']
    cx = left + t / 2
    (c1x, c1y), (c2x, c2y), (ex, ey) = L['sweep']
    strokes = [(f'M{cx:g},{top} L{cx:g},{bend} C{c1x:g},{c1y:g} {c2x:g},{c2y:g} {ex:g},{ey:g}', t)]
    for name in ('s1', 's3'):
        (ax, ay), (qx, qy), (bx, by) = L[name]
        strokes.append((f'M{ax:g},{ay:g} Q{qx:g},{qy:g} {bx:g},{by:g}', L['w' + name[1]]))
    shapes += [f'<path d="{d}" fill="none" stroke="currentColor" stroke-width="{w:g}"/>' for d, w in strokes]
    glyph = '\n      '.join(shapes)
    border, line, shadow = L['frame']
    r_border, r_line, r_field = L['radii']
    inner = border + line
    side = size - 2 * inner
    # The glyph's shadow: the glyph moved down and to the right by every
    # whole step up to its depth, so that the edges of 艹 and 田 stay sharp.
    what = (f"the icon's tile and 猫 at {size} pixels as a smooth drawing" if scale == 1 else
            f"the {size}-pixel icon {scale} times over, for the menu icons")
    steps = [(dx, dy) for dy in range(L['depth'] + 1) for dx in range(L['depth'] + 1) if dx or dy]
    cast = '\n    '.join(f'<use xlink:href="#glyph" transform="translate({dx},{dy})"/>' for dx, dy in steps)
    return f"""<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{size * scale}" height="{size * scale}" viewBox="0 0 {size} {size}">
  <!-- written by tools/icon-pixels.py: {what} -->
  <defs>
    <g id="glyph" fill="currentColor">
      {glyph}
    </g>
    <mask id="glyphMask"><use xlink:href="#glyph" color="#fff"/></mask>
  </defs>
  <rect width="{size}" height="{size}" rx="{r_border:g}" fill="{COLOURS['D']}"/>
  <rect x="{border}" y="{border}" width="{size - 2 * border}" height="{size - 2 * border}" rx="{r_line:g}" fill="{COLOURS['L']}"/>
  <rect x="{inner}" y="{inner}" width="{side}" height="{side}" rx="{r_field:g}" fill="{COLOURS['s']}"/>
  <rect x="{inner + shadow}" y="{inner + shadow}" width="{side - shadow}" height="{side - shadow}" fill="{COLOURS['.']}"/>
  <g color="{COLOURS['o']}">
    {cast}
  </g>
  <use xlink:href="#glyph" color="{COLOURS['h']}"/>
  <g mask="url(#glyphMask)">
    <use xlink:href="#glyph" transform="translate(1,1)" color="{COLOURS['Y']}"/>
  </g>
</svg>
"""


def draw(size):
    g = tile(size)
    shade(g, glyph(size), size)
    return g


def drawing(size):
    return smooth_svg(size) if size in SMOOTH else svg(draw(size))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else 'assets/src'
    with open(os.path.join(out, 'icon-large.svg'), 'w') as f:
        f.write(smooth_svg(64, 4))
    for size in (16, 24, 32, 48, 64):
        name = 'icon.svg' if size == 32 else f'icon-{size}.svg'
        with open(os.path.join(out, name), 'w') as f:
            f.write(drawing(size))
        if os.environ.get('ICON_ASCII') and size not in SMOOTH:
            print(size)
            print('\n'.join(''.join(r) for r in draw(size)))


if __name__ == '__main__':
    main()
