#!/usr/bin/python3
"""Fortune picture 5: a calico (white with orange and black patches) lying
stretched out on its side on a dark green round mat, seen from above, its
face turned up to the camera.  Light from a window at the upper left; the
cat's shadow falls on the mat to the lower right.

    tools/catphoto/image5.py > assets/src/Image5.svg
    tools/catphoto/image5.py --png > preview.png      (the photograph alone)
"""
import sys

import numpy as np

import catphoto as cp
from catphoto import Body, Cone, Ellipsoid, Head, limb, toes, v3, smoothstep, mix

S = 4.0                       # pixels of the stored picture per centimetre on the mat
MAT_C = (150.0, 100.0)        # the mat's centre and radius, in pixels
MAT_R = 163.0


def W(px, py, z):
    """A point of the cat given by its place in the picture (pixels) and its height (cm)."""
    return v3((px - 145) / S, (100 - py) / S, z)


def frame(y_dir, z_dir):
    y = cp.norm(np.asarray(y_dir, float))
    z = np.asarray(z_dir, float)
    z = cp.norm(z - (z @ y) * y)
    x = np.cross(y, z)
    return np.stack([x, y, z], axis=1)


HEAD = Head('h', R=frame((-0.45, 0.89, 0.0), (0.1, -0.25, 0.96)), T=W(62, 132, 6.2), s=1.3,
            iris=('#7a6a08', '#c8c040'), nose='#c07a78', skin=('#d89890', '#6a3a36'), pupil=(0.3, 0.8), lid=0.45)
HEAD.eye_depth = 0.25
HEAD.cheek_fluff = 1.8


def build_body():
    # lying on its right side, back towards the top of the picture, head raised
    # and turned to the camera; front legs stretched forward under the chin,
    # hind legs stretched back, the tail laid along behind the back
    a = (1, 0.0, 0)
    parts = [
        Ellipsoid('ribs', W(104, 125, 5.2), (6.8, 6.0, 5.2), cp.rot(0, 0, 0), comb=a),
        Ellipsoid('scapula', W(90, 113, 8.2), (2.4, 3.4, 1.8), cp.rot(0, 0, -25), blend=1.8, comb=(0.3, -1, 0)),
        Ellipsoid('chest', W(95, 138, 4.6), (4.4, 3.8, 4.3), blend=2.0, comb=(0, -1, 0)),
        Ellipsoid('belly', W(136, 127, 4.6), (6.2, 5.2, 4.4), cp.rot(0, 0, 4), blend=2.4, comb=a),
        Ellipsoid('rump', W(163, 121, 4.9), (4.6, 5.0, 4.6), blend=2.0, comb=a),
        Cone('neck', HEAD.w((0, -0.8, -2.0)), W(88, 124, 5.6), 3.3, 4.2, blend=1.8, comb=(-1, 0, 0)),
    ]
    parts += HEAD.parts()
    # the near hind leg: a heavy thigh back to the knee, the shank on to the hock,
    # the long foot and its paw
    parts += [Cone('thigh', W(160, 119, 7.0), W(183, 110, 5.8), 4.0, 2.1, blend=1.8, comb=(1, -0.4, 0))]
    parts += limb('shank', [(W(183, 110, 5.8), 1.7), (W(206, 92, 4.3), 0.85), (W(230, 101, 3.0), 0.75)],
                  blend=0.6, comb=(1, -0.5, 0))
    parts += [Ellipsoid('hpaw', W(236, 103, 2.7), (1.75, 1.2, 0.95), cp.rot(0, 0, -20), blend=0.5, comb=(1, 0.3, 0))]
    # the far hind leg, below it on the mat, a little further back
    parts += [Cone('thigh2', W(165, 112, 3.0), W(189, 101, 2.6), 3.0, 1.8, blend=1.4, comb=(1, -0.4, 0))]
    parts += limb('shank2', [(W(189, 101, 2.6), 1.55), (W(213, 82, 2.0), 0.8), (W(238, 89, 1.6), 0.72)],
                  blend=0.6, comb=(1, -0.5, 0))
    parts += [Ellipsoid('hpaw2', W(244, 91, 1.45), (1.7, 1.15, 0.9), cp.rot(0, 0, -18), blend=0.5, comb=(1, 0.3, 0))]
    # the near front leg: upper arm down to the elbow, forearm forward under the chin, paw
    parts += limb('arm', [(W(93, 122, 7.4), 2.6), (W(100, 146, 6.0), 1.75), (W(72, 170, 4.6), 1.15),
                          (W(62, 175, 4.3), 1.05)], blend=0.9, comb=(-0.6, 1, 0))
    parts += [Ellipsoid('fpaw', W(55, 178, 4.1), (1.75, 1.25, 1.0), cp.rot(0, 0, 25), blend=0.5, comb=(-1, 0, 0))]
    # the far front leg, lower on the mat, reaching a little further
    parts += limb('arm2', [(W(102, 132, 3.0), 2.3), (W(110, 150, 2.4), 1.55), (W(86, 180, 2.0), 1.05),
                           (W(78, 186, 1.9), 0.95)], blend=0.8, comb=(-0.6, 1, 0))
    parts += [Ellipsoid('fpaw2', W(71, 188, 1.8), (1.7, 1.15, 0.9), cp.rot(0, 0, 20), blend=0.5, comb=(-1, 0, 0))]
    # toes at the front of each paw
    parts += toes('ftoe', W(55, 178, 3.9), (-1.75, -0.75, 0), (0, 0, 1), size=0.85)
    parts += toes('ftoeb', W(71, 188, 1.7), (-1.75, -0.5, 0), (0, 0, 1), size=0.8)
    parts += toes('htoe', W(236, 103, 2.5), (1.5, -0.5, 0), (0, 0, 1), size=0.85)
    parts += toes('htoeb', W(244, 91, 1.3), (1.5, -0.5, 0), (0, 0, 1), size=0.8)
    # the tail, from the root above the rump, laid in a curve behind the back
    parts += limb('tail', [(W(170, 109, 4.2), 1.55), (W(180, 86, 2.6), 1.4), (W(197, 66, 2.1), 1.3),
                           (W(221, 54, 1.9), 1.15), (W(246, 50, 1.7), 0.9)], blend=0.7, comb=None)
    return Body(parts)


class Lying(cp.Scene):
    seed = 5
    tmax = 400
    fur_len = 0.24
    shadow_k = 7.0
    body_ao = 1.2
    env_ao = 2.5
    streak = 1.0
    streak_len = 6
    fur_scale = 1.0
    sheen = 0.05
    tonemap = True
    exposure = 1.0
    grain = 0.025
    soften = 0.45

    def __init__(self):
        self.body = build_body()
        self.names = [p.name for p in self.body.parts]
        self.light = cp.norm(v3(-0.55, 0.5, 0.67))
        self.key = v3(1.05, 1.0, 0.92) * 1.5
        self.sky = v3(0.85, 0.9, 1.0) * 0.45
        self.bounce = (cp.hexlin('#1d4a2a') * 0.9, v3(0, 0, 1))
        self.noise = cp.Noise(51)
        self.noise2 = cp.Noise(52)
        c = W(150, 100, 0)
        self.bound = ((c[0], c[1], 3), 45)

    def camera(self, w, h):
        # straight down from 1.5 m; 280 px span 70 cm on the mat
        return cp.Camera((0, 0, 150), (0, 0, 0), 2 * np.degrees(np.arctan(35 / 150)), w, h, up=(0, 1, 0))

    def env(self, origin, dirs):
        t = (0 - origin[2]) / dirs[:, 2]
        P = origin + dirs * t[:, None]
        px = P[:, 0] * S + 140
        py = 100 - P[:, 1] * S
        r = np.hypot(px - MAT_C[0], py - MAT_C[1])
        on_mat = r < MAT_R
        # the floor is 2.5 cm below the mat's top
        t2 = (-2.5 - origin[2]) / dirs[:, 2]
        P2 = origin + dirs * t2[:, None]
        t = np.where(on_mat, t, t2)
        P = np.where(on_mat[:, None], P, P2)
        px = P[:, 0] * S + 140
        py = 100 - P[:, 1] * S
        r = np.hypot(px - MAT_C[0], py - MAT_C[1])
        N = np.tile(v3(0, 0, 1), (len(P), 1))
        # the mat's rounded edge turns away from the camera
        edge = smoothstep(MAT_R - 7, MAT_R, r) * on_mat
        out = np.stack([(px - MAT_C[0]) / (r + 1e-9), -(py - MAT_C[1]) / (r + 1e-9), np.zeros(len(P))], axis=1)
        N = cp.norm_rows(N * (1 - edge[:, None]) + out * edge[:, None] * 1.4)
        felt = 0.85 + 0.3 * self.noise(P * v3(1, 1, 0) + 0.0, 6.0) + 0.12 * self.noise2(P, 25.0)
        green = np.outer(felt, cp.hexlin('#1d4a2a')) * (1 - 0.25 * edge)[:, None]
        # wood: planks running diagonally, with grain
        u = (px + py) / 46.0
        plank = np.floor(u)
        grain = self.noise(np.stack([plank * 3.1, (px - py) / 60.0, plank], axis=1), 1.0)
        fine = self.noise2(np.stack([u * 8, (px - py) / 9.0, plank], axis=1), 1.0)
        wood = np.outer(0.75 + 0.35 * grain + 0.15 * fine, cp.hexlin('#6a3a1c'))
        seam = smoothstep(0.03, 0.0, np.abs(u - np.round(u)))
        wood = wood * (1 - 0.7 * seam)[:, None]
        A = np.where(on_mat[:, None], green, wood)
        return t, P, N, A

    def W(self, wts, *names):
        return sum(wts[self.names.index(n)] for n in names)

    def coat(self, P, N, wts):
        white = v3(0.74, 0.72, 0.68)
        orange = v3(0.66, 0.27, 0.065)
        black = v3(0.03, 0.025, 0.022)
        n1 = self.noise.fbm(P, 0.22, 4)
        n2 = self.noise2.fbm(P, 0.3, 3)
        px = P[:, 0] * S + 140
        py = 100 - P[:, 1] * S
        legs = self.W(wts, *[n for n in self.names if n.startswith(('shank', 'hpaw', 'arm', 'fpaw', 'ftoe', 'htoe'))])
        headw = self.W(wts, *[n for n in self.names if n.startswith('h') and not n.startswith(('hpaw', 'htoe'))])
        tail = self.W(wts, *[n for n in self.names if n.startswith('tail')])
        # black saddle along the spine side, orange patches on the flank and thigh
        spine = smoothstep(122, 102, py + 8 * (n1 - 0.5) * 6) * (1 - legs) * (1 - headw) * (1 - tail)
        # hairs of both colours mix at a patch's edge: ragged along the fur
        ragged = self.noise(P * v3(1.2, 5.0, 5.0), 1.0) - 0.5
        blackm = smoothstep(0.46, 0.54, spine * 0.9 + 0.35 * (n2 - 0.5) + 0.1 + 0.25 * ragged)
        orng = smoothstep(0.54, 0.60, n1 + 0.18 * (self.W(wts, 'thigh', 'rump') - 0.3) + 0.08 * ragged) * (1 - legs) * (1 - headw)
        # the head: orange over one ear and eye, black over the other, white muzzle
        Pl = HEAD.local(P)
        hx, hy = Pl[:, 0], Pl[:, 1]
        muzzle = smoothstep(-0.2, 0.3, -(hy - 0.2 - 0.6 * np.abs(hx)) / 1.0) + smoothstep(0.6, 0.2, np.abs(hx)) * (hy < 3.0)
        muzzle = np.clip(muzzle, 0, 1)
        horange = smoothstep(-0.6, 0.0, -hx + 0.4 * (n2 - 0.5)) * (1 - muzzle) * headw
        hblack = smoothstep(0.4, 1.0, hx + 0.4 * (n2 - 0.5)) * (1 - muzzle) * headw * (hy > 0.8)
        # the tail: orange with black bands
        tband = smoothstep(0.68, 0.8, np.sin(px / 6.0 + py / 8.0) * 0.5 + 0.5) * tail
        alb = np.tile(white, (len(P), 1))
        alb = mix(alb, orange[None, :], np.clip(orng + horange + tail * (1 - tband), 0, 1)[:, None])
        alb = mix(alb, black[None, :], np.clip(blackm * (1 - orng * 0.7) + hblack + tband, 0, 1)[:, None])
        fur = np.ones(len(P))
        gloss = np.full(len(P), 0.06)
        HEAD.paint(P, N, wts, self.names, alb, fur, gloss, self.noise)
        # toe beans hidden; the paws' fur a touch cooler
        return alb, fur, gloss


def main():
    scene = Lying()
    if '--preview' in sys.argv:
        img = cp.render(scene, 280, 200, ss=1)
        sys.stdout.buffer.write(cp.png_bytes(cp.to8(cp.to_srgb(img))))
        return
    img = cp.render(scene, 560, 400, ss=1)
    if '--png' in sys.argv:
        sys.stdout.buffer.write(cp.png_bytes(cp.to8(cp.to_srgb(img))))
        return
    cam = scene.camera(280, 200)
    out = SVG.replace('@PHOTO@', cp.data_uri(cp.to8(cp.to_srgb(img))))
    out = out.replace('@WHISKERS@', HEAD.whiskers(cam, opacity=0.8))
    # the fourth flower sits in the middle of the lower box of 吉, as large as the box allows
    out = out.replace('@FX@', '223.5').replace('@FY@', '172.5').replace('@FS@', '1.05')
    sys.stdout.write(out)


SVG = '''<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="280" height="200" viewBox="0 0 280 200">
<!-- Fortune picture 5: a calico cat lying stretched out on its side on a dark green round mat, seen from above.
     The photograph and the whiskers are made by tools/catphoto/image5.py: change that and run it again rather than this file. -->
<defs>
  <filter id="letter" x="-20%" y="-20%" width="140%" height="140%">
    <feGaussianBlur in="SourceAlpha" stdDeviation="1.2"/>
    <feOffset dx="1" dy="1.2" result="s"/>
    <feFlood flood-color="#0b2412" flood-opacity="0.7"/>
    <feComposite in2="s" operator="in"/>
    <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>
  </filter>
  <g id="flower">
    <circle cx="0" cy="-4" r="3.6"/>
    <circle cx="3.8" cy="-1.24" r="3.6"/>
    <circle cx="2.35" cy="3.24" r="3.6"/>
    <circle cx="-2.35" cy="3.24" r="3.6"/>
    <circle cx="-3.8" cy="-1.24" r="3.6"/>
    <circle r="1.7" fill="#3f8a4e"/>
  </g>
</defs>
<image width="280" height="200" xlink:href="@PHOTO@"/>
@WHISKERS@
<!-- lettering and flower marks -->
<g id="luck-fill" fill="#b4f0a4" filter="url(#letter)">
  <g font-family="MotoyaLMaru" font-size="30">
    <text x="48" y="64">ほん</text>
    <text x="76" y="94">わか</text>
  </g>
  <!-- 吉 drawn stroke by stroke, thin and rounded like ほんわか, with a lower box
       tall enough to hold its flower; each stroke is a line of its own, so the
       fill (the stroke's colour, for the contrast test) covers nothing more -->
  <path class="rank" fill="#b4f0a4" stroke="#b4f0a4" stroke-width="4.4" stroke-linecap="round"
        d="M187,121 H260 M223.5,112 V146 M199,144 H248 M195,158 V188 M195,159 H252 M252,159 V188 M195,186 H252"/>
  <use xlink:href="#flower" transform="translate(14,14)"/>
  <use xlink:href="#flower" transform="translate(266,14)"/>
  <use xlink:href="#flower" transform="translate(14,186)"/>
  <use xlink:href="#flower" transform="translate(@FX@,@FY@) scale(@FS@)"/>
</g>
</svg>
'''

if __name__ == '__main__':
    main()
