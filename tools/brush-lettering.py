#!/usr/bin/python3
# SPDX-License-Identifier: MIT

"""Writes the bad-luck picture's artwork: きょ～ over 凶, brushed in yellow on red.

    tools/brush-lettering.py > assets/src/Image8.svg

No font's brush hand keeps 凶's inner cross and き's top legible at this
size, so each stroke is drawn here as a brush would make it: a centre line
(straight runs and cubic curves) and the brush's width along it, with a
pressed, angled entry where the brush is set down, and either a rounded stop
or a tapering sweep where it lifts.  The field and the ink are the picture's
two designed colours; only the edges are anti-aliased between them.

Plain Python, no dependencies.
"""
import math

RED = 'rgb(254,0,0)'
YELLOW = 'rgb(255,255,0)'


def bezier(p0, p1, p2, p3, n):
    pts = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        pts.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return pts


def centre_line(segments):
    """segments: a start point, then ('L', end) or ('C', c1, c2, end) steps."""
    pts = [segments[0]]
    for seg in segments[1:]:
        a = pts[-1]
        if seg[0] == 'L':
            b = seg[1]
            n = max(2, int(math.dist(a, b) / 0.5))
            pts += [(a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n) for i in range(1, n + 1)]
        else:
            length = math.dist(a, seg[1]) + math.dist(seg[1], seg[2]) + math.dist(seg[2], seg[3])
            pts += bezier(a, seg[1], seg[2], seg[3], max(4, int(length / 0.5)))[1:]
    return pts


def width_at(profile, t):
    """profile: (t, width) keys from 0 to 1, eased between keys."""
    for (t0, w0), (t1, w1) in zip(profile, profile[1:]):
        if t0 <= t <= t1:
            s = (t - t0) / (t1 - t0) if t1 > t0 else 0
            s = s * s * (3 - 2 * s)
            return w0 + (w1 - w0) * s
    return profile[-1][1]


NIB_ANGLE = 28      # the brush's flat side leans this far from level, so
NIB_RATIO = 0.62    # horizontals come out thinner than uprights


def nib(cx, cy, size):
    """The brush's mark at one point: an ellipse size across its long axis."""
    rx, ry = size / 2, size / 2 * NIB_RATIO
    a = math.radians(NIB_ANGLE)
    dx, dy = rx * math.cos(a), rx * math.sin(a)
    return (f'M{cx - dx:.2f},{cy - dy:.2f} A{rx:.2f},{ry:.2f} {NIB_ANGLE} 1 0 {cx + dx:.2f},{cy + dy:.2f} '
            f'A{rx:.2f},{ry:.2f} {NIB_ANGLE} 1 0 {cx - dx:.2f},{cy - dy:.2f} Z')


def stroke(segments, profile, entry=None):
    """One brush stroke as SVG path data: the brush's mark repeated along the
    centre line, its size following the profile ((t, size) keys), so that a
    stroke swells where the brush presses and tapers where it lifts.  entry
    (dx, dy, size) presses the brush down once more where the stroke begins."""
    pts = centre_line(segments)
    cum = [0.0]
    for a, b in zip(pts, pts[1:]):
        cum.append(cum[-1] + math.dist(a, b))
    total = cum[-1]
    marks = []
    last = -1.0
    for p, c in zip(pts, cum):
        if c - last >= 0.3 or c == total:
            marks.append(nib(p[0], p[1], width_at(profile, c / total)))
            last = c
    if entry:
        dx, dy, size = entry
        marks.insert(0, nib(pts[0][0] + dx, pts[0][1] + dy, size))
    return ' '.join(marks)


# 凶, about 100 to 183 across and 87 to 157 down.  The enclosure opens at the
# top and the cross stays wholly inside it, its two strokes crossing near
# their middles so that it reads as メ.  Sizes are the brush's mark across.
KYOU = [
    # ノ of the cross: pressed in at the upper right, sweeping down to the left
    stroke([(156, 104), ('C', (150, 117), (139, 130), (120, 141))],
           [(0, 12), (0.3, 10.5), (0.75, 6.8), (0.93, 4.4), (1, 3.4)], entry=(1, -1, 13.5)),
    # its long dot: from the upper left down to the right, pressed at the end
    stroke([(126, 108), ('C', (135, 116), (147, 128), (157, 139))],
           [(0, 6.5), (0.15, 6.8), (0.45, 9.0), (0.85, 13.5), (1, 12.5)], entry=(0.5, -0.5, 8.0)),
    # left side of the enclosure, pressed in, down and turning into the base,
    # the brush thinning along each run and pressing at the turn and the stop
    stroke([(107, 99), ('L', (107.5, 146)), ('C', (107.6, 149), (109, 150), (112, 150)),
            ('C', (133, 150.5), (156, 149.5), (176, 149))],
           [(0, 13), (0.12, 10), (0.3, 8.4), (0.44, 10.5), (0.5, 13.5), (0.58, 11), (0.75, 8.2), (0.93, 11.5), (1, 13.5)],
           entry=(-1.4, -2, 15)),
    # right side, standing a little taller, pressed in and down past the base
    stroke([(177, 95), ('L', (177.5, 154))],
           [(0, 13), (0.15, 10), (0.55, 8.6), (0.9, 10.5), (1, 10)], entry=(-1.4, -2, 15.5)),
]

# きょ～ on one small line, about 98 to 181 across and 41 to 68 down, in the
# same hand as 凶: the brush pressed in at an angle where it is set down,
# thinning along the run, pressed again at a stop, and lifted in a short
# taper where a stroke sweeps out.
SMALL = [
    # き: two rising bars, the slanting stroke through them, the base curve
    stroke([(100, 48), ('C', (106, 47.8), (113, 46.8), (119, 45))],
           [(0, 6.2), (0.18, 4.6), (0.6, 3.2), (0.88, 4.6), (1, 5.2)], entry=(0.4, -0.5, 6.9)),
    stroke([(99, 55), ('C', (106, 54.8), (114, 53.8), (121, 52))],
           [(0, 6.4), (0.18, 4.8), (0.6, 3.3), (0.88, 4.8), (1, 5.4)], entry=(0.4, -0.5, 7.1)),
    stroke([(106, 41.8), ('C', (109, 48), (113, 55), (118, 60.5))],
           [(0, 6.6), (0.2, 5.2), (0.7, 4.0), (1, 4.8)], entry=(0.4, -0.4, 7.2)),
    stroke([(107, 61), ('C', (102, 63.5), (102.5, 67.2), (109, 67)), ('C', (113, 66.8), (117, 66.8), (121.5, 67.8))],
           [(0, 5.6), (0.3, 5.0), (0.55, 3.8), (0.85, 3.4), (1, 2.2)], entry=(0.3, -0.3, 6.2)),
    # ょ: a short bar to the right of the stem, the stem, and a loop that
    # closes with a short lift just past the stem
    stroke([(136, 54.5), ('C', (138.5, 54.2), (141, 54.4), (143.5, 55))],
           [(0, 4.8), (0.6, 3.4), (1, 4.0)], entry=(0.2, -0.3, 5.4)),
    stroke([(134, 47.5), ('L', (134.2, 62)), ('C', (134.4, 67.8), (126.5, 68.2), (126.6, 64.2)),
            ('C', (126.8, 61.0), (134.5, 60.8), (139.5, 64.2))],
           [(0, 5.6), (0.35, 4.2), (0.65, 3.3), (0.9, 3.0), (1, 2.2)], entry=(0.3, -0.4, 6.2)),
    # ～: one wave, pressed in and heavier on the rise, lifting at the end
    stroke([(151, 58), ('C', (155, 50), (161, 49.5), (166, 54.5)), ('C', (171, 59.5), (176, 59.5), (180.5, 51))],
           [(0, 4.4), (0.25, 5.8), (0.55, 4.0), (0.85, 4.4), (1, 2.4)], entry=(0.3, -0.3, 5.6)),
]


def main():
    print('<svg xmlns="http://www.w3.org/2000/svg" width="280" height="200" viewBox="0 0 280 200">')
    print('  <!-- Bad luck gets no cat: a flat red field, lettering only.'
          ' Written by tools/brush-lettering.py; edit that, not this. -->')
    print(f'  <rect width="280" height="200" fill="{RED}"/>')
    print(f'  <g class="rank" fill="{YELLOW}" fill-rule="nonzero">')
    for d in SMALL:
        print(f'    <path d="{d}"/>')
    for d in KYOU:
        print(f'    <path d="{d}"/>')
    print('  </g>')
    print('</svg>')


if __name__ == '__main__':
    main()
