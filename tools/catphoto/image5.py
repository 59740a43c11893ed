#!/usr/bin/python3
"""Fortune picture 5: 父ちゃん, white with orange and black patches, lying
stretched out on his side on a round dark green felt mat, seen from above;
the wooden floor shows at the corners.  Sun from the upper left, as in
picture 10; his shadow falls on the felt to the lower right.

    tools/catphoto/image5.py > assets/src/Image5.svg
    tools/catphoto/image5.py --png > preview.png      (the photograph alone)
    tools/catphoto/image5.py --preview > small.png    (quick, at the stored size)
"""
import sys

import numpy as np

import catphoto as cp
from catphoto import v3, smoothstep, mix
from father import Father

CAM_EYE = v3(2.0, 95.0, 16.0)
CAM_AT = v3(2.0, 0.0, 2.0)

CAT = Father(origin=v3(-13.5, 0.0, 12.0), heading=v3(-1.0, 0.0, 0.1), look_at=CAM_EYE + v3(-4, 0, 6),
             crown_world=cp.Camera(CAM_EYE, CAM_AT, 58.0, 2, 2).u + v3(-0.15, 0, 0),
             tail=[(-27.5, 3.2, 2.4, 1.85), (-32.1, 6.8, 1.75, 1.7), (-34.7, 11.4, 1.6, 1.55),
                   (-35.3, 16.4, 1.5, 1.4), (-33.9, 21.0, 1.4, 1.25)])

MAT_C = v3(4.0, 0.0, 6.0)
MAT_R = 52.0


class Mat(cp.Scene):
    seed = 5
    fur_len = 0.3
    shadow_k = 7.0
    body_ao = 2.2
    env_ao = 3.0
    streak = 1.2
    streak_len = 6
    fur_scale = 1.0
    sheen = 0.08
    soften = 0.4
    wrap = 0.25
    tonemap = True
    grain = 0.03

    def __init__(self):
        self.body = CAT.body
        self.names = CAT.names
        self.light = cp.norm(v3(-0.55, 0.75, -0.35))
        self.key = v3(1.0, 0.96, 0.88) * 1.8
        self.sky = v3(0.8, 0.88, 1.0) * 0.3
        self.noise = cp.Noise(51)
        self.noise2 = cp.Noise(52)
        self.bound = CAT.bound()

    def camera(self, w, h):
        return cp.Camera(CAM_EYE, CAM_AT, 58.0, w, h)

    def env(self, origin, dirs):
        # the felt lies 0.4 above the floor; the floor is boards
        with np.errstate(divide='ignore', invalid='ignore'):
            tm = np.where(dirs[:, 1] < -1e-6, -origin[1] / dirs[:, 1], np.inf)
            tf = np.where(dirs[:, 1] < -1e-6, (-0.4 - origin[1]) / dirs[:, 1], np.inf)
        Pm = origin + dirs * tm[:, None]
        r = np.hypot(Pm[:, 0] - MAT_C[0], Pm[:, 2] - MAT_C[2])
        on_mat = r < MAT_R
        t = np.where(on_mat, tm, tf)
        P = origin + dirs * t[:, None]
        N = np.broadcast_to(v3(0, 1, 0), P.shape).copy()
        # the felt's rounded edge leans its normal outwards
        edge = smoothstep(MAT_R - 0.8, MAT_R, r) * on_mat
        outw = np.stack([Pm[:, 0] - MAT_C[0], np.zeros(len(r)), Pm[:, 2] - MAT_C[2]], axis=1) / (r[:, None] + 1e-9)
        N = cp.norm_rows(N + outw * (edge * 1.2)[:, None])
        xz = P * v3(1, 0, 1)
        felt = 0.85 + 0.25 * (self.noise.fbm(xz, 0.12, 3) - 0.5) + 0.2 * (self.noise2(xz, 3.0) - 0.5)
        green = np.outer(felt, v3(0.018, 0.062, 0.03))
        # the boards run from upper left to lower right, with grain along them
        u = P[:, 0] * 0.8 + P[:, 2] * 0.6
        w = -P[:, 0] * 0.6 + P[:, 2] * 0.8
        board = np.floor(w / 11.0)
        seam = smoothstep(0.35, 0.05, np.abs(w / 11.0 - np.round(w / 11.0)) * 11.0)
        tint = 0.85 + 0.3 * np.sin(board * 12.9898) ** 2
        grain = 0.5 + 0.5 * np.sin(w * 3.1 + 4.0 * self.noise.fbm(np.stack([u * 0.05, w * 0.6, board], axis=1), 1.0, 3))
        wood = np.outer(tint * (0.8 + 0.2 * grain) * (1 - 0.7 * seam), v3(0.30, 0.14, 0.055))
        A = np.where(on_mat[:, None], green, wood)
        return t, P, N, A

    def coat(self, P, N, wts):
        alb, fur, gloss = CAT.coat(P, N, wts, self.noise, self.noise2,
                                   black=v3(0.03, 0.026, 0.024), orange=v3(0.62, 0.26, 0.06), white=v3(0.80, 0.78, 0.74))
        CAT.paint_face(P, N, wts, alb, fur, gloss, self.noise)
        return alb, fur, gloss

    def post(self, img, depth, alpha, cam):
        H, W_ = depth.shape
        yy, xx = np.mgrid[0:H, 0:W_]
        u, v = xx / W_ - 0.5, yy / H - 0.5
        return img * (1 - 0.35 * (u * u + v * v) * 2.0)[..., None]


def main():
    scene = Mat()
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
    out = out.replace('@WHISKERS@', CAT.head.whiskers(cam, opacity=0.85) + '\n' + CAT.catchlights(cam, scene.light))
    sys.stdout.write(out)


# 吉 is drawn from its strokes, each a thin bar with round ends, so its
# strokes are as thin as those of ほんわか at this size
SVG = '''<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="280" height="200" viewBox="0 0 280 200">
<!-- Fortune picture 5: 父ちゃん lying stretched out on his side on a round dark green mat, seen from above.
     The photograph and the whiskers are made by tools/catphoto/image5.py: change that and run it again rather than this file. -->
<defs>
  <!-- a soft shadow towards the lower right, away from the sun -->
  <filter id="letter" x="-20%" y="-20%" width="140%" height="140%">
    <feGaussianBlur in="SourceAlpha" stdDeviation="1.2"/>
    <feOffset dx="1" dy="1.2" result="s"/>
    <feFlood flood-color="#0b2412" flood-opacity="0.85"/>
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
  <g class="rank">
    <rect x="187" y="118.3" width="72" height="3.4" rx="1.7"/>
    <rect x="221.3" y="106" width="3.4" height="44" rx="1.7"/>
    <rect x="199" y="143.3" width="48" height="3.4" rx="1.7"/>
    <path fill-rule="evenodd" d="M203,155.5 H243 Q245,155.5 245,157.5 V188 Q245,190 243,190 H203 Q201,190 201,188 V157.5 Q201,155.5 203,155.5 Z M204.4,158.9 V186.6 H241.6 V158.9 Z"/>
  </g>
  <use xlink:href="#flower" transform="translate(14,14)"/>
  <use xlink:href="#flower" transform="translate(266,14)"/>
  <use xlink:href="#flower" transform="translate(14,186)"/>
  <use xlink:href="#flower" transform="translate(223,173.5) scale(0.9)"/>
</g>
</svg>
'''

if __name__ == '__main__':
    main()
