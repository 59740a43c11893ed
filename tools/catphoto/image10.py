#!/usr/bin/python3
# SPDX-License-Identifier: MIT

"""Fortune picture 10: a sepia photograph of 父ちゃん lying stretched out on
his side on concrete, a pipe across the lower right corner.  Late sun from
the upper left; behind him the foot of a wall in shade, out of focus; the
pipe, close to the lens, out of focus too.

    tools/catphoto/image10.py > assets/src/Image10.svg
    tools/catphoto/image10.py --png > preview.png      (the photograph alone)
    tools/catphoto/image10.py --preview > small.png    (quick, at the stored size)
"""
import numpy as np

import catphoto as cp
from catphoto import v3, smoothstep, mix
from father import Father

CAM_EYE = v3(-4.0, 50.0, 60.0)
CAM_AT = v3(-7.0, 2.0, -1.0)

CAT = Father(origin=v3(-13.0, 0.0, 2.0), heading=v3(-1.0, 0.0, 0.1), look_at=CAM_EYE + v3(6, -10, 0),
             crown_world=cp.Camera(CAM_EYE, CAM_AT, 56.0, 2, 2).u + v3(-0.12, 0, 0))

# the pipe lies on the ground across the near right corner
PIPE_AT = v3(14.0, 3.6, 22.5)
PIPE_DIR = cp.norm(v3(1.0, 0.0, -0.6))
PIPE_R = 3.6
WALL_Z = -30.0


class Concrete(cp.Scene):
    seed = 10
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
    tonemap = True     # white fur keeps its texture in the sun

    def __init__(self):
        self.body = CAT.body
        self.names = CAT.names
        self.light = cp.norm(v3(-0.75, 0.55, 0.3))
        self.key = v3(1, 1, 1) * 1.9
        self.sky = v3(1, 1, 1) * 0.24
        self.noise = cp.Noise(101)
        self.noise2 = cp.Noise(102)
        self.bound = CAT.bound()

    def camera(self, w, h):
        return cp.Camera(CAM_EYE, CAM_AT, 56.0, w, h)

    def env(self, origin, dirs):
        with np.errstate(divide='ignore', invalid='ignore'):
            tg = np.where(dirs[:, 1] < -1e-6, -origin[1] / dirs[:, 1], np.inf)
            tw = np.where(dirs[:, 2] < -1e-6, (WALL_Z - origin[2]) / dirs[:, 2], np.inf)
        # the pipe: a cylinder about PIPE_DIR through PIPE_AT
        oc = origin - PIPE_AT
        dp = dirs - np.outer(dirs @ PIPE_DIR, PIPE_DIR)
        op = oc - (oc @ PIPE_DIR) * PIPE_DIR
        a = np.einsum('ij,ij->i', dp, dp)
        b = 2 * (dp @ op)
        c = op @ op - PIPE_R ** 2
        disc = b * b - 4 * a * c
        with np.errstate(invalid='ignore', divide='ignore'):
            tp = np.where(disc > 0, (-b - np.sqrt(np.maximum(disc, 0))) / (2 * a), np.inf)
        tp = np.where(tp > 0, tp, np.inf)
        t = np.minimum(np.minimum(tg, tw), tp)
        P = origin + dirs * t[:, None]
        ground = (tg <= tw) & (tg <= tp)
        pipe = tp < np.minimum(tg, tw)
        wall = ~(ground | pipe)
        Np = P - PIPE_AT
        Np = Np - np.outer(Np @ PIPE_DIR, PIPE_DIR)
        Np = Np / (np.linalg.norm(Np, axis=1, keepdims=True) + 1e-9)
        N = np.where(ground[:, None], v3(0, 1, 0)[None, :], v3(0, 0, 1)[None, :])
        N = np.where(pipe[:, None], Np, N)
        # worn concrete: grit, a few darker stains, a hairline crack
        xz = P * v3(1, 0, 1)
        grit = (0.78 + 0.45 * (self.noise.fbm(xz, 0.05, 4) - 0.5) + 0.3 * (self.noise2(xz, 1.6) - 0.5)
                + 0.22 * (self.noise2(xz, 4.5) - 0.5))
        crack_u = P[:, 0] * 0.8 + P[:, 2] * 0.6 + 6.0 * (self.noise.fbm(xz, 0.05, 3) - 0.5)
        crack = smoothstep(0.45, 0.0, np.abs(crack_u + 30.0)) * smoothstep(-5, 10, P[:, 2])
        stone = np.outer(grit * (1 - 0.45 * crack), v3(0.42, 0.42, 0.42))
        # the wall's foot: dark weathered boards in the shade of the eaves
        boards = 0.05 + 0.02 * (self.noise.fbm(P * v3(0.15, 1.2, 0), 1.0, 3) - 0.5)
        boards = boards * (0.8 + 0.2 * np.sin(P[:, 0] * 0.45))
        A = np.where(wall[:, None], np.outer(boards, v3(1, 1, 1)), stone)
        # the pipe: old galvanised steel, a joint collar
        along = (P - PIPE_AT) @ PIPE_DIR
        collar = smoothstep(0.5, 0.2, np.abs(along + 4.0) - 1.6)
        # a band of sheen along the top where the metal faces the light
        gleam = smoothstep(0.55, 0.95, Np @ cp.norm(self.light + cp.norm(CAM_EYE - PIPE_AT)))
        steel = 0.14 + 0.05 * (self.noise2(P, 1.5) - 0.5) + 0.12 * collar + 1.1 * gleam
        A = np.where(pipe[:, None], np.outer(steel, v3(1, 1, 1)), A)
        # the eaves' shadow across the back of the ground
        shade = smoothstep(WALL_Z + 22.0, WALL_Z + 12.0, P[:, 2] - 0.15 * P[:, 0])
        A = A * (1 - 0.72 * shade * ground)[:, None]
        return t, P, N, A

    def coat(self, P, N, wts):
        alb, fur, gloss = CAT.coat(P, N, wts, self.noise, self.noise2,
                                   black=v3(0.035, 0.032, 0.03), orange=v3(0.55, 0.28, 0.09), white=v3(0.80, 0.79, 0.76))
        CAT.paint_face(P, N, wts, alb, fur, gloss, self.noise)
        return alb, fur, gloss

    def post(self, img, depth, alpha, cam):
        H, W_ = depth.shape
        k = W_ / 560
        # depth of field: focused on the cat's head and chest
        focus = np.linalg.norm(CAM_EYE - CAT.G(4, 0, 5))
        d = np.where(np.isfinite(depth), depth, 1e4)
        coc = np.clip(np.abs(1 - focus / d) * 12.0 * k, 0, 6 * k)
        img = cp.depth_of_field(img, alpha, coc, [0.0, 1.5, 3.0, 5.0, 7.0], k)
        # a print: luminance, vignette, fine grain, a paper's tone curve, toned sepia
        Y = img @ np.array([0.2126, 0.7152, 0.0722])
        yy, xx = np.mgrid[0:H, 0:W_]
        u, v = xx / W_ - 0.5, yy / H - 0.5
        Y = Y * (1 - 0.5 * (u * u + v * v) * 2.0)
        # grain is a property of the print, so it is as fine at 1x as at 2x
        rng = np.random.default_rng(10)
        grain = cp.blur(rng.standard_normal((H, W_)), 0.55 * k)
        s = cp.to_srgb(Y * 0.95)
        s = np.clip(s + 0.18 * (s - 0.5) * (1 - np.abs(2 * s - 1)), 0, 1)
        s = np.clip(s + 0.035 * grain * (0.4 + s * (1 - s) * 2.4), 0, 1)
        # toned: warm brown shadows, cream highlights, the darkest only in the
        # deepest shadow and the paper never pure white
        dark = np.array([0.10, 0.06, 0.035])
        mid = np.array([0.56, 0.41, 0.27])
        light = np.array([0.96, 0.92, 0.82])
        s3 = s[..., None]
        col = np.where(s3 < 0.5, mix(dark, mid, s3 * 2), mix(mid, light, (s3 - 0.5) * 2))
        return cp.from_srgb(col)


def main():
    scene = Concrete()

    def svg(uri):
        out = SVG.replace('@PHOTO@', uri)
        cam = scene.camera(280, 200)
        out = out.replace('@WHISKERS@', CAT.head.whiskers(cam, color='#f4ead6', opacity=0.75)
                          + '\n' + CAT.catchlights(cam, scene.light))
        return out

    cp.run(scene, svg)


SVG = '''<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="280" height="200" viewBox="0 0 280 200">
<!-- Fortune picture 10: a sepia photograph of 父ちゃん lying stretched out on his side on concrete, a pipe across the lower right corner.
     The photograph and the whiskers are made by tools/catphoto/image10.py: change that and run it again rather than this file. -->
<defs>
  <filter id="b1" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="1"/></filter>
</defs>
<image width="280" height="200" xlink:href="@PHOTO@"/>
@WHISKERS@
<!-- lettering: orange on the wall in shade, held off it by a dark edge and a soft shadow -->
<g font-family="Noto Sans CJK JP" font-weight="900" font-size="44" text-anchor="middle">
  <text x="232" y="44.5" fill="#2a1200" stroke="#2a1200" stroke-width="3" stroke-linejoin="round" opacity="0.6" filter="url(#b1)">大吉</text>
  <text x="230.5" y="43" fill="none" stroke="#5a2400" stroke-width="3.6" stroke-linejoin="round">大吉</text>
  <text class="rank" x="230.5" y="43" fill="#ff8a10">大吉</text>
</g>
</svg>
'''

if __name__ == '__main__':
    main()
