#!/usr/bin/python3
"""Fortune picture 3: head and chest of a tortoiseshell cat looking straight
at the camera with wide amber eyes, on a white studio backdrop; lit from the
upper left, its soft shadow falling on the backdrop to the lower right.

    tools/catphoto/image3.py [--preview] > assets/src/Image3.svg
"""
import sys

import numpy as np

import catphoto as cp
from catphoto import Body, Cone, Ellipsoid, v3, rot, smoothstep, mix

EYE_R = 1.42
EYES = [v3(-1.8, 1.05, 2.45), v3(1.8, 1.05, 2.45)]


def build_body():
    face = dict(comb_from=(0, -0.3, 6))   # face fur radiates from the nose
    parts = [
        Ellipsoid('torso', (-3.4, -10.5, -6.5), (5.6, 6.2, 8.5), rot(0, 32, 0), comb=(0, -1, -0.3)),
        Ellipsoid('chest', (0.0, -6.8, -0.6), (3.7, 4.6, 3.9), rot(0, 10, 0), blend=1.4, comb=(0, -1, 0.2)),
        Ellipsoid('shoulderL', (-3.7, -5.7, -1.4), (2.2, 3.6, 2.6), rot(0, 0, -14), blend=1.3, comb=(0, -1, 0)),
        Ellipsoid('shoulderR', (3.7, -5.7, -1.4), (2.2, 3.6, 2.6), rot(0, 0, 14), blend=1.3, comb=(0, -1, 0)),
        Cone('legL', (-2.9, -7.8, 0.5), (-2.5, -14.5, 1.5), 1.75, 1.4, blend=0.9, comb=(0, -1, 0)),
        Cone('legR', (2.9, -7.8, 0.5), (2.5, -14.5, 1.5), 1.75, 1.4, blend=0.9, comb=(0, -1, 0)),
        Cone('neck', (0.0, 0.2, -1.6), (0.0, -4.6, -1.3), 3.3, 3.9, blend=1.6, comb=(0, -1, 0.3)),
        Ellipsoid('ruff', (0.0, -3.4, 1.1), (3.0, 2.4, 2.3), blend=1.3, comb=(0, -1, 0.5)),
        Ellipsoid('skull', (0.0, 1.9, -0.4), (3.9, 3.4, 3.7), blend=0.0, comb=(0, 1, -0.6)),
        Ellipsoid('cheeks', (0.0, 0.25, 0.2), (4.75, 2.9, 3.3), blend=1.3, **face),
        Ellipsoid('brow', (0.0, 2.2, 2.0), (2.9, 1.4, 1.7), blend=0.9, comb=(0, 1, 0)),
        Ellipsoid('muzzle', (0.0, -0.75, 2.9), (1.9, 1.35, 1.5), blend=0.7, **face),
        Ellipsoid('padL', (-0.85, -0.95, 3.35), (1.05, 0.85, 0.9), blend=0.35, comb=(-1, -0.2, 0.3)),
        Ellipsoid('padR', (0.85, -0.95, 3.35), (1.05, 0.85, 0.9), blend=0.35, comb=(1, -0.2, 0.3)),
        Ellipsoid('chin', (0.0, -1.95, 2.45), (1.05, 0.7, 0.9), blend=0.5, comb=(0, -1, 0)),
        Ellipsoid('bridge', (0.0, 0.55, 3.35), (0.8, 1.3, 0.8), blend=0.6, comb=(0, 1, 0)),
        Cone('nose', (0.0, -0.02, 4.0), (0.0, -0.5, 4.05), 0.42, 0.12, squash=((0, 0.3, 1), 0.55), blend=0.25, material='nose', comb=(0, 1, 0)),
        Ellipsoid('noseW', (0.0, 0.0, 3.9), (0.62, 0.26, 0.35), blend=0.25, material='nose', comb=(0, 1, 0)),
        Cone('earL', (-2.55, 3.9, -0.6), (-3.85, 7.7, -1.1), 1.95, 0.22, squash=((-0.35, 0.05, 1), 0.32),
             blend=0.7, comb=(0, 1, 0), material='ear'),
        Cone('earR', (2.55, 3.9, -0.6), (3.85, 7.7, -1.1), 1.95, 0.22, squash=((0.35, 0.05, 1), 0.32),
             blend=0.7, comb=(0, 1, 0), material='ear'),
        Ellipsoid('eyeL', EYES[0], (EYE_R,) * 3, material='eye', fur=0),
        Ellipsoid('eyeR', EYES[1], (EYE_R,) * 3, material='eye', fur=0),
    ]
    return Body(parts)


class Portrait(cp.Scene):
    seed = 3
    tmax = 200
    fur_len = 0.26
    shadow_k = 5.0
    body_ao = 0.9
    env_ao = 2.0
    streak = 1.0
    streak_len = 7
    fur_scale = 1.0
    sheen = 0.10
    BACK_Z = -5.0
    bound = ((0, -2, 0), 17)

    def __init__(self):
        self.body = build_body()
        self.names = [p.name for p in self.body.parts]
        self.light = cp.norm(v3(0.32, 0.55, 0.77))
        self.key = v3(1.05, 1.0, 0.94) * 1.6
        self.sky = v3(0.9, 0.92, 0.98) * 0.55
        self.noise = cp.Noise(31)
        self.noise2 = cp.Noise(77)

    def camera(self, w, h):
        return cp.Camera((0.6, -0.5, 100), (0.6, -0.5, 0), 15.9, w, h)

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
        fine = self.noise2.fbm(P * v3(1.0, 0.45, 1.0), 1.6, 3)
        x = P[:, 0]
        y = P[:, 1]
        # a split face: red down the cat's left cheek and the nose bridge
        face = self.w(wts, 'cheeks', 'muzzle', 'padL', 'padR', 'brow', 'bridge', 'chin', 'skull')
        bias = 0.10 * face * np.tanh(x * 1.2) + 0.26 * face * np.exp(-(x / 0.75) ** 2) * (y > -2.3) * (y < 3.8)
        t = smoothstep(0.50, 0.66, big + 0.45 * (fine - 0.5) + bias)
        alb = mix(black[None, :], red[None, :], t[:, None])
        alb = mix(alb, ginger[None, :], (smoothstep(0.6, 0.75, fine) * t)[:, None] * 0.6)
        fur = np.ones(n)
        gloss = np.full(n, 0.08)

        # inner ear: pale pink skin with fine hair, deeper towards its hollow
        ear = self.w(wts, 'earL', 'earR')
        facing = np.clip(N[:, 2] * 1.2 - np.abs(N[:, 0]) * 0.2, 0, 1)
        for sx, name in ((-1, 'earL'), (1, 'earR')):
            part = self.body.parts[self.names.index(name)]
            a, b = part.a, part.b
            ab = b - a
            s = np.clip(((P - a) @ ab) / (ab @ ab), 0, 1)
            side = np.abs((P[:, 0] - (a[0] + ab[0] * s)))
            inner = (side < (1.35 * (1 - s) + 0.05)) & (P[:, 2] > -1.1) & (s < 0.92)
            k = inner * smoothstep(0.2, 0.7, facing) * self.w(wts, name)
            hollow = smoothstep(0.0, 1.0, 1 - side / (1.35 * (1 - s) + 0.05))
            skin = mix(v3(0.40, 0.19, 0.15)[None, :], v3(0.10, 0.04, 0.03)[None, :], smoothstep(0.0, 0.8, hollow * (1 - s))[:, None])
            tuft = smoothstep(0.55, 0.85, self.noise2(P * v3(6, 1.2, 6), 1.0)) * smoothstep(0.45, 0.05, hollow)
            skin = mix(skin, v3(0.55, 0.42, 0.32)[None, :], tuft[:, None] * 0.8)
            alb = mix(alb, skin, k[:, None])
            fur = fur * (1 - 0.4 * k)

        # eyelids: a black rim round each eye
        for e in EYES:
            d = np.linalg.norm(P - e, axis=1)
            rim = smoothstep(EYE_R + 0.32, EYE_R + 0.06, d) * (1 - self.w(wts, 'eyeL', 'eyeR'))
            alb = mix(alb, v3(0.01, 0.008, 0.007)[None, :], rim[:, None])
            fur = fur * (1 - 0.8 * rim)

        # the eyes: amber irises with a darker ring, a wide black pupil
        eye = self.w(wts, 'eyeL', 'eyeR')
        ie = eye > 0.5
        if ie.any():
            best = None
            for e in EYES:
                d = P[ie] - e
                best = d if best is None else np.where((np.linalg.norm(d, axis=1) < np.linalg.norm(best, axis=1))[:, None], d, best)
            rx = best[:, 0] / (0.86 * EYE_R)
            ry = best[:, 1] / (0.86 * EYE_R)
            r = np.sqrt(rx * rx + ry * ry)
            ang = np.arctan2(ry, rx)
            fib = self.noise(np.stack([np.cos(ang) * 6, np.sin(ang) * 6, r * 2.2], axis=1), 1.5)
            iris = mix(v3(0.62, 0.26, 0.015)[None, :], v3(0.85, 0.52, 0.06)[None, :], (smoothstep(0.95, 0.35, r) * (0.6 + 0.6 * fib))[:, None])
            iris = mix(iris, v3(0.16, 0.05, 0.005)[None, :], smoothstep(0.72, 0.98, r)[:, None])
            pupil = smoothstep(1.05, 0.95, np.sqrt((rx / 0.36) ** 2 + (ry / 0.76) ** 2))
            iris = mix(iris, v3(0.004, 0.003, 0.003)[None, :], pupil[:, None])
            alb[ie] = iris
            fur[ie] = 0
            gloss[ie] = 3.0

        # nose leather, and the mouth line under it
        nose = self.w(wts, 'nose', 'noseW')
        alb = mix(alb, v3(0.13, 0.05, 0.045)[None, :], smoothstep(0.3, 0.7, nose)[:, None])
        gloss = gloss + 0.25 * nose
        fur = fur * (1 - nose)
        front = P[:, 2] > 2.6
        ax = np.abs(x)
        philtrum = (ax < 0.07) & (y < -0.5) & (y > -1.25)
        curve = -1.25 - 0.28 * np.sin(np.clip(ax / 1.1, 0, 1) * np.pi) + 0.05 * ax
        mouth = (np.abs(y - curve) < 0.06) & (ax < 1.15)
        line = (philtrum | mouth) & front
        alb[line] = v3(0.01, 0.008, 0.007)
        return alb, fur, gloss

    def post(self, img, depth, alpha, cam):
        return img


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
    """White whiskers from the pads and above the eyes, as strokes over the photograph."""
    cam = Portrait().camera(280, 200)
    out = []
    for side in (-1, 1):
        for i in range(5):
            a = v3(side * (0.75 + 0.16 * i), -0.72 - 0.13 * i, 3.95 - 0.1 * i)
            b = v3(side * (7.6 - 0.45 * i), -0.2 - 1.05 * i, 1.6)
            c = (a + b) / 2 + v3(0, 0.55 - 0.1 * i, 0.8)
            (ax, ay), (bx, by), (cx, cy) = cam.project(np.stack([a, b, c]))
            w = 0.62 - 0.05 * i
            out.append(f'<path d="M{ax:.1f},{ay:.1f} Q{cx:.1f},{cy:.1f} {bx:.1f},{by:.1f}" stroke-width="{w:.2f}"/>')
    return '\n    '.join(out)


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
    <stop offset="0" stop-color="#e06000"/><stop offset="1" stop-color="#c24800"/>
  </linearGradient>
  <!-- a raised bevel lit from the upper right, as the cat is: bright on the
       edges that face the light, darker orange on the others -->
  <filter id="bevel" x="-5%" y="-5%" width="110%" height="110%" color-interpolation-filters="sRGB">
    <feGaussianBlur in="SourceAlpha" stdDeviation="1.1" result="soft"/>
    <feDiffuseLighting in="soft" surfaceScale="2.6" diffuseConstant="1" lighting-color="#fff" result="lit">
      <feDistantLight azimuth="-45" elevation="52"/>
    </feDiffuseLighting>
    <feComposite in="SourceGraphic" in2="lit" operator="arithmetic" k1="1.05" k2="0.2" k3="0" k4="0"/>
  </filter>
  <filter id="drop" x="-10%" y="-10%" width="130%" height="130%">
    <feGaussianBlur stdDeviation="1.6"/>
  </filter>
</defs>
<image width="280" height="200" xlink:href="@PHOTO@"/>
<g stroke="#f6f1e8" fill="none" stroke-linecap="round" opacity="0.88">
    @WHISKERS@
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
