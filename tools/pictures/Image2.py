#!/usr/bin/python3
# SPDX-License-Identifier: MIT

"""Picture 2: two cats asleep together on a pale blue sheet, seen from above:
a white cat with brown tabby patches curled round a long-haired white cat.
Soft window light from the upper left.

    tools/pictures/Image2.py [--preview] [OUT.svg]

Writes assets/src/Image2.svg (the render under the lettering ラブ大吉).
"""
import sys
import os

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from catrender import (Cat, Cone, Ellipsoid, Scene, add_head, draw_lines, face, fbm, mix, norm, rgb, whiskers,  # noqa: E402
                       smoothstep, spine_coords, tonemap, write_svg)

PREVIEW = '--preview' in sys.argv
args = [a for a in sys.argv[1:] if not a.startswith('--')]
OUT = args[0] if args else os.path.join(os.path.dirname(__file__), '../../assets/src/Image2.svg')
W, H = (280, 200) if PREVIEW else (560, 400)
PX = W / 560   # hair lengths are in pixels of the render

WHITE = rgb('#f1efe9')
CREAM = rgb('#efe6d6')
BROWN = rgb('#8c6a4c')
DARKBROWN = rgb('#2e2119')
PINK = rgb('#e9a7a4')
NOSE = rgb('#d88a88')
BLACK = rgb('#1d1a18')


# ------------------------------------------------------------ the long-haired white cat
# Lying in the crook of the patched cat, head at the front towards the
# camera, chin low over its forepaws; its body behind the head, curling round
# to the haunch at the left; its plumed tail round the front to the paws.
white = Cat('longhair')
white.fur = 3.8 * PX
white.fuzz = 0.7
# spine from the withers behind the head back and round the left to the hips
wsp = np.array([[0.5, 9.8, -0.5], [-4.5, 9.8, -3.5], [-9.5, 9.2, -0.5], [-11.0, 8.5, 4.5], [-9.0, 7.5, 8.0]])
white.spine = wsp
white.add(Ellipsoid([0.5, 7.0, 0.5], [6.0, 6.6, 6.2], forward=[0, 0, 1], part='chest'), 4)
white.add(Ellipsoid([-5.0, 7.4, -2.5], [6.8, 7.2, 7.0], forward=[1, 0, 0.3], part='belly'), 6)
white.add(Ellipsoid([-9.5, 7.2, 2.5], [6.0, 6.8, 6.8], forward=[0.2, 0, 1], part='loin'), 5)
# the shoulder blades either side of the withers
for sx in (-2.8, 2.8):
    white.add(Ellipsoid([0.5 + sx * 1.2, 10.2, -2.0], [2.6, 2.2, 3.4], forward=[0, 0.3, 1], part='chest'), 3.0)
# the upper thigh at the left front, knee towards the paws; the hind leg
# folds under it, out of sight
white.add(Ellipsoid([-8.5, 7.6, 7.0], [4.8, 5.8, 6.0], forward=[0.6, -0.2, 0.8], part='thigh'), 3.5)
# forelegs: shoulder, elbow, forearm forward to the paws under the chin
WPAWS = []
for sx in (-1, 1):
    sh = np.array([0.8 + sx * 2.8, 6.0, 2.5])
    el = np.array([0.8 + sx * 3.9, 2.7, 5.0])      # the elbow stands out from the chest
    wr = np.array([0.8 + sx * 2.9, 1.6, 11.0])
    tip = np.array([0.8 + sx * 2.6, 1.6, 13.2])
    white.add(Cone(sh, el, 2.8, 2.0, part='upperarm'), 1.6)
    white.add(Cone(el, wr, 1.8, 1.2, part='forearm'), 0.6)
    # the paw broader than the wrist it hangs from
    white.add(Cone(wr + (tip - wr) * 0.25, tip, 1.7, 1.85, part='forepaw', squash=0.6), 0.5)
    WPAWS.append((wr, tip))
# the plumed tail from the hips round the front of its own body to the paws
wtail = np.array([[-12.0, 5.0, 3.0], [-12.0, 2.6, 9.0], [-7.5, 2.2, 12.6], [-3.2, 2.0, 13.4]])
white.tail = wtail
for i, r in enumerate([2.2, 2.4, 2.3]):
    white.add(Cone(wtail[i], wtail[i + 1], r, [2.4, 2.3, 1.5][i], part='tail'), 0.8)
whead = np.array([0.8, 11.4, 5.6])
white.add(Cone([0.5, 8.8, -0.5], whead + [0.0, -1.2, -2.4], 4.4, 3.6, part='neck'), 2.0)
HEAD0 = len(white.shapes)   # the skull, the first of the head's shapes
add_head(white, whead, norm([0.1, 0.5, 0.86]), [0.0, 0.8, -1.0], size=1.15, ear_tilt=0.3, ear_size=1.05)
# the ruff: long hair under the cheeks
hc, hr, hu, hf = white.head
white.add(Ellipsoid(hc - hu * 2.4 - hf * 1.4, [4.6, 2.8, 2.6], forward=hf, up=hu, part='ruff'), 1.0)


def white_coat(p, part, c, n):
    names = np.array([s.part for s, _ in c.shapes])[part]
    g = fbm(p * 1.3, 3)
    col = mix(WHITE * 0.93, WHITE * 1.02, g)
    col = mix(col, CREAM, 0.25 * smoothstep(0.4, 0.8, fbm(p * 0.3 + 3, 2)))
    # the plume of the tail a shade creamier than the body it lies against
    col[names == 'tail'] = mix(col[names == 'tail'], CREAM * 0.97, 0.6)
    face(col, p, names, n, c, eye_dx=2.1, pale=WHITE, pink=rgb('#e58f98'), scale=1.15, lid_w=0.28)
    # the chest in the shade of the head where the two meet: the crease
    # under the chin that shows the head is its own
    own = ~np.isin(names, ['skull', 'cheeks', 'muzzle', 'chin', 'ear', 'ruff', 'neck'])
    dh = c.shapes[HEAD0][0].sdf(p)
    under = own & (p[:, 1] < c.head[0][1])
    col[under] *= (1 - 0.3 * smoothstep(3.5, 0.3, dh[under]))[:, None]
    # the toes: three shallow grooves across the front of each paw
    for wr, tip in WPAWS:
        ax = norm(tip - wr)
        side = norm(np.cross(ax, [0.0, 1.0, 0.0]))
        q = p - tip
        along = q @ ax
        lat = q @ side
        toes = (names == 'forepaw') & (along > -1.4) & (np.abs(lat) < 1.5)
        groove = toes & (np.abs(np.abs(lat) - 0.55) < 0.16)
        col[groove] = col[groove] * 0.62
    # the ears' backs and rims a shade darker: thin hair over skin
    ear = names == 'ear'
    rim = ear & ~(n @ c.head[3] > 0.2)
    col[rim] = col[rim] * np.array([0.97, 0.95, 0.94])
    return col


white.coat = white_coat


def white_flow(p, part):
    names = np.array([s.part for s, _ in white.shapes])[part]
    out = Cat.flow(white, p, part)
    hc = white.head[0]
    head = np.isin(names, ['skull', 'cheeks', 'muzzle', 'chin', 'ruff'])
    out[head] = norm(p[head] - (hc + white.head[3] * 4.0))
    s, _, near = spine_coords(p, white.spine)
    body = np.isin(names, ['chest', 'belly', 'loin', 'thigh', 'neck'])
    nxt, _, near2 = spine_coords(p + 0.0, white.spine)
    down = norm(p - near)
    out[body] = norm(down[body] * 0.8 + np.array([0.2, 0, -0.3]))
    return out


white.flow = white_flow

# ------------------------------------------------------------ the patched cat
# Larger, curled round the white cat from behind: rump at the left behind
# the white cat's back, spine along the back to the shoulders at the right,
# head at the right, face to the camera, chin across its forepaws; its tail
# comes round the left of the white cat.
tab = Cat('patched')
tab.fur = 3.0 * PX
tab.fuzz = 0.5
tsp = np.array([[-15.0, 8.0, -12.0], [-8.0, 9.5, -17.5], [2.0, 10.0, -17.5], [11.0, 10.0, -12.5], [15.5, 9.0, -5.0]])
tab.spine = tsp
tab.add(Ellipsoid([-12.5, 8.4, -13.0], [7.0, 8.0, 7.8], forward=[0.5, 0, 1], part='thigh'), 4)
tab.add(Ellipsoid([-6.0, 8.5, -15.0], [7.8, 8.2, 8.0], forward=[1, 0, -0.2], part='loin'), 6)
# the waist, narrower than the ribs and the hips
tab.add(Ellipsoid([3.0, 8.4, -14.5], [8.4, 7.6, 7.2], forward=[1, 0, 0.2], part='belly'), 6)
tab.add(Ellipsoid([11.5, 8.6, -9.5], [7.4, 8.2, 8.4], forward=[0.5, 0, 1], part='chest'), 5)
tab.add(Ellipsoid([12.0, 4.6, -3.0], [5.6, 4.4, 5.6], forward=[0, 0, 1], part='chest'), 4)
# hind leg: knee forward by the white cat's back, shin and paw on the sheet
# (its hind legs lie folded against the white cat's back, out of sight)
# both forelegs lie folded under the chest, out of sight
ttail = np.array([[-16.0, 6.0, -12.0], [-19.5, 3.0, -6.0], [-21.0, 2.2, 0.5], [-19.8, 2.0, 6.5], [-17.0, 2.0, 10.5]])
tab.tail = ttail
# the tail leaves the rump slimmer than the hip it comes from
for i, r in enumerate([1.8, 1.8, 1.8, 1.7]):
    tab.add(Cone(ttail[i], ttail[i + 1], r, [1.8, 1.8, 1.7, 1.3][i], part='tail'), 0.6)
thead = np.array([15.0, 8.6, 5.0])
tab.add(Cone([13.5, 9.5, -4.0], thead + [0.2, 0.4, -2.6], 4.4, 3.5, part='neck'), 1.8)
add_head(tab, thead, norm([-0.25, 0.66, 0.7]), [0.8, 0.6, -0.3], size=1.1, ear_tilt=0.2, ear_size=1.0)


def tab_coat(p, part, c, n):
    names = np.array([s.part for s, _ in c.shapes])[part]
    g = fbm(p * 1.6, 3)
    col = mix(WHITE * 0.92, WHITE * 1.02, g)
    warp = (fbm(p * 0.15 + 7, 2) - 0.5) * 5.0
    # two patches on the back, with white between them and on the belly side
    s, dist, near = spine_coords(p, c.spine)
    upn = norm(p - near)
    top = upn[:, 1] + 0.15 * warp / 3
    body = np.isin(names, ['chest', 'belly', 'loin', 'thigh', 'neck', 'shin'])
    # white is the ground: a patch over the rump and one over the middle of
    # the back, white flanks, shoulders, chest and legs between them
    patch1 = body & (s + warp < 8) & (top > 0.2)
    patch2 = body & (s + warp > 12) & (s + warp < 27) & (top > 0.3)
    patch = patch1 | patch2
    tailp = names == 'tail'
    patch |= tailp
    # the head: a brown cap over the ears and round the eyes, a white blaze
    hc, hr, hu, hf = c.head
    q = p - hc
    x, y = q @ hr, q @ hu
    head = np.isin(names, ['skull', 'cheeks', 'ear'])
    # a white face with a blaze up the nose; the cap over the brow and the ears
    blaze = (np.abs(x) < 0.45 + 0.35 * np.clip(-y, 0, 5)) & (y < 0.2)
    cap = head & (y > 1.3 - 0.3 * np.abs(x)) & ~blaze
    patch |= cap
    patch &= ~np.isin(names, ['muzzle', 'chin', 'forepaw', 'hindfoot'])
    # brown tabby inside the patches: mackerel bars across the spine, rings on the tail
    bars = np.sin(s * 1.3 + warp * 0.7)
    ts, _, _ = spine_coords(p, c.tail)
    rings = np.sin(ts * 1.25 + warp * 0.3)
    hb = (np.abs(np.sin(x * 2.6 + 0.3 * warp)) - 0.75) * 4 * (y > 2.0) * (np.abs(x) < 2.2)
    stripe = np.where(tailp, rings, np.where(head, hb, bars))
    stripe = np.where(head & (np.abs(y + 0.3 - 0.2 * np.abs(x)) < 0.3) & (np.abs(x) > 2.8), 1.0, stripe)
    brown = mix(BROWN * (0.85 + 0.3 * g)[:, None], DARKBROWN, smoothstep(0.2, 0.7, stripe))
    tipm = tailp & (ts > 30)
    brown[tipm] = DARKBROWN
    col[patch] = brown[patch]
    face(col, p, names, n, c, eye_dx=2.1, pale=WHITE, scale=1.1, lid_w=0.25)
    ear = names == 'ear'
    outer = ear & ~(n @ hf > 0.35)
    col[outer] = BROWN * 0.7
    return col


tab.coat = tab_coat

# ------------------------------------------------------------ scene
sc = Scene(W, H)
sc.cats = [white, tab]
sc.sun_dir = norm([-0.72, 0.68, -0.1])
sc.sun = np.array([1.0, 0.96, 0.9]) * 1.9
sc.sky = np.array([0.7, 0.78, 0.92]) * 0.5
sc.bounce = np.array([0.75, 0.82, 0.95]) * 0.45
sc.camera([1.0, 63.0, 63.0], [1.0, 2.0, 3.0], 46)
sc.focus = 88.0
sc.aperture = 0.05 * W / 280
sc.max_blur = 5.0 * W / 280
sc.shadow_soft = 5.0
SHEET = rgb('#c3d6ee')


# the folds of the sheet: soft ridges drawn out from where the cats lie,
# fading at both ends; kept off the front, where the lettering lies
FOLDS = [((-20.0, 6.0), (-46.0, 14.0), 2.4, 2.2), ((-22.0, -8.0), (-50.0, -17.0), 2.8, 2.6),
         ((-12.0, -20.0), (-24.0, -46.0), 2.4, 3.0), ((-2.0, -22.0), (-4.0, -46.0), 2.0, 2.4),
         ((8.0, -21.0), (17.0, -46.0), 2.6, 3.0), ((20.0, -16.0), (36.0, -40.0), 2.4, 2.6),
         ((24.0, -12.0), (50.0, -25.0), 2.8, 2.6), ((27.0, 1.0), (50.0, 5.0), 2.2, 2.0),
         ((24.0, 11.0), (48.0, 21.0), 2.4, 1.8)]


def sheet_height(x, z):
    pts = np.stack([x * 0.03 + z * 0.02, z * 0.05 - x * 0.015, np.full_like(x, 0.5)], 1)
    h = (fbm(pts, 3) - 0.5) * 3.0
    for (x0, z0), (x1, z1), w, a in FOLDS:
        vx, vz = x1 - x0, z1 - z0
        L2 = vx * vx + vz * vz
        t = ((x - x0) * vx + (z - z0) * vz) / L2
        tc = np.clip(t, 0, 1)
        d = np.hypot(x - x0 - tc * vx, z - z0 - tc * vz)
        # a fold wanders a little along its length
        d = d + (fbm(np.stack([x * 0.08, z * 0.08, np.full_like(x, x0)], 1), 2) - 0.5) * 1.5
        taper = smoothstep(0.0, 0.3, t) * (1 - smoothstep(0.75, 1.05, t))
        # a crest a little sharper than its flanks, as cloth folds
        h = h + a * np.exp(-np.abs(d / w) ** 1.4) * taper
    # the sheet drawn in towards the cats, where their weight presses it
    press = np.exp(-((x + 1) ** 2 / 700 + (z + 4) ** 2 / 400))
    return h - press * 2.0


def sheet_normal(p):
    x, z = p[:, 0], p[:, 2]
    e = 0.3
    hx = (sheet_height(x + e, z) - sheet_height(x - e, z)) / (2 * e)
    hz = (sheet_height(x, z + e) - sheet_height(x, z - e)) / (2 * e)
    return norm(np.stack([-hx, np.ones_like(x), -hz], 1))


def sheet(p):
    g = fbm(p * np.array([1.5, 1, 1.5]), 2)
    # cotton weave: fine threads across and along
    thread = 0.5 + 0.25 * np.sin(p[:, 0] * 9.0) + 0.25 * np.sin(p[:, 2] * 9.0)
    weave = 0.94 + 0.04 * g + 0.04 * thread
    # the window's light pools on the front of the sheet
    pool = 1.0 + 0.42 * smoothstep(12.0, 24.0, p[:, 2])
    return SHEET * (weave * pool)[:, None]


def backdrop(dirs, o):
    return np.broadcast_to(SHEET * 0.5, dirs.shape), np.full(len(dirs), 1e4)


sc.ground_col = sheet
sc.ground_normal = sheet_normal
sc.backdrop = backdrop

img = sc.render(fur=True, seed=2)
white.s = 1.15
tab.s = 1.1
img = draw_lines(sc, img, whiskers(white, count=3, length=6.0, seed=3) + whiskers(tab, count=3, length=5.5, seed=4),
                 0.5 * W / 560, np.array([1.1, 1.08, 1.02]), alpha=0.7)
out = tonemap(img, exposure=1.0, grain=0.01)

LETTERING = '''<defs>
  <filter id="lshadow" x="-10%" y="-30%" width="120%" height="160%"><feGaussianBlur stdDeviation="2.2"/></filter>
</defs>
<g id="luck" font-family="Noto Sans CJK JP" font-weight="900" font-size="46" letter-spacing="2.5">
  <text x="39.5" y="185" fill="#3a4452" opacity="0.28" filter="url(#lshadow)">ラブ大吉</text>
  <g id="luck-fill" class="rank"><text x="37" y="182" fill="#b8176a">ラブ大吉</text></g>
</g>
'''

write_svg(OUT, out, LETTERING,
          'Picture 2: rendered by tools/pictures/Image2.py (a patched white cat curled round a long-haired '
          'white cat on a pale blue sheet); regenerate the picture with that script, not by hand.')
print('wrote', OUT)
