#!/usr/bin/python3
# SPDX-License-Identifier: MIT

"""The title picture: three cats resting on sunlit bare earth in front of a
leafy shrub, low green plants close to the lens along the bottom.  Sun from
the upper left; the shrub, far behind, and the plants, close in front, are
out of focus.  The lettering (the program's name, the year and the credit)
is drawn over it as vector.

    tools/catphoto/title.py > assets/src/title.svg
    tools/catphoto/title.py --png > preview.png      (the photograph alone)
    tools/catphoto/title.py --preview > small.png    (quick, at the stored size)
"""
import numpy as np

import catphoto as cp
from catphoto import v3, smoothstep
from father import Father

CAM_EYE = v3(0.0, 72.0, 100.0)
CAM_AT = v3(0.0, 0.0, -8.0)
SHRUB_Z = -62.0

# 父ちゃん at the front on the left, a black-and-white cat behind him on the
# right facing the other way, an orange-and-white one further back on the left
CATS = [
    Father(origin=v3(-15.0, 0.0, 26.0), heading=v3(1.0, 0.0, 0.12), look_at=CAM_EYE,
           crown=(-0.15, 0.45, 1.0), prefix='a'),
    Father(origin=v3(33.0, 0.0, 19.0), heading=v3(-1.0, 0.0, 0.05), look_at=CAM_EYE + v3(10, 0, 0),
           crown=(0.2, 0.2, 1.0), prefix='b',
           tail=[(-27.5, 1.0, 2.4, 1.85), (-33.5, -1.5, 1.75, 1.7), (-37.5, -5.5, 1.55, 1.55), (-38.5, -10.5, 1.4, 1.3)]),
    Father(origin=v3(-42.0, 0.0, -16.0), heading=v3(1.0, 0.0, -0.25), look_at=CAM_EYE + v3(0, 0, 0),
           crown=(-0.3, 0.6, 1.0), prefix='c'),
]
PALETTES = [
    dict(black=v3(0.03, 0.026, 0.024), orange=v3(0.62, 0.26, 0.06), white=v3(0.80, 0.78, 0.74)),
    dict(black=v3(0.025, 0.024, 0.024), orange=v3(0.03, 0.028, 0.027), white=v3(0.82, 0.81, 0.79), spread=1.35),
    dict(black=v3(0.36, 0.12, 0.03), orange=v3(0.66, 0.30, 0.08), white=v3(0.82, 0.78, 0.72), spread=1.25),
]


class Garden(cp.Scene):
    seed = 2002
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
    grain = 0.025

    def __init__(self):
        parts = []
        for cat in CATS:
            parts += cat.body.parts
        self.body = cp.Body(parts)
        self.names = [p.name for p in parts]
        for cat in CATS:
            cat.names = self.names
        self.light = cp.norm(v3(-0.6, 0.65, 0.45))
        self.key = v3(1.0, 0.95, 0.84) * 1.9
        self.sky = v3(0.75, 0.85, 1.0) * 0.3
        self.noise = cp.Noise(21)
        self.noise2 = cp.Noise(22)
        # one sphere round all three cats
        bounds = [cat.bound() for cat in CATS]
        centre = np.mean([c for c, r in bounds], axis=0)
        self.bound = (centre, max(np.linalg.norm(c - centre) + r for c, r in bounds))

    def camera(self, w, h):
        return cp.Camera(CAM_EYE, CAM_AT, 50.0, w, h)

    def env(self, origin, dirs):
        with np.errstate(divide='ignore', invalid='ignore'):
            tg = np.where(dirs[:, 1] < -1e-6, -origin[1] / dirs[:, 1], np.inf)
            tw = np.where(dirs[:, 2] < -1e-6, (SHRUB_Z - origin[2]) / dirs[:, 2], np.inf)
        ground = tg < tw
        t = np.minimum(tg, tw)
        P = origin + dirs * t[:, None]
        N = np.where(ground[:, None], v3(0, 1, 0)[None, :], v3(0, 0, 1)[None, :])
        xz = P * v3(1, 0, 1)
        # packed earth: fine grit, a few pebbles, paler where it is dry
        dirt = (0.82 + 0.3 * (self.noise.fbm(xz, 0.04, 4) - 0.5) + 0.22 * (self.noise2(xz, 1.4) - 0.5)
                + 0.14 * (self.noise2(xz, 4.0) - 0.5))
        pebble = smoothstep(0.78, 0.84, self.noise(xz, 0.7)) * 0.25
        earth = np.outer(dirt + pebble, v3(0.58, 0.41, 0.24))
        # the shrub: leaves in clumps, light where the sun catches them
        xy = P * v3(1, 1, 0)
        leaf = self.noise.fbm(xy, 0.16, 4)
        fine = self.noise2(xy, 0.9)
        leaves = np.outer(0.35 + 1.3 * smoothstep(0.35, 0.75, leaf) * (0.6 + 0.6 * fine), v3(0.07, 0.16, 0.035))
        # the shrub meets the earth in shade
        foot = smoothstep(0.0, 12.0, P[:, 1])
        leaves = leaves * (0.35 + 0.65 * foot)[:, None]
        A = np.where(ground[:, None], earth, leaves)
        # the shrub's shade reaches out over the back of the earth
        shade = smoothstep(SHRUB_Z + 30.0, SHRUB_Z + 5.0, P[:, 2] + 0.2 * P[:, 0])
        A = A * (1 - 0.55 * shade * ground)[:, None]
        return t, P, N, A

    def coat(self, P, N, wts):
        alb = np.zeros((len(P), 3))
        fur = np.zeros(len(P))
        gloss = np.zeros(len(P))
        for cat, pal in zip(CATS, PALETTES):
            own = cat.W(wts, '')
            if not np.any(own > 1e-4):
                continue
            a, f, g = cat.coat(P, N, wts, self.noise, self.noise2, **pal)
            alb += a * own[:, None]
            fur += f * own
            gloss += g * own
        for cat in CATS:
            cat.paint_face(P, N, wts, alb, fur, gloss, self.noise)
        return alb, fur, gloss

    def post(self, img, depth, alpha, cam):
        H, W_ = depth.shape
        k = W_ / 560
        # depth of field: focused on the cats; the shrub behind is soft
        focus = np.linalg.norm(CAM_EYE - v3(-5, 5, 5))
        d = np.where(np.isfinite(depth), depth, 1e4)
        coc = np.clip(np.abs(1 - focus / d) * 10.0 * k, 0, 6 * k)
        img = cp.depth_of_field(img, alpha, coc, [0.0, 1.5, 3.0, 4.5, 6.0], k)
        # low plants just in front of the lens: broad leaves along the bottom,
        # thickest on the right under the credit, far out of focus, lit from
        # the upper left
        yy, xx = np.mgrid[0:H, 0:W_]
        u, v = xx / W_, yy / H
        rng = np.random.default_rng(20)
        cover = np.zeros((H, W_))
        green = np.zeros((H, W_, 3))
        for i in range(110):
            side = rng.random()
            cx = rng.uniform(0.52, 1.05) if side < 0.75 else rng.uniform(-0.05, 0.2)
            cy = rng.uniform(0.93, 1.08) - (0.14 if cx > 0.52 else 0.0) * rng.random()
            ang = np.radians(rng.uniform(-150, -30))
            ln = rng.uniform(0.06, 0.13)
            wd = ln * rng.uniform(0.32, 0.45)
            ca, sa = np.cos(ang), np.sin(ang)
            du, dv = (u - cx) * W_ / H, v - cy
            along = (du * ca + dv * sa) / ln
            across = (-du * sa + dv * ca) / wd
            # a leaf: pointed at the tip, round at the base, a midrib
            inside = (along > 0) & (along < 1) & (np.abs(across) < np.sin(np.pi * np.clip(along, 0, 1) ** 0.8))
            lit = 0.55 + 0.5 * (-ca * 0.6 - sa * 0.8) * across + 0.35 * (1 - along) + 0.2 * rng.random()
            lit = lit * (1 - 0.35 * np.exp(-(across / 0.12) ** 2))
            tone = rng.uniform(0.7, 1.3)
            col = np.stack([0.022 * lit * tone, 0.08 * lit, 0.014 * lit], axis=-1)
            green = np.where(inside[..., None], col, green)
            cover = np.maximum(cover, inside)
        cover = cp.blur(cover, 2.2 * k)
        green = cp.blur(green, 2.2 * k) / np.maximum(cp.blur((green.sum(-1) > 0).astype(float), 2.2 * k), 1e-3)[..., None]
        img = img * (1 - cover[..., None]) + green * cover[..., None]
        vign = 1 - 0.35 * ((u - 0.5) ** 2 + (v - 0.5) ** 2) * 2.0
        return img * vign[..., None]


def main():
    scene = Garden()

    def svg(uri):
        cam = scene.camera(280, 200)
        extras = []
        for cat in CATS:
            extras.append(cat.head.whiskers(cam, opacity=0.8))
            extras.append(cat.catchlights(cam, scene.light, r=0.5))
        out = SVG.replace('@PHOTO@', uri).replace('@WHISKERS@', '\n'.join(extras))
        return out

    cp.run(scene, svg)


SVG = '''<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="280" height="200" viewBox="0 0 280 200">
<!-- Title picture: three cats resting on sunlit earth in front of a shrub, with the program name, the year and the credit.
     The photograph and the whiskers are made by tools/catphoto/title.py: change that and run it again rather than this file. -->
<defs>
  <filter id="blur1"><feGaussianBlur stdDeviation="0.8"/></filter>
</defs>
<image width="280" height="200" xlink:href="@PHOTO@"/>
@WHISKERS@
<g id="name" font-family="Noto Sans CJK JP" font-weight="900">
  <text transform="translate(8,55) scale(1.26,1)" font-size="50" letter-spacing="-2.5" fill="#103a8c" opacity="0.55" filter="url(#blur1)" stroke="#103a8c" stroke-width="6" stroke-linejoin="round">ポロメア</text>
  <g id="name-fill"><text transform="translate(4,50) scale(1.26,1)" font-size="50" letter-spacing="-2.5" fill="#b8f4ff" stroke="#1d4fc0" stroke-width="5" stroke-linejoin="round" paint-order="stroke">ポロメア</text></g>
</g>
<g id="year" font-family="Noto Sans CJK JP" font-weight="900">
  <text x="107" y="109" font-size="56" fill="#103a8c" opacity="0.55" filter="url(#blur1)" stroke="#103a8c" stroke-width="6" stroke-linejoin="round" letter-spacing="-16">２００２</text>
  <g id="year-fill"><text x="103" y="104" font-size="56" fill="#b8f4ff" stroke="#1d4fc0" stroke-width="5" stroke-linejoin="round" paint-order="stroke" letter-spacing="-16">２００２</text></g>
</g>
<g id="credit" font-family="Noto Sans CJK JP" font-weight="700" font-size="17.5">
  <text x="153" y="186.5" fill="#2a1a08" stroke="#2a1a08" stroke-width="3.2" stroke-linejoin="round" opacity="0.9" filter="url(#blur1)">©ポロメア工房</text>
  <text x="152" y="185.5" fill="none" stroke="#2a1a08" stroke-width="3" stroke-linejoin="round" opacity="0.85">©ポロメア工房</text>
  <g id="credit-fill"><text x="152" y="185.5" fill="#ffe94a">©ポロメア工房</text></g>
</g>
</svg>
'''

if __name__ == '__main__':
    main()
