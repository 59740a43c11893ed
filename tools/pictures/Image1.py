#!/usr/bin/python3
# SPDX-License-Identifier: MIT

"""Picture 1: a silver classic tabby curled up asleep on a wooden floor in
front of a dark red door, its chin on a pink fluffy toy with a loop of string.
Late sun from a window off to the left.

    tools/pictures/Image1.py [--preview] [OUT.svg]

Writes assets/src/Image1.svg (the render under the lettering 爆吉).
"""
import sys
import os

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from catrender import (Cat, Cone, Ellipsoid, Scene, draw_lines, fbm, mix, norm, rgb, whiskers,  # noqa: E402
                       smoothstep, spine_coords, tonemap, write_svg, vnoise)

PREVIEW = '--preview' in sys.argv
args = [a for a in sys.argv[1:] if not a.startswith('--')]
OUT = args[0] if args else os.path.join(os.path.dirname(__file__), '../../assets/src/Image1.svg')
W, H = (280, 200) if PREVIEW else (560, 400)

# ------------------------------------------------------------ the cat
# The cat lies curled on its right side, its back to the door: the spine is a
# C in the floor plane opening towards the camera, shoulders at the left,
# hips at the right; the head lies at the left end, face turned to the camera
# and chin on the toy; the left hind leg folds forward at the right end; the
# tail wraps round the front from the hips towards the chin.

cat = Cat('tabby')
cat.fur = 1.9 if not PREVIEW else 1.0
cat.fuzz = 0.3
cat.sink = 0.9
cat.fur_parts = dict(cat.fur_parts, skull=0.85, cheeks=0.85, muzzle=0.6, ear=0.55)

# spine, from the withers round the back to the root of the tail
spine = np.array([
    [-9.5, 11.0, 1.5],    # withers
    [-7.5, 11.8, -5.0],   # ribs
    [-1.0, 12.2, -8.5],   # mid back
    [6.0, 11.5, -7.5],    # loin
    [10.5, 10.0, -2.5],   # pelvis
    [12.5, 7.0, 3.0],     # root of the tail
])
cat.spine = spine

# torso: rib cage, belly and pelvis, each along the spine
cat.add(Ellipsoid([-6.0, 8.0, -1.5], [8.2, 7.4, 9.2], forward=[0.3, -0.05, -1], up=[0.25, 1, 0], part='chest'), 4)
cat.add(Ellipsoid([0.0, 7.4, -3.5], [7.2, 6.6, 8.8], forward=[1, 0, -0.2], part='belly'), 6)
# the landmarks under the coat: shoulder blade at the withers, the hip bone
# above the thigh
cat.add(Ellipsoid([-8.0, 13.2, -1.5], [3.2, 2.4, 4.2], forward=[0.3, 0.4, -1], part='chest'), 3.0)
cat.add(Ellipsoid([9.0, 13.0, -3.0], [3.0, 2.4, 3.6], forward=[1, 0, 0.6], part='loin'), 3.0)
cat.add(Ellipsoid([6.5, 7.8, -2.5], [7.4, 7.2, 8.0], forward=[0.8, -0.1, 0.7], part='loin'), 6)
# the breastbone and the lower chest, resting on the floor under the neck
cat.add(Ellipsoid([-7.5, 4.6, 4.5], [5.4, 4.4, 5.0], forward=[0.2, 0, 1], part='chest'), 4)
# the left (upper) thigh, knee forward, haunch round
cat.add(Ellipsoid([8.8, 8.8, 2.5], [5.8, 6.4, 7.4], forward=[-0.45, -0.3, 1], up=[0.45, 1, 0], part='thigh'), 4)
# lower leg from knee to hock, lying forward on the floor, then the hind paw
# the shin runs back from the knee to the hock, the long hind foot forward
# from the hock to the toes: a V with the joint at the back
knee = np.array([5.5, 6.0, 7.0])
hock = np.array([13.0, 2.4, 6.5])
cat.add(Cone(knee, hock, 2.5, 1.5, part='shin'), 2.0)
hpaw = np.array([8.0, 1.6, 11.0])
cat.add(Cone(hock, hpaw, 1.4, 1.5, part='hindfoot', squash=0.75), 1.0)
cat.add(Ellipsoid(hpaw + [-0.6, 0.1, 0.6], [1.9, 1.2, 1.8], forward=hpaw - hock, part='hindfoot'), 0.8)
# neck from the withers to the skull
head_c = np.array([-11.5, 8.2, 10.0])
cat.add(Cone([-7.5, 10.0, 0.5], head_c + [1.2, 0.2, -2.2], 5.8, 4.2, part='neck'), 3.5)
# forelegs: the upper (left) one lies forward from the shoulder, elbow, forearm
# along the floor to the paw beside the chin; the lower one tucked, paw showing
shoulder = np.array([-5.0, 8.0, 3.0])
elbow = np.array([-3.0, 3.0, 7.0])
wrist = np.array([2.5, 2.0, 10.5])
cat.add(Cone(shoulder, elbow, 3.6, 2.4, part='upperarm'), 2.5)
cat.add(Cone(elbow, wrist, 2.3, 1.7, part='forearm'), 1.2)
cat.add(Cone(wrist, wrist + [2.4, -0.2, 1.2], 1.8, 1.9, part='forepaw', squash=0.7), 0.8)
elbow2 = np.array([-9.5, 3.0, 4.0])
wrist2 = np.array([-9.5, 1.9, 12.5])
cat.add(Cone([-8.0, 6.5, 1.0], elbow2, 3.0, 2.2, part='upperarm'), 2.0)
cat.add(Cone(elbow2, wrist2, 2.1, 1.6, part='forearm'), 1.0)
cat.add(Cone(wrist2, wrist2 + [1.2, -0.2, 2.4], 1.7, 1.8, part='forepaw', squash=0.7), 0.8)
# tail: from the root round the front, tapering, tip by the forepaw
tail = np.array([
    [12.5, 6.5, 3.0], [15.0, 3.0, 8.5], [12.5, 1.8, 14.5], [5.0, 1.6, 17.0],
    [-1.0, 1.6, 17.0], [-5.5, 1.7, 15.5], [-7.5, 1.9, 13.0]])
trad = [1.9, 1.7, 1.6, 1.5, 1.4, 1.25, 1.0]
cat.tail = tail
for i in range(len(tail) - 1):
    cat.add(Cone(tail[i], tail[i + 1], trad[i], trad[i + 1], part='tail'), 1.2 if i else 1.5)

# the head: skull, cheeks, muzzle, chin, ears.  Face towards the camera,
# tipped down and a little to the right, chin on the toy.
hf = norm([0.35, -0.12, 1.0])          # where the face looks
hu = norm(np.cross(hf, np.cross([-0.25, 1.0, 0.0], hf)))
hr = norm(np.cross(hu, hf))            # the cat's left, seen on screen right
cat.head = (head_c, hr, hu, hf)
cat.add(Ellipsoid(head_c, [5.2, 4.6, 4.7], forward=hf, up=hu, part='skull'), 2.0)
cat.add(Ellipsoid(head_c + hf * 1.6 - hu * 1.3, [5.5, 3.5, 3.7], forward=hf, up=hu, part='cheeks'), 1.6)
muz = head_c + hf * 4.0 - hu * 2.0
cat.add(Ellipsoid(muz, [2.4, 1.6, 1.8], forward=hf, up=hu, part='muzzle'), 1.2)
cat.add(Ellipsoid(muz - hu * 1.2 - hf * 0.5, [1.6, 1.0, 1.4], forward=hf, up=hu, part='chin'), 0.8)
for side in (-1, 1):
    base = head_c + hu * 3.5 + hr * side * 2.8 - hf * 0.7
    tip = base + hu * 4.6 + hr * side * 1.5 - hf * 0.4
    cat.add(Cone(base, tip, 2.4, 0.35, part='ear', squash=0.42, up=hf), 1.0)


SILVER = rgb('#a4a49e')
PALE = rgb('#eeede6')
BLACK = rgb('#0e0d0d')
PINK = rgb('#e8a3a0')
NOSE = rgb('#c97a78')


def coat(p, part, c, n):
    names = np.array([s.part for s, _ in c.shapes])[part]
    warp = (fbm(p * 0.25, 3) - 0.5) * 3.0
    grain = fbm(p * np.array([1.6, 1.6, 1.6]), 3)
    base = mix(SILVER * 0.92, SILVER * 1.08, grain)
    dark = np.zeros(len(p))
    # back and flank: three lines along the spine, the blotch round the flank
    s, dist, near = spine_coords(p, c.spine)
    up = (p - near)
    upn = up / np.linalg.norm(up, axis=1, keepdims=True).clip(1e-6)
    # how far round from the top of the back (0) to the floor side (1)
    round_ = np.arccos(np.clip(upn[:, 1], -1, 1)) / np.pi
    body = np.isin(names, ['chest', 'belly', 'loin', 'thigh', 'neck'])
    # the classic tabby's back: bold lines along the spine, broken here and there
    brk = fbm(p * 0.5 + 11.0, 2)
    # three parallel lines down the spine: one on the ridge, one either side,
    # silver between them
    rw = round_ + warp * 0.008
    dorsal = ((rw < 0.035) | (np.abs(rw - 0.105) < 0.03)) & (brk > 0.25)
    dark = np.where(body & (round_ < 0.15), dorsal.astype(float), dark)
    # the flank: broad marbled swirls that follow the body, in spine space
    warp2 = (fbm(p * 0.3 + 5.0, 3) - 0.5)
    marb = fbm(np.stack([s * 0.16 + warp2 * 1.5, round_ * 2.6 + warp2 * 0.8, np.full_like(s, 3.3)], 1), 3)
    flank = (body | (names == 'thigh')) & (round_ >= 0.15) & (round_ < 0.8)
    fade = 1 - smoothstep(0.65, 0.8, round_)
    dark = np.where(flank, np.maximum(dark, smoothstep(0.42, 0.47, marb) * fade), dark)
    # the classic tabby's bullseye on the flank over the haunch: a dark
    # oyster, a ring of silver, a broad dark ring, drawn a little out of true
    bc = np.array([11.0, 12.5, 1.5])
    br = (np.linalg.norm((p - bc) * [1.0, 0.9, 1.2], axis=1)
          + (fbm(p * 0.6 + 2.0, 2) - 0.5) * 3.2 + (fbm(p * 1.3 + 7.0, 2) - 0.5) * 1.2)
    gap = fbm(p * 0.5 + 4.0, 2) > 0.62   # the outer ring breaks here and there
    bull = (br < 2.2) | ((br > 3.6) & (br < 5.4) & ~gap)
    inbull = (body | (names == 'thigh')) & (br < 6.6)
    dark = np.where(inbull, bull.astype(float), dark)
    # legs and tail: bars across the limb
    for nm, freq, thr in (('shin', 1.3, 0.75), ('upperarm', 1.2, 0.45), ('forearm', 1.5, 0.4), ('tail', 1.25, 0.15)):
        m = names == nm
        if m.any():
            if nm == 'tail':
                ss, _, _ = spine_coords(p[m], c.tail)
            else:
                ss = p[m] @ np.array([0.7, 0.3, 0.6])
            bar = np.sin(ss * freq + warp[m] * 0.8) > thr
            dark[np.nonzero(m)[0][bar]] = 1.0
    # the tail's dark tip
    tm = names == 'tail'
    if tm.any():
        ss, _, _ = spine_coords(p[tm], c.tail)
        dark[np.nonzero(tm)[0][ss > 36]] = 1.0
    # the head: forehead lines and the cheek line
    hc, hr, hu, hf = c.head
    q = p - hc
    x, y, z = q @ hr, q @ hu, q @ hf
    head = np.isin(names, ['skull', 'cheeks', 'ear'])
    # the forehead's M: thin lines that fan out from the brow over the crown,
    # broken here and there
    fx = x / (1.0 + 0.22 * np.clip(y - 1.2, 0, 9)) + 0.15 * np.sin(y * 1.7)
    brk = fbm(p * 1.1 + 3.0, 2) > 0.38
    forehead = (head & (y > 1.25) & (np.abs(fx) < 2.0) & (np.abs(np.sin(fx * 2.7 + warp * 0.1)) > 0.86)
                & (z > -1.0) & (z < 4.2 - 0.4 * y) & brk)
    dark = np.where(forehead & (names != 'ear'), 1.0, dark)
    cheekline = head & (np.abs(y + 0.4 + 0.25 * np.abs(x)) < 0.35) & (np.abs(x) > 2.6)
    dark = np.where(cheekline, 1.0, dark)
    # pale: muzzle, chin, chest under the chin, inner ear, paws, belly underneath
    pale = np.isin(names, ['muzzle', 'chin', 'forepaw', 'hindfoot']).astype(float)
    pale = np.maximum(pale, (names == 'cheeks') * smoothstep(-1.2, -2.0, y))
    pale = np.maximum(pale, np.isin(names, ['neck', 'chest']) * smoothstep(0.58, 0.72, round_))
    pale = np.maximum(pale, body * smoothstep(0.75, 0.88, round_) * 0.7)
    dark = dark * (1 - pale)
    # broken, furry edges to the markings
    soft = smoothstep(0.3, 0.7, fbm(p * 2.4, 2))
    dark = dark * (0.9 + 0.1 * soft)
    col = mix(base, BLACK, dark * 0.97)
    col = mix(col, PALE, pale * 0.85)
    # inner ear: pink with pale hairs, on the side facing forward
    ear = names == 'ear'
    ey = (p - c.head[0]) @ c.head[2]
    inner = ear & (n @ hf > 0.35) & (np.abs(x) > 2.2) & (np.abs(x) < 4.6 - (ey - 3.5) * 0.35)
    col[inner] = mix(PINK * 0.6, PALE * 0.8, 0.12 + 0.3 * grain[inner])
    # ear backs darker
    col[ear & ~inner] = col[ear & ~inner] * 0.75
    # face: closed eyes (dark lids, a crease), nose leather, mouth line
    face = np.isin(names, ['skull', 'cheeks', 'muzzle', 'chin'])
    for side in (-1, 1):
        ex = side * 2.1
        u = x - ex
        # the closed lid: a fine dark line curving down at the ends
        lid = face & (z > 2.2) & (np.abs(u) < 1.4) & (np.abs(y - 0.35 + 0.09 * u * u) < 0.19)
        col[lid] = BLACK * 0.9 + PALE * 0.05
        # the pale rim round the eye
        rim = face & (z > 2.0) & (np.abs(u) < 1.9) & (np.abs(y - 0.45) < 0.9) & ~lid
        col[rim] = mix(col[rim], PALE, 0.45)
    nose = face & (z > 0) & (np.abs(x) < 0.55 + (y + 1.3) * 0.35) & (y > -1.55) & (y < -0.75)
    col[nose] = NOSE
    mouth = face & (z > 0) & (((np.abs(x) < 0.12) & (y < -1.6) & (y > -2.3)) |
                               ((np.abs(y + 2.3 + 0.15 * x * x) < 0.14) & (np.abs(x) < 1.2)))
    col[mouth] = BLACK * 0.5
    return col


cat.coat = coat

# ------------------------------------------------------------ the toy
toy = Cat('toy')
toy.fur = 2.2 if not PREVIEW else 1.1
toy.fuzz = 1.1
toy.sheen = 0.1
toy.sink = 0.6
toy_c = np.array([-16.8, 3.3, 12.0])
toy.add(Ellipsoid(toy_c, [4.3, 3.3, 4.0], part='toy'), 1)
TOYPINK = rgb('#f08fb6')


def toy_coat(p, part, c, n):
    g = fbm(p * 1.8, 3)
    return mix(TOYPINK * 0.8, TOYPINK * 1.15, g)


toy.coat = toy_coat
toy.flow = lambda p, part: norm(p - toy_c)

# ------------------------------------------------------------ scene
sc = Scene(W, H)
sc.cats = [cat, toy]
sc.sun_dir = norm([-0.88, 0.45, 0.15])
sc.sun = np.array([1.0, 0.82, 0.6]) * 2.1
sc.sky = np.array([0.62, 0.58, 0.56]) * 0.5
sc.camera([6.0, 36.0, 78.0], [5.0, 5.5, 0.0], 44)
sc.focus = 80.0
sc.aperture = 0.07 * W / 280
sc.max_blur = 6.0 * W / 280
sc.shadow_soft = 7.0

WALL_Z = -34.0
WOOD = rgb('#9a6a3e')


def floor(p):
    x, z = p[:, 0], p[:, 2]
    plank = np.floor((z + 3.0) / 11.0)
    tone = 0.8 + 0.35 * vnoise(np.stack([plank * 3.1, plank * 1.7, plank * 0.3], 1))
    grain = fbm(np.stack([x * 0.06, z * 1.1, plank * 5.0], 1), 4)
    col = WOOD * tone[:, None] * (0.75 + 0.5 * grain)[:, None]
    # the joints between boards, and board ends
    fz = ((z + 3.0) / 11.0) % 1.0
    joint = smoothstep(0.0, 0.03, fz) * smoothstep(1.0, 0.97, fz)
    end = np.abs(((x + plank * 37.0) / 70.0) % 1.0 - 0.5) < 0.003
    col = col * (0.35 + 0.65 * joint)[:, None]
    col[end] *= 0.4
    # a soft sheen of the window on the varnish, left of the cat
    sheen = np.exp(-((x + 40) ** 2 / 900 + (z + 10) ** 2 / 500)) * 0.25
    return col + sheen[:, None] * np.array([1.0, 0.85, 0.7])


def backdrop(dirs, o):
    with np.errstate(divide='ignore', invalid='ignore'):
        t = (WALL_Z - o[2]) / dirs[:, 2]
    t = np.where(t > 0, t, 1e4)
    p = o + dirs * t[:, None]
    x, y = p[:, 0], p[:, 1]
    # the door: two tall panels in a frame, dark red paint
    red = rgb('#6e1416')
    col = np.broadcast_to(red, p.shape).copy()
    door = (x > -44) & (x < 30)
    col[~door] = rgb('#c9b79b')
    px = (x + 44) / 74
    inpanel = door & (((px > 0.1) & (px < 0.45)) | ((px > 0.55) & (px < 0.9))) & (y > 10) & (y < 90)
    col[inpanel] *= 0.72
    edge = door & (np.abs(px - 0.1) < 0.01) | (np.abs(px - 0.45) < 0.01) | (np.abs(px - 0.55) < 0.01)
    col[edge & door & (y > 10)] *= 1.35
    col[door & (np.abs(y - 10) < 0.8)] *= 1.4
    grain = fbm(np.stack([x * 0.02, y * 0.5, x * 0.0 + 2], 1), 3)
    col *= (0.85 + 0.3 * grain)[:, None]
    # the brass knob
    knob = (x - 24) ** 2 + (y - 38) ** 2 < 6.0
    col[knob] = rgb('#c09a48') * (1.0 + 0.6 * np.clip(-(x[knob] - 24) / 2.5, 0, 1))[:, None]
    # light: warm from the left, falling off to the right and down
    lightv = 0.55 + 0.35 * smoothstep(40, -60, x)
    col = col * lightv[:, None] * 1.1
    # skirting: in shadow
    col[y < 4] *= 0.55
    return col, t


sc.ground_col = floor
sc.backdrop = backdrop

img = sc.render(fur=True)

# the string: from the toy in a loose loop across the floor; whiskers
tt = np.linspace(0, 1, 60)
ang = tt * np.pi * 2.2 - 0.3
loop = np.stack([-21.0 + 5.5 * np.cos(ang) + tt * 3, np.full_like(tt, 0.12), 18.5 + 3.2 * np.sin(ang) - tt * 4.5], 1)
string = np.concatenate([np.array([[-17.5, 1.2, 15.0], [-19.0, 0.3, 16.6]]), loop])
img = draw_lines(sc, img, [string], 0.9 * W / 560, np.array([0.55, 0.5, 0.44]), alpha=0.9, blur=0.6 * W / 560)
img = draw_lines(sc, img, whiskers(cat, count=3, length=6.5, seed=1), 0.6 * W / 560, np.array([1.1, 1.08, 1.0]), alpha=0.75)
out = tonemap(img, exposure=1.05, grain=0.012)

LETTERING = '''<defs>
  <filter id="lshadow" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="1.6"/></filter>
</defs>
<g id="luck" font-family="MotoyaLMaru" font-size="58" text-anchor="middle" stroke-linejoin="round">
  <g fill="#1a0303" stroke="#1a0303" stroke-width="8" opacity="0.75" filter="url(#lshadow)" transform="translate(1.5,2)">
    <text x="238" y="121">爆</text><text x="238" y="180">吉</text>
  </g>
  <g fill="#c41515" stroke="#c41515" stroke-width="7">
    <text x="238" y="121">爆</text><text x="238" y="180">吉</text>
  </g>
  <g id="luck-fill" class="rank" fill="#fff4b0" stroke="#fff4b0" stroke-width="0.8">
    <text x="238" y="121">爆</text><text x="238" y="180">吉</text>
  </g>
</g>
'''

write_svg(OUT, out, LETTERING,
          'Picture 1: rendered by tools/pictures/Image1.py (a silver tabby asleep on a wooden floor before a '
          'dark red door, chin on a pink toy); regenerate the picture with that script, not by hand.')
print('wrote', OUT)
