#!/usr/bin/python3
"""Fortune picture 3: head and chest of a tortoiseshell cat looking straight
at the camera with wide amber eyes, on a white studio backdrop; lit from above
the camera, a little to the right, its soft shadow falls on the backdrop
below and to the left.

    tools/catphoto/image3.py [--preview] > assets/src/Image3.svg
"""
import sys

import numpy as np

import catphoto as cp
from catphoto import Body, Cone, Ellipsoid, Head, v3, rot, smoothstep, mix

# wide amber eyes: round pupils (soft studio light, not sun), the lids well open
HEAD = Head('h', iris=('#8a4a06', '#e8a422'), nose='#7a4640', skin=('#a06a60', '#2a1210'),
            pupil=(0.36, 0.5), lid=0.98)
HEAD.eye_depth = 0.06
# a longer muzzle under a bridge, the nose below the eyes, the eyes a size smaller
HEAD.muzzle_drop = 0.45
HEAD.cheek_fluff = 2.2
HEAD.EYE_R = 1.3
HEAD.EYES = [v3(-1.75, 1.25, 2.4), v3(1.75, 1.25, 2.4)]


def build_body():
    parts = [
        Ellipsoid('torso', (-1.6, -12.0, -7.0), (4.4, 6.0, 8.5), rot(0, 18, 0), comb=(0, -1, -0.3), fluff=1.8),
        Ellipsoid('chest', (0.0, -7.0, -1.6), (3.1, 4.6, 3.6), rot(0, 10, 0), blend=1.2, comb=(0, -1, 0.2), fluff=1.6),
        # the shoulder blades stand out wider than the neck, so the head sits on a
        # neck between shoulders rather than straight on the chest
        Ellipsoid('shoulderL', (-4.1, -7.5, -2.9), (2.3, 3.8, 2.6), rot(0, 0, -22), blend=2.0, comb=(0.2, -1, 0), fluff=1.6),
        Ellipsoid('shoulderR', (4.1, -7.5, -2.9), (2.3, 3.8, 2.6), rot(0, 0, 22), blend=2.0, comb=(-0.2, -1, 0), fluff=1.6),
        Cone('legL', (-2.9, -7.0, 1.3), (-2.5, -14.5, 2.7), 1.7, 1.4, blend=0.6, comb=(0, -1, 0)),
        Cone('legR', (2.9, -7.0, 1.3), (2.5, -14.5, 2.7), 1.7, 1.4, blend=0.6, comb=(0, -1, 0)),
        Cone('neck', (0.0, 0.2, -1.8), (0.0, -4.6, -1.6), 3.0, 3.6, blend=1.6, comb=(0, -1, 0.3)),
        Ellipsoid('ruff', (0.0, -3.3, 1.0), (2.9, 2.3, 2.2), blend=1.2, comb=(0, -1, 0.5), fluff=2.2),
    ]
    return Body(parts + HEAD.parts())


class Portrait(cp.Scene):
    seed = 3
    tmax = 200
    fur_len = 0.26
    shadow_k = 5.0
    body_ao = 0.9
    env_ao = 2.0
    streak = 0.95
    streak_len = 3
    fur_scale = 0.8
    sheen = 0.05
    grain = 0.02
    soften = 0.4
    BACK_Z = -5.0
    bound = ((0, -2, 0), 17)

    def __init__(self):
        self.body = build_body()
        self.names = [p.name for p in self.body.parts]
        self.light = cp.norm(v3(0.38, 0.47, 0.80))
        self.key = v3(1.05, 1.0, 0.94) * 1.6
        self.sky = v3(0.9, 0.92, 0.98) * 0.42
        self.noise = cp.Noise(31)
        self.noise2 = cp.Noise(77)

    def camera(self, w, h):
        # head and chest: the frame cuts across the chest, below the shoulders
        return cp.Camera((-0.1, 1.3, 108), (-0.1, 1.3, 0), 15.2, w, h)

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
        red = v3(0.36, 0.13, 0.04)
        ginger = v3(0.52, 0.27, 0.10)
        # patches of red and black, brindled at their edges
        big = self.noise.fbm(P, 0.3, 4)
        # the patches break up along the hair, which runs mostly downwards
        fine = self.noise2.fbm(P * v3(1.0, 0.5, 1.0), 1.3, 3)
        x = P[:, 0]
        y = P[:, 1]
        # a split face: red down the cat's left cheek and the nose bridge
        face = self.w(wts, 'hcheeks', 'hmuzzle', 'hpadL', 'hpadR', 'hbrow', 'hbridge', 'hchin', 'hskull')
        bias = 0.10 * face * np.tanh(x * 1.2) + 0.26 * face * np.exp(-(x / 0.7) ** 2) * (y > -0.35) * (y < 3.8)
        # ginger on the near pad and the chin, so the muzzle shows its shape
        # rather than sinking into black
        mz = self.w(wts, 'hmuzzle', 'hpadR', 'hchin')
        bias = bias + 0.22 * mz * smoothstep(-0.6, 0.6, x + 0.5 * (fine - 0.5))
        # tortoiseshell is brindled: red and black hairs mix at every scale,
        # so the patches break up into flecks that follow the fur
        hair = self.noise.fbm(P * v3(2.6, 0.9, 2.6), 1.6, 2)
        t = smoothstep(0.42, 0.74, big + 0.6 * (fine - 0.5) + 0.2 * (hair - 0.5) + bias)
        alb = mix(black[None, :], red[None, :], t[:, None])
        alb = mix(alb, ginger[None, :], (smoothstep(0.6, 0.75, fine) * t)[:, None] * 0.6)
        fur = np.ones(n)
        gloss = np.full(n, 0.08)

        HEAD.paint(P, N, wts, self.names, alb, fur, gloss, self.noise)
        return alb, fur, gloss

    def post(self, img, depth, alpha, cam):
        # the backdrop has a light of its own, as in a studio, so the cat's
        # shadow on it is a soft pale grey rather than a dark slab
        H, W_ = depth.shape
        t, P, N, A = self.env(cam.eye, cam.rays())
        lit = (A * (self.key * max(self.light[2], 0) + self.sky)).reshape(H, W_, 3)
        back = (1 - alpha)[..., None]
        img = img * (1 - 0.55 * back) + lit * 0.55 * back
        # a long lens close up: the eyes are sharp, the ears, the cheeks' edges
        # and the shoulders behind them soften with their distance from that
        # plane; the backdrop is plain, so it is blurred alike
        focus = np.linalg.norm(cam.eye - HEAD.w(HEAD.EYES[0])) - HEAD.EYE_R
        d = np.where(np.isfinite(depth), depth, focus + 20)
        coc = np.clip(np.abs(d - focus) / d * 10.0, 0, 1.0) * (W_ / 560)
        levels = np.array([0.0, 0.75, 1.5, 3.0]) * (W_ / 560)
        stack = [img] + [cp.blur(img, s) if s > 0.3 else img for s in levels[1:]]
        idx = np.clip(np.searchsorted(levels, coc) - 1, 0, len(levels) - 2)
        f = np.clip((coc - levels[idx]) / (levels[idx + 1] - levels[idx]), 0, 1)
        out = np.zeros_like(img)
        for i in range(len(levels) - 1):
            m = (idx == i)[..., None]
            out += m * (stack[i] * (1 - f[..., None]) + stack[i + 1] * f[..., None])
        return out


def main():
    preview = '--preview' in sys.argv
    if '--png' in sys.argv:
        img = cp.render(Portrait(), 560, 400, ss=1)
        sys.stdout.buffer.write(cp.png_bytes(cp.to8(cp.to_srgb(img))))
        return
    scene = Portrait()
    if preview:
        img = cp.render(scene, 280, 200, ss=1)
    else:
        img = cp.render(scene, 560, 400, ss=1)
    rgb = cp.to8(cp.to_srgb(img))
    if preview:
        sys.stdout.buffer.write(cp.png_bytes(rgb))
        return
    sys.stdout.write(svg(cp.data_uri(rgb)))


def whiskers():
    return HEAD.whiskers(Portrait().camera(280, 200), reach=0.78)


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
    <stop offset="0" stop-color="#cc5200"/><stop offset="1" stop-color="#ac3c00"/>
  </linearGradient>
  <!-- the lettering stands a little off the backdrop, lit by the cat's key
       light (above and to the right, in front): a raised bevel bright on the
       edges that face it, and a soft shadow cast down and to the left on the
       backdrop, as the cat's is -->
  <filter id="bevel" x="-5%" y="-5%" width="110%" height="110%" color-interpolation-filters="sRGB">
    <feGaussianBlur in="SourceAlpha" stdDeviation="1.1" result="soft"/>
    <feDiffuseLighting in="soft" surfaceScale="2.6" diffuseConstant="1" lighting-color="#fff" result="lit">
      <feDistantLight azimuth="-51" elevation="53"/>
    </feDiffuseLighting>
    <feComposite in="SourceGraphic" in2="lit" operator="arithmetic" k1="1.05" k2="0.2" k3="0" k4="0"/>
  </filter>
  <filter id="cast" x="-15%" y="-15%" width="130%" height="130%">
    <feGaussianBlur in="SourceAlpha" stdDeviation="2.2"/>
    <feOffset dx="-4.5" dy="5.5"/>
    <feComponentTransfer><feFuncA type="linear" slope="0.24"/></feComponentTransfer>
  </filter>
</defs>
<image width="280" height="200" xlink:href="@PHOTO@"/>
@WHISKERS@
<g filter="url(#cast)" font-family="Noto Sans CJK JP" font-weight="700" font-size="86">
  <text x="2" y="82">爆</text><text x="190" y="186">吉</text>
  <g fill="none" stroke="#000" stroke-width="4.2"><circle cx="@MX@" cy="22" r="8"/><path d="M@MX6@,16 L@MX15@,7 M@MX7@,6 L@MX16@,6 L@MX16@,15"/></g>
  <use xlink:href="#star"/><use xlink:href="#star" transform="translate(-220,132)"/>
</g>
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
