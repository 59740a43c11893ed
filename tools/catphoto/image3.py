#!/usr/bin/python3
# SPDX-License-Identifier: MIT

"""Fortune picture 3: head and chest of a tortoiseshell cat looking straight
at the camera with wide amber eyes, on a white studio backdrop; lit from above
the camera, a little to the right, its soft shadow falls on the backdrop
below and to the left.

    tools/catphoto/image3.py [--preview] > assets/src/Image3.svg
"""
import numpy as np

import catphoto as cp
from catphoto import Body, Cone, Ellipsoid, Head, v3, rot, smoothstep, mix

HEAD = Head('h', iris=('#8a4a06', '#d89a1c'), nose='#8a5048', skin=('#a06a60', '#2a1210'),
            pupil=(0.34, 0.74), lid=0.82)
HEAD.eye_depth = 0.2
# a longer muzzle under a bridge, the nose below the eyes, the eyes a size smaller
HEAD.muzzle_drop = 0.45
HEAD.cheek_fluff = 2.2
HEAD.EYE_R = 1.3
HEAD.EYES = [v3(-1.75, 1.25, 2.4), v3(1.75, 1.25, 2.4)]


def build_body():
    parts = [
        Ellipsoid('torso', (-2.6, -11.0, -7.0), (5.0, 6.0, 8.5), rot(0, 28, 0), comb=(0, -1, -0.3)),
        Ellipsoid('chest', (0.0, -7.0, -1.6), (3.1, 4.6, 3.6), rot(0, 10, 0), blend=1.2, comb=(0, -1, 0.2), fluff=1.6),
        Ellipsoid('shoulderL', (-3.4, -5.4, -1.8), (1.8, 3.3, 2.3), rot(0, 0, -16), blend=1.3, comb=(0, -1, 0)),
        Ellipsoid('shoulderR', (3.4, -5.4, -1.8), (1.8, 3.3, 2.3), rot(0, 0, 16), blend=1.3, comb=(0, -1, 0)),
        Cone('legL', (-2.9, -7.0, 1.3), (-2.5, -14.5, 2.7), 1.7, 1.4, blend=0.6, comb=(0, -1, 0)),
        Cone('legR', (2.9, -7.0, 1.3), (2.5, -14.5, 2.7), 1.7, 1.4, blend=0.6, comb=(0, -1, 0)),
        Cone('neck', (0.0, 0.2, -1.6), (0.0, -4.6, -1.3), 3.3, 3.9, blend=1.6, comb=(0, -1, 0.3)),
        Ellipsoid('ruff', (0.0, -3.3, 1.0), (2.9, 2.3, 2.2), blend=1.2, comb=(0, -1, 0.5), fluff=2.2),
    ]
    return Body(parts + HEAD.parts())


class Portrait(cp.Scene):
    seed = 3
    tmax = 200
    fur_len = 0.17
    shadow_k = 5.0
    body_ao = 0.9
    env_ao = 2.0
    streak = 1.1
    streak_len = 5
    fur_scale = 1.0
    sheen = 0.09
    grain = 0.02
    soften = 0.4
    BACK_Z = -5.0
    bound = ((0, -2, 0), 17)

    def __init__(self):
        self.body = build_body()
        self.names = [p.name for p in self.body.parts]
        self.light = cp.norm(v3(0.24, 0.74, 0.63))
        self.key = v3(1.05, 1.0, 0.94) * 1.6
        self.sky = v3(0.9, 0.92, 0.98) * 0.42
        self.noise = cp.Noise(31)
        self.noise2 = cp.Noise(77)

    def camera(self, w, h):
        return cp.Camera((-0.1, -0.3, 108), (-0.1, -0.3, 0), 15.9, w, h)

    def env(self, origin, dirs):
        # a white paper backdrop, a plane facing the camera
        t = (self.BACK_Z - origin[2]) / dirs[:, 2]
        P = origin + dirs * t[:, None]
        N = np.broadcast_to(v3(0, 0, 1), P.shape)
        # paper falls off gently away from the light
        fall = 0.93 - 0.035 * np.clip((4 - P[:, 0]) / 14, -1, 1) - 0.02 * np.clip(-P[:, 1] / 10, -1, 1)
        A = np.outer(fall, v3(0.80, 0.79, 0.77))
        return t, P, N, A

    def w(self, wts, *names):
        return sum(wts[self.names.index(n)] for n in names)

    def coat(self, P, N, wts):
        n = len(P)
        black = v3(0.028, 0.022, 0.018)
        red = v3(0.42, 0.13, 0.028)
        ginger = v3(0.62, 0.30, 0.09)
        # patches of red and black, brindled at their edges
        big = self.noise.fbm(P, 0.3, 4)
        fine = self.noise2.fbm(P, 1.3, 3)
        x = P[:, 0]
        y = P[:, 1]
        # a split face: red down the cat's left cheek and the nose bridge
        face = self.w(wts, 'hcheeks', 'hmuzzle', 'hpadL', 'hpadR', 'hbrow', 'hbridge', 'hchin', 'hskull')
        bias = 0.10 * face * np.tanh(x * 1.2) + 0.26 * face * np.exp(-(x / 0.7) ** 2) * (y > -0.35) * (y < 3.8)
        t = smoothstep(0.46, 0.72, big + 0.55 * (fine - 0.5) + bias)
        alb = mix(black[None, :], red[None, :], t[:, None])
        alb = mix(alb, ginger[None, :], (smoothstep(0.6, 0.75, fine) * t)[:, None] * 0.6)
        fur = np.ones(n)
        gloss = np.full(n, 0.08)

        HEAD.paint(P, N, wts, self.names, alb, fur, gloss, self.noise)
        return alb, fur, gloss

    def post(self, img, depth, alpha, cam):
        return img


def main():
    cp.run(Portrait(), svg)


def whiskers():
    return HEAD.whiskers(Portrait().camera(280, 200))


MX = 145    # the male sign's circle, between the ears


def svg(uri):
    out = SVG.replace('@PHOTO@', uri).replace('@WHISKERS@', whiskers())
    for k in (16, 15, 7, 6):
        out = out.replace(f'@MX{k}@', str(MX + k))
    return out.replace('@MX@', str(MX))


SVG = '''<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="280" height="200" viewBox="0 0 280 200">
<!-- Fortune picture 3: head and chest of a tortoiseshell cat looking straight at the camera with wide amber eyes, on white.
     The photograph and the whiskers are made by tools/catphoto/image3.py: change that and run it again rather than this file. -->
<defs>
  <linearGradient id="face" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#d65a00"/><stop offset="1" stop-color="#b84200"/>
  </linearGradient>
  <!-- a raised bevel lit from above, as the cat is: bright on the edges that
       face the light, darker orange on the others -->
  <filter id="bevel" x="-5%" y="-5%" width="110%" height="110%" color-interpolation-filters="sRGB">
    <feGaussianBlur in="SourceAlpha" stdDeviation="1.1" result="soft"/>
    <feDiffuseLighting in="soft" surfaceScale="2.6" diffuseConstant="1" lighting-color="#fff" result="lit">
      <feDistantLight azimuth="-70" elevation="52"/>
    </feDiffuseLighting>
    <feComposite in="SourceGraphic" in2="lit" operator="arithmetic" k1="1.05" k2="0.2" k3="0" k4="0"/>
  </filter>
  <filter id="drop" x="-10%" y="-10%" width="130%" height="130%">
    <feGaussianBlur stdDeviation="1.6"/>
  </filter>
</defs>
<image width="280" height="200" xlink:href="@PHOTO@"/>
@WHISKERS@
<g id="luck-fill" class="rank" font-family="Noto Sans CJK JP" font-weight="700" font-size="86" fill="url(#face)" filter="url(#bevel)">
  <text x="2" y="82">爆</text><text x="190" y="186">吉</text>
</g>
<g filter="url(#bevel)">
  <g id="male" fill="none" stroke="#d25600" stroke-width="4.2" stroke-linecap="round" stroke-linejoin="round">
    <circle cx="@MX@" cy="22" r="8"/><path d="M@MX6@,16 L@MX15@,7 M@MX7@,6 L@MX16@,6 L@MX16@,15"/>
  </g>
  <g id="stars" fill="url(#face)" stroke="#d25600" stroke-width="1.2" stroke-linejoin="round">
    <path id="star" d="M250,12 L254.2,23.2 L266.2,23.7 L256.8,31.2 L260,42.8 L250,36.1 L240,42.8 L243.2,31.2 L233.8,23.7 L245.8,23.2 Z"/>
    <use xlink:href="#star" transform="translate(-220,132)"/>
  </g>
</g>
</svg>
'''

if __name__ == '__main__':
    main()
