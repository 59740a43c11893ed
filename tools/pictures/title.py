#!/usr/bin/python3
"""The title picture: four cats resting on sunlit bare earth in front of a
leafy shrub, low green plants in the foreground, under the program's name
and year and a small credit line.  The sun is high at the upper left.

    tools/pictures/title.py [--preview] [OUT.svg]

Writes assets/src/title.svg (the render under the lettering).
"""
import sys
import os

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from catrender import (Cat, Cone, Ellipsoid, Scene, add_head, draw_lines, face, fbm, gauss, whiskers,  # noqa: E402
                       mix, noise2, norm, rgb, smoothstep, spine_coords, tonemap, write_svg)

PREVIEW = '--preview' in sys.argv
args = [a for a in sys.argv[1:] if not a.startswith('--')]
OUT = args[0] if args else os.path.join(os.path.dirname(__file__), '../../assets/src/title.svg')
W, H = (280, 200) if PREVIEW else (560, 400)
PX = W / 560

UP = np.array([0.0, 1.0, 0.0])


def resting_cat(name, origin, facing, head_to, size=1.0, pose='loaf', head_drop=0.0, tail_side=1):
    """A cat resting on the ground.  loaf: legs folded under the body, only
    the forepaws' tips showing; sphinx: forelegs from shoulder and elbow
    forward along the ground.  The head sits on the neck above the chest and
    looks along head_to; head_drop lowers it towards the paws (asleep)."""
    c = Cat(name)
    s = size
    O = np.array(origin, float)
    f = norm([np.cos(facing), 0.0, np.sin(facing)])
    r = np.cross(UP, f)  # the cat's left
    c.O, c.f, c.r, c.s = O, f, r, s

    def at(fw, side, up):
        return O + f * fw * s + r * side * s + UP * up * s
    c.add(Ellipsoid(at(-1.0, 0, 7.4), [7.6 * s, 7.2 * s, 11.0 * s], forward=f, part='torso'), 4)
    c.add(Ellipsoid(at(6.0, 0, 7.4), [6.4 * s, 7.0 * s, 6.0 * s], forward=f, part='chest'), 4)
    for side in (-1, 1):
        # the folded thigh: haunch round, hock along the ground
        c.add(Ellipsoid(at(-6.5, side * 3.8, 6.4), [4.4 * s, 6.0 * s, 6.8 * s], forward=f + UP * 0.3, part='thigh'), 3)
        c.add(Cone(at(-10.5, side * 5.6, 2.2), at(-3.0, side * 6.4, 1.5), 2.0 * s, 1.7 * s, part='hindfoot', squash=0.75), 1.5)
    if pose == 'loaf':
        for side in (-1, 1):
            c.add(Cone(at(9.0, side * 2.4, 1.7), at(11.6, side * 2.5, 1.6), 1.8 * s, 1.8 * s, part='forepaw', squash=0.7), 1.5)
    else:
        for side in (-1, 1):
            sh = at(6.5, side * 3.6, 7.0)
            el = at(5.0, side * 4.4, 2.3)
            wr = at(13.5, side * 3.2, 1.7)
            c.add(Cone(sh, el, 3.5 * s, 2.3 * s, part='upperarm'), 2.5)
            c.add(Cone(el, wr, 2.2 * s, 1.7 * s, part='forearm'), 1.0)
            c.add(Cone(wr, wr + f * 2.8 * s, 1.8 * s, 1.9 * s, part='forepaw', squash=0.7), 0.8)
    hc = at(9.5 - head_drop * 0.2, 0, 14.2 - head_drop)
    c.add(Cone(at(5.5, 0, 10.5), hc - f * 1.5 * s - UP * 1.0 * s, 5.0 * s, 3.9 * s, part='neck'), 3)
    add_head(c, hc, norm(head_to), UP, size=s * 0.9, ear_size=0.9)
    # the tail from the rump round one side to the front
    ts = tail_side
    pts = [at(-11.5, 0, 3.5), at(-12.5, ts * 4.5, 1.8), at(-9.0, ts * 8.6, 1.6),
           at(-2.0, ts * 9.4, 1.5), at(5.0, ts * 8.4, 1.5), at(9.0, ts * 6.2, 1.5)]
    c.tail = np.array(pts)
    rad = [2.1, 2.0, 1.9, 1.8, 1.6, 1.3]
    for i in range(len(pts) - 1):
        c.add(Cone(pts[i], pts[i + 1], rad[i] * s, rad[i + 1] * s, part='tail'), 1.0 if i == 0 else 0.6)
    c.fur = 2.4 * PX * s
    c.fuzz = 0.5
    c.sink = 0.9 * s
    return c


def names_of(c, part):
    return np.array([sh.part for sh, _ in c.shapes])[part]


def local(c, p):
    q = p - c.O
    return q @ c.f / c.s, q @ c.r / c.s, q[:, 1] / c.s


def tabby(c, p, part, n, base, dark, pale, stripe_freq=1.05, amount=0.85):
    """Mackerel tabby: bars down the sides, lines along the spine, rings on
    the tail and legs, the forehead's M; pale chin, chest and paws."""
    nm = names_of(c, part)
    fw, sd, up = local(c, p)
    warp = (fbm(p * 0.3 / c.s, 3) - 0.5) * 3.0
    g = fbm(p * 1.4 / c.s, 3)
    col = mix(base * 0.9, base * 1.1, g)
    body = np.isin(nm, ['torso', 'chest', 'thigh', 'neck'])
    bars = np.sin(fw * stripe_freq + warp + np.abs(sd) * 0.15)
    spine = body & (np.abs(sd) < 2.2) & (up > 12.5)
    m = body * smoothstep(0.25, 0.6, bars) + spine * 1.0
    ts, _, _ = spine_coords(p, c.tail)
    tailm = nm == 'tail'
    m = np.where(tailm, smoothstep(0.1, 0.5, np.sin(ts / c.s * 1.3 + warp * 0.3)), m)
    legs = np.isin(nm, ['upperarm', 'forearm', 'hindfoot'])
    m = np.where(legs, smoothstep(0.3, 0.6, np.sin(fw * 1.6 + up * 1.2 + warp)), m)
    hc, hr, hu, hf = c.head
    q = p - hc
    x, y, z = q @ hr / c.s, q @ hu / c.s, q @ hf / c.s
    head = np.isin(nm, ['skull', 'cheeks'])
    fx = x + 0.2 * np.sin(y * 1.5)
    mline = head & (y > 1.3) & (np.abs(fx) < 2.4) & (np.abs(np.sin(fx * 2.4 + 0.2 * warp)) > 0.72)
    cheek = head & (np.abs(y + 0.2 + 0.25 * np.abs(x)) < 0.3) & (np.abs(x) > 2.7)
    m = np.where(mline | cheek, 1.0, np.where(head, 0.0, m))
    col = mix(col, dark, np.clip(m, 0, 1) * amount)
    # pale underside: chest front, chin, muzzle, paws
    pal = np.isin(nm, ['muzzle', 'chin', 'forepaw']).astype(float)
    pal = np.maximum(pal, ((nm == 'chest') & (fw > 9.5) & (up < 9)).astype(float))
    pal = np.maximum(pal, ((nm == 'cheeks') & (y < -1.5)).astype(float))
    col = mix(col, pale, pal * 0.8)
    return col, nm


# ------------------------------------------------------------ the cats
ORANGE, ORANGE_D, CREAM = rgb('#dc9250'), rgb('#9a4e1c'), rgb('#f3e2c4')
GREY, GREY_D, GREY_P = rgb('#9a9a94'), rgb('#3a3a38'), rgb('#e6e4de')
WHITE, BLACK = rgb('#f2efe8'), rgb('#222020')
AMBER, GREEN = rgb('#d8a830'), rgb('#a6b43a')

# orange tabby, the nearest, loafing at the left, looking at the camera
orange = resting_cat('orange', [-32.0, 0, 6.0], np.radians(60), [0.3, 0.0, 1.0], size=1.12, tail_side=1)


def orange_coat(p, part, c, n):
    col, nm = tabby(c, p, part, n, ORANGE, ORANGE_D, CREAM)
    face(col, p, nm, n, c, eye_dx=2.1, open_=0.55, iris=AMBER, pale=CREAM, nose=rgb('#d98a7a'))
    return col


orange.coat = orange_coat

# calico, in front in the middle, a loaf asleep with its chin down
calico = resting_cat('calico', [-9.0, 0, 12.0], np.radians(125), [-0.1, -0.15, 1.0], size=0.98,
                     head_drop=1.5, tail_side=1)


def calico_coat(p, part, c, n):
    nm = names_of(c, part)
    g = fbm(p * 1.4, 3)
    col = mix(WHITE * 0.92, WHITE * 1.02, g)
    fw, sd, up = local(c, p)
    nz = fbm(p * 0.07 + 12.5, 3)
    nz2 = fbm(p * 0.08 + 9.1, 3)
    upper = (up > 6.5) | np.isin(nm, ['tail', 'skull', 'ear'])
    orange_p = upper & (nz > 0.52)
    black_p = upper & (nz < 0.46)
    hc, hr, hu, hf = c.head
    q = p - hc
    x, y = q @ hr, q @ hu
    # the head: orange over one eye and ear, black over the other, white blaze
    head = np.isin(nm, ['skull', 'cheeks', 'ear'])
    orange_p = np.where(head, (x > 0.8) & (y > -1.0), orange_p)
    black_p = np.where(head, (x < -0.8) & (y > -0.5), black_p)
    col[orange_p] = mix(ORANGE * 0.95, ORANGE_D, 0.25 * g[orange_p])
    col[black_p] = BLACK * (0.9 + 0.3 * g[black_p])[:, None]
    face(col, p, nm, n, c, eye_dx=2.1, open_=0.0, pale=WHITE)
    return col


calico.coat = calico_coat

# black and white, behind in the middle, loafing, head turned to the right
tux = resting_cat('tuxedo', [15.5, 0, -17.0], np.radians(-20), [0.15, 0.0, 1.0], size=0.92, tail_side=-1)


def tux_coat(p, part, c, n):
    nm = names_of(c, part)
    g = fbm(p * 1.4, 3)
    col = BLACK * (0.9 + 0.25 * g)[:, None]
    fw, sd, up = local(c, p)
    hc, hr, hu, hf = c.head
    q = p - hc
    x, y = q @ hr, q @ hu
    white = np.isin(nm, ['muzzle', 'chin', 'forepaw']) | ((nm == 'chest') & (fw > 8.5) & (up < 10.5))
    white |= np.isin(nm, ['cheeks']) & (y < -1.2) & (np.abs(x) < 3.0)
    white |= np.isin(nm, ['skull', 'cheeks']) & (np.abs(x) < 0.5 + 0.45 * np.clip(-y, 0, 9)) & (y < 1.0)
    col[white] = WHITE * (0.92 + 0.1 * g[white])[:, None]
    face(col, p, nm, n, c, eye_dx=2.1, open_=0.6, iris=GREEN, pale=WHITE, pink=rgb('#c98e8a'))
    return col


tux.coat = tux_coat

# grey tabby at the right, a sphinx, forelegs forward, looking to the left
grey = resting_cat('grey', [38.0, 0, 1.0], np.radians(140), [-0.3, 0.0, 1.0], size=1.02, pose='sphinx', tail_side=-1)


def grey_coat(p, part, c, n):
    col, nm = tabby(c, p, part, n, GREY, GREY_D, GREY_P, amount=0.8)
    face(col, p, nm, n, c, eye_dx=2.1, open_=0.6, iris=GREEN, pale=GREY_P, nose=rgb('#c98e8a'))
    return col


grey.coat = grey_coat

# ------------------------------------------------------------ scene
sc = Scene(W, H)
sc.cats = [orange, calico, tux, grey]
sc.sun_dir = norm([-0.8, 0.42, 0.25])
sc.sun = np.array([1.0, 0.92, 0.78]) * 2.5
sc.sky = np.array([0.55, 0.65, 0.8]) * 0.5
sc.camera([2.0, 30.0, 122.0], [2.0, 23.0, 0.0], 42)
sc.focus = 118.0
sc.ground_ao = 0.6
sc.aperture = 0.045 * W / 280
sc.max_blur = 5.0 * W / 280
sc.shadow_soft = 6.0


EARTH = rgb('#caa071')
SHRUB_Z = -48.0


def earth(p):
    x, z = p[:, 0], p[:, 2]
    g = fbm(np.stack([x * 0.08, z * 0.08, np.zeros_like(x)], 1), 4)
    fine = fbm(np.stack([x * 0.9, z * 0.9, np.ones_like(x)], 1), 2)
    col = EARTH * (0.8 + 0.35 * g + 0.15 * fine)[:, None]
    # pebbles: small darker and lighter specks
    specks = fbm(np.stack([x * 2.2, z * 2.2, np.full_like(x, 5.0)], 1), 1)
    col[specks > 0.78] *= 0.7
    col[specks < 0.2] *= 1.12
    # the shrub's shade across the back of the earth
    shade = smoothstep(-30, -44, z)
    col *= (1 - 0.45 * shade)[:, None]
    return col


def shrub(dirs, o):
    with np.errstate(divide='ignore', invalid='ignore'):
        t = (SHRUB_Z - o[2]) / dirs[:, 2]
    t = np.where(t > 0, t, 1e4)
    p = o + dirs * t[:, None]
    x, y = p[:, 0], p[:, 1]
    # leaves: a jittered grid of ellipses at random angles, the front one wins
    col = np.zeros((len(p), 3))
    best = np.full(len(p), -1e9)
    rng = np.random.RandomState(5)
    cell = 4.2
    gx = np.floor(x / cell).astype(int)
    gy = np.floor(y / cell).astype(int)
    table = rng.rand(4096, 6)
    for dx in (-1, 0, 1):
        for dy in (-1, 0, 1):
            cx, cy = gx + dx, gy + dy
            h = table[(cx * 73856093 ^ cy * 19349663) % 4096]
            lx = (cx + h[:, 0]) * cell
            ly = (cy + h[:, 1]) * cell
            ang = h[:, 2] * np.pi
            ca, sa = np.cos(ang), np.sin(ang)
            u = (x - lx) * ca + (y - ly) * sa
            v = -(x - lx) * sa + (y - ly) * ca
            L = cell * (0.75 + 0.5 * h[:, 3])
            e = (u / L) ** 2 + (v / (L * 0.45)) ** 2
            inside = e < 1
            depth = h[:, 4]
            win = inside & (depth > best)
            best = np.where(win, depth, best)
            shade = 0.55 + 0.6 * np.clip(0.5 - u / L * 0.5 + v / L * 0.3, 0, 1)
            leaf = mix(rgb('#3d6e24'), rgb('#8dbf4e'), h[:, 5])
            leaf = leaf * (shade * (0.4 + 0.9 * depth))[:, None]
            col[win] = leaf[win]
    gap = best < -1e8
    col[gap] = rgb('#1d3514') * 0.6
    # sky through the top of the shrub
    top = 58 + 10 * (fbm(np.stack([x * 0.05, np.zeros_like(x), np.zeros_like(x) + 2], 1), 3) - 0.5)
    sky = y > top
    col[sky] = mix(rgb('#cfe3f0'), rgb('#9cc3e0'), np.clip((y[sky] - top[sky]) / 30, 0, 1)) * 1.6
    # the shrub is lit from the upper left, its base in its own shade
    light = 0.5 + 0.6 * smoothstep(0, 50, y) * (0.8 + 0.2 * smoothstep(40, -60, x))
    col[~sky] *= light[~sky, None] * 1.2
    col[y < 0] = EARTH * 0.4
    return col, t


sc.ground_col = earth
sc.backdrop = shrub


def foreground(img):
    """Low plants at the very front, out of focus: leaf splats on their own layer."""
    hh, ww, _ = img.shape
    layer = np.zeros((hh, ww, 3))
    alpha = np.zeros((hh, ww))
    rng = np.random.RandomState(9)
    yy, xx = np.mgrid[0:hh, 0:ww]
    sx = ww / 280.0
    clumps = [(-5, 205, 38, 30), (40, 212, 30, 22), (120, 214, 26, 16), (185, 198, 34, 26), (232, 188, 52, 30), (275, 182, 24, 30)]
    leaves = []
    for cx, cy, rx, ry in clumps:
        for _ in range(int(rx * ry / 18)):
            a = rng.rand() * 2 * np.pi
            rr = np.sqrt(rng.rand())
            lx = cx + np.cos(a) * rx * rr
            ly = cy + np.sin(a) * ry * rr * 0.8
            leaves.append((ly, lx, rng.rand(), rng.rand(), rng.rand()))
    leaves.sort()
    for ly, lx, r1, r2, r3 in leaves:
        L = (6 + 6 * r1) * sx
        ang = -np.pi / 2 + (lx - 140) / 200 + (r2 - 0.5) * 1.8
        ca, sa = np.cos(ang), np.sin(ang)
        X, Y = lx * sx, ly * sx
        x0, x1 = int(max(X - L - 2, 0)), int(min(X + L + 2, ww))
        y0, y1 = int(max(Y - L - 2, 0)), int(min(Y + L + 2, hh))
        if x1 <= x0 or y1 <= y0:
            continue
        px = xx[y0:y1, x0:x1] - X
        py = yy[y0:y1, x0:x1] - Y
        u = px * ca + py * sa
        v = -px * sa + py * ca
        t = u / L
        width = 0.42 * L * np.sqrt(np.clip(1 - t * t, 0, 1))
        inside = (np.abs(v) < width) & (np.abs(t) < 1)
        # lit from the upper left: one half of the leaf brighter, the midrib a line
        lit = 0.55 + 0.45 * (v * np.sign(ca + 1e-6) < 0) + 0.25 * r3
        rib = np.abs(v) < 0.5 * sx
        base = mix(rgb('#2f5e1c'), rgb('#6fa83a'), r3) * (0.7 + 0.3 * (1 - (ly - 170) / 60))
        c = base * lit[..., None]
        c[rib] *= 1.25
        m = inside
        layer[y0:y1, x0:x1][m] = c[m]
        alpha[y0:y1, x0:x1][m] = 1.0
    # out of focus, the same at either size
    blur = 1.3 * sx
    la = gauss(alpha, blur)
    lc = gauss(layer, blur)
    lc = lc / np.maximum(la, 1e-4)[..., None]
    return img * (1 - la[..., None]) + lc * la[..., None]


img = sc.render(fur=True, seed=4)
wh = []
for k, c in enumerate(sc.cats):
    wh += whiskers(c, count=3, length=6.0, seed=k)
img = draw_lines(sc, img, wh, 0.5 * W / 560, np.array([1.15, 1.12, 1.05]), alpha=0.7)
img = foreground(img)
out = tonemap(img, exposure=1.0, grain=0.01)

LETTERING = '''<defs>
  <filter id="tshadow" x="-10%" y="-10%" width="120%" height="130%"><feGaussianBlur stdDeviation="0.7"/></filter>
</defs>
<g id="name" font-family="Noto Sans CJK JP" font-weight="900">
  <text transform="translate(6,52.5) scale(1.26,1)" font-size="50" letter-spacing="-2.5" fill="#0b2a6a" stroke="#0b2a6a" stroke-width="5" stroke-linejoin="round" opacity="0.7" filter="url(#tshadow)">ポロメア</text>
  <g id="name-fill"><text transform="translate(4,50) scale(1.26,1)" font-size="50" letter-spacing="-2.5" fill="#b8f4ff" stroke="#1d4fc0" stroke-width="5" stroke-linejoin="round" paint-order="stroke">ポロメア</text></g>
</g>
<g id="year" font-family="Noto Sans CJK JP" font-weight="900">
  <text x="105" y="102.5" font-size="56" fill="#0b2a6a" stroke="#0b2a6a" stroke-width="5" stroke-linejoin="round" opacity="0.7" letter-spacing="-16" filter="url(#tshadow)">２００２</text>
  <g id="year-fill"><text x="103" y="100" font-size="56" fill="#b8f4ff" stroke="#1d4fc0" stroke-width="5" stroke-linejoin="round" paint-order="stroke" letter-spacing="-16">２００２</text></g>
</g>
<g id="credit" font-family="Noto Sans CJK JP" font-weight="700" font-size="17.5">
  <text x="153.2" y="186.7" fill="#140c02" stroke="#140c02" stroke-width="3.4" stroke-linejoin="round" opacity="0.85" filter="url(#tshadow)">©ポロメア工房</text>
  <g id="credit-fill"><text x="152" y="185.5" fill="#ffe94a" stroke="#2a1a08" stroke-width="1.2" stroke-linejoin="round" paint-order="stroke">©ポロメア工房</text></g>
</g>
'''

write_svg(OUT, out, LETTERING,
          'Title picture: rendered by tools/pictures/title.py (four cats resting on sunlit earth before a '
          'shrub, plants in front); regenerate the picture with that script, not by hand.')
print('wrote', OUT)
