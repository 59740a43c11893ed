#!/usr/bin/python3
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
# Curled on its right side at the left of the pair, back to the upper left,
# head at the front turned up to the camera, chin on its forepaws; its plumed
# tail round the front.
white = Cat('longhair')
white.fur = 3.8 * PX
white.fuzz = 0.7
# spine from the neck at the back round the left to the hips at the front right
wsp = np.array([[1.0, 8.5, -3.0], [-4.0, 9.0, -2.5], [-9.0, 9.0, 2.0], [-7.0, 8.5, 8.5], [-1.0, 8.0, 11.0], [4.0, 7.0, 9.5]])
white.spine = wsp
white.add(Ellipsoid([-3.0, 7.2, -0.5], [6.4, 6.8, 7.0], forward=[-1, 0, 0.4], part='chest'), 4)
white.add(Ellipsoid([-8.0, 7.4, 4.0], [6.8, 7.0, 7.2], forward=[0.3, 0, 1], part='belly'), 6)
white.add(Ellipsoid([-3.5, 7.2, 9.0], [6.4, 6.8, 6.8], forward=[1, 0, 0.3], part='loin'), 5)
# the upper thigh, knee towards the chin; the hind leg folds under it, out of sight
white.add(Ellipsoid([1.5, 7.6, 8.0], [4.8, 5.8, 6.2], forward=[0.3, -0.2, -1], up=[0.3, 1, 0], part='thigh'), 4)
# forelegs: shoulder, elbow, forearm forward to the paws under the chin
# both reach out in front of it, the paws side by side
WPAWS = []
for sh, el, wr, tip in (([0.5, 6.0, -0.5], [3.5, 2.8, 2.0], [7.8, 2.0, 6.6], [8.6, 1.9, 8.8]),
                        ([-1.5, 5.5, 1.5], [1.0, 2.6, 4.5], [4.9, 1.9, 9.4], [5.3, 1.8, 11.6])):
    white.add(Cone(sh, el, 3.0, 2.1, part='upperarm'), 2.0)
    white.add(Cone(el, wr, 1.9, 1.5, part='forearm'), 0.9)
    white.add(Cone(wr, tip, 1.6, 1.75, part='forepaw', squash=0.65), 0.7)
    WPAWS.append((np.array(wr), np.array(tip)))
# the plumed tail from the hips round the front of its own body
wtail = np.array([[4.0, 5.5, 10.0], [3.5, 2.8, 12.6], [-1.0, 2.3, 13.4], [-5.5, 2.2, 11.6]])
white.tail = wtail
for i, r in enumerate([2.2, 2.4, 2.3]):
    white.add(Cone(wtail[i], wtail[i + 1], r, [2.4, 2.3, 1.6][i], part='tail'), 1.0)
whead = np.array([2.0, 12.2, -3.0])
white.add(Cone([-2.5, 9.5, -2.0], whead + [-1.8, -1.2, 0.3], 5.0, 3.6, part='neck'), 2.2)
add_head(white, whead, norm([0.25, 0.6, 0.75]), [0.0, 1.0, -0.55], size=1.2, ear_tilt=0.3, ear_size=1.0)
# the ruff: long hair round the cheeks
hc, hr, hu, hf = white.head
white.add(Ellipsoid(hc - hu * 2.2 - hf * 1.2, [5.0, 3.2, 3.0], forward=hf, up=hu, part='ruff'), 1.2)


def white_coat(p, part, c, n):
    names = np.array([s.part for s, _ in c.shapes])[part]
    g = fbm(p * 1.3, 3)
    col = mix(WHITE * 0.93, WHITE * 1.02, g)
    col = mix(col, CREAM, 0.25 * smoothstep(0.4, 0.8, fbm(p * 0.3 + 3, 2)))
    face(col, p, names, n, c, eye_dx=2.1, pale=WHITE, pink=rgb('#e58f98'), scale=1.2, lid_w=0.28)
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
    col[rim] = col[rim] * np.array([0.86, 0.82, 0.8])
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
tab.add(Ellipsoid([-12.5, 8.2, -13.0], [6.4, 7.6, 7.4], forward=[0.5, 0, 1], part='thigh'), 4)
tab.add(Ellipsoid([-6.0, 8.5, -15.0], [7.8, 8.2, 8.0], forward=[1, 0, -0.2], part='loin'), 6)
tab.add(Ellipsoid([3.0, 8.8, -14.5], [8.4, 8.6, 8.0], forward=[1, 0, 0.2], part='belly'), 6)
tab.add(Ellipsoid([11.5, 8.6, -9.5], [7.4, 8.2, 8.4], forward=[0.5, 0, 1], part='chest'), 5)
tab.add(Ellipsoid([12.0, 4.6, -3.0], [5.6, 4.4, 5.6], forward=[0, 0, 1], part='chest'), 4)
# hind leg: knee forward by the white cat's back, shin and paw on the sheet
# (its hind legs lie folded against the white cat's back, out of sight)
# both forelegs lie folded under the chest, out of sight
ttail = np.array([[-16.0, 6.0, -12.0], [-19.5, 3.0, -6.0], [-20.5, 2.2, 1.0], [-18.5, 2.0, 7.0], [-14.5, 2.0, 11.0], [-11.0, 2.0, 12.5]])
tab.tail = ttail
for i, r in enumerate([2.2, 2.0, 1.9, 1.8, 1.6]):
    tab.add(Cone(ttail[i], ttail[i + 1], r, [2.0, 1.9, 1.8, 1.6, 1.2][i], part='tail'), 0.8 if i else 1.2)
thead = np.array([15.0, 8.6, 5.0])
tab.add(Cone([13.5, 9.5, -4.0], thead + [0.2, 0.4, -2.6], 5.4, 4.0, part='neck'), 2.6)
add_head(tab, thead, norm([-0.22, 0.68, 0.7]), [1.0, 0.45, -0.25], size=1.1, ear_tilt=0.2, ear_size=1.0)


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
    patch1 = body & (s + warp < 11) & (top > 0.2)
    patch2 = body & (s + warp > 17) & (s + warp < 30) & (top > 0.35)
    patch = patch1 | patch2
    tailp = names == 'tail'
    patch |= tailp
    # the head: a brown cap over the ears and round the eyes, a white blaze
    hc, hr, hu, hf = c.head
    q = p - hc
    x, y, z = q @ hr, q @ hu, q @ hf
    head = np.isin(names, ['skull', 'cheeks', 'ear'])
    # a narrow white stripe up the nose only, the cap over both eyes and ears
    blaze = (np.abs(x) < 0.45 + 0.35 * np.clip(-y, 0, 5)) & (y < 0.2)
    cap = head & (y > -1.0) & ~blaze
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
sc.sun_dir = norm([-0.8, 0.6, -0.1])
sc.sun = np.array([1.0, 0.96, 0.9]) * 1.9
sc.sky = np.array([0.7, 0.78, 0.92]) * 0.5
sc.bounce = np.array([0.75, 0.82, 0.95]) * 0.45
sc.camera([1.0, 63.0, 63.0], [1.0, 2.0, 3.0], 46)
sc.focus = 88.0
sc.aperture = 0.05 * W / 280
sc.max_blur = 5.0 * W / 280
sc.shadow_soft = 5.0
SHEET = rgb('#c3d6ee')


def sheet_height(x, z):
    pts = np.stack([x * 0.03 + z * 0.02, z * 0.1 - x * 0.015, np.full_like(x, 0.5)], 1)
    n1 = fbm(pts, 3)
    # creases: ridges where the noise crosses its middle
    folds = 0.6 * n1 + 0.4 * (1 - np.abs(fbm(pts * 1.3 + 3.0, 2) - 0.5) * 2) ** 6
    # the sheet drawn in towards the cats, where their weight presses it
    press = np.exp(-((x + 1) ** 2 / 700 + (z + 4) ** 2 / 400))
    return folds * 10.0 - press * 2.0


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
white.s = 1.2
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
