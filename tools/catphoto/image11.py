#!/usr/bin/python3
# SPDX-License-Identifier: MIT

"""Fortune picture 11: a black-and-white photograph of a tabby-and-white cat
sitting up and looking straight into the lens, shot low across a pale stone
ledge close to the camera (far out of focus along the bottom), with a garden
far behind, out of focus too.  Soft daylight from the upper left.

    tools/catphoto/image11.py > assets/src/Image11.svg
    tools/catphoto/image11.py --png > preview.png      (the photograph alone)
"""
import numpy as np

import catphoto as cp
from catphoto import Body, Cone, Ellipsoid, limb, toes, v3, smoothstep, mix
from photohead import PhotoHead

CAM_EYE = v3(0.0, 13.0, 95.0)
CAM_AT = v3(0.0, 12.5, 0.0)
UP = v3(0, 1, 0)
FWD = v3(0, 0, 1)           # the cat faces the camera
SIDE = v3(1, 0, 0)
BODY_R = np.stack([SIDE, UP, FWD], axis=1)

# the ledge in front: its top face, far edge and near edge
LEDGE_TOP = 4.5
LEDGE_FAR = 40.0
LEDGE_NEAR = 70.0
LEDGE_SKEW = 0.07       # the ledge runs a little askew to the camera: its far edge recedes to the left

HEAD_T = v3(0.0, 18.0, 2.4)
HEAD = PhotoHead('h', R=np.stack([v3(1, 0, 0), cp.norm(v3(0, 1, -0.08)), cp.norm(v3(0, 0.08, 1))], axis=1),
            T=HEAD_T, s=1.06, iris=('#2a2a2a', '#9a9a9a'), nose='#6a5654',
            skin=('#c8a8a8', '#4a3434'), pupil=(0.3, 0.78), lid=0.86)
HEAD.eye_depth = 0.12
HEAD.cheek_fluff = 1.5
HEAD.muzzle_drop = 0.2
HEAD.EYE_R = 1.15
HEAD.pupil_splay = 0.14
HEAD.EYES = [v3(-1.8, 1.1, 2.42), v3(1.8, 1.1, 2.42)]


def build_body():
    down = (0, -1, 0)
    parts = [
        # sitting up: the chest high and forward, the belly and haunches low behind
        Ellipsoid('chest', v3(0, 10.2, 1.0), (4.3, 5.8, 4.2), blend=0.0, comb=down, fluff=1.6),
        Ellipsoid('ribs', v3(0, 8.6, -3.4), (5.2, 6.4, 5.0), blend=2.5, comb=down),
        Ellipsoid('belly', v3(0, 4.4, -3.2), (5.6, 4.2, 5.6), blend=2.5, comb=down),
        Cone('neck', v3(0, 13.0, 0.2), HEAD.w((0, -1.2, -1.4)), 4.0, 3.2, blend=2.0, comb=(0, -1, 0.4)),
    ]
    parts += HEAD.parts()
    for sx, k in ((-1, ''), (1, '2')):
        # the shoulder blade on the top of the shoulder, the upper arm down and
        # back to the elbow, the forearm straight down to the wrist, the paw forward
        parts += [Ellipsoid('scap' + k, v3(sx * 3.4, 12.6, -0.8), (1.6, 3.0, 2.4), blend=2.0, comb=down)]
        parts += limb('arm' + k, [(v3(sx * 3.2, 11.0, 1.6), 2.2), (v3(sx * 3.0, 6.4, 0.6), 1.55)], blend=1.4, comb=down)
        parts += [Ellipsoid('elbow' + k, v3(sx * 3.25, 6.3, 0.2), (1.35, 1.3, 1.3), blend=0.5, comb=down)]
        parts += limb('fore' + k, [(v3(sx * 3.0, 6.3, 0.8), 1.45), (v3(sx * 2.55, 1.9, 2.2), 0.95)], blend=0.6, comb=down)
        parts += [Ellipsoid('wrist' + k, v3(sx * 2.55, 1.75, 2.3), (1.0, 0.9, 0.95), blend=0.35, comb=down)]
        parts += [Ellipsoid('fpaw' + k, v3(sx * 2.6, 0.95, 3.2), (1.4, 0.95, 1.65), blend=0.5, comb=FWD)]
        parts += toes('ftoe' + k, v3(sx * 2.6, 0.5, 3.2), FWD, UP, size=0.85)
        # the haunch: the thigh folded along the body, the hind foot flat on
        # the ground beside the front paw
        parts += [Ellipsoid('haunch' + k, v3(sx * 4.7, 4.3, -3.3), (2.8, 4.3, 5.3),
                            cp.rot(-20, sx * 8, 0), blend=2.2, comb=(0, -0.3, -1))]
        parts += limb('hfoot' + k, [(v3(sx * 5.2, 1.1, -6.0), 1.05), (v3(sx * 5.4, 0.9, 0.8), 0.95)], blend=0.6, comb=FWD)
        parts += [Ellipsoid('hpaw' + k, v3(sx * 5.4, 0.9, 1.0), (1.25, 0.9, 1.55), blend=0.5, comb=FWD)]
    # the tail lies round the right side, its tip beside the hind foot
    parts += limb('tail', [(v3(1.5, 1.6, -8.5), 1.2), (v3(6.5, 1.0, -6.5), 1.0), (v3(8.4, 0.9, -2.5), 0.85),
                           (v3(8.0, 0.8, 0.5), 0.65)], blend=0.9, comb=(1, 0, 0.5))
    return Body(parts)


class Sitting(cp.Scene):
    shadow_t0 = 0.3
    seed = 11
    tmax = 400
    fur_len = 0.28
    shadow_k = 8.0
    body_ao = 2.0
    env_ao = 3.0
    wrap = 0.3
    streak = 0.75
    streak_len = 4
    fur_scale = 1.0
    sheen = 0.08
    soften = 0.4
    WALL_Z = -48.0

    def __init__(self):
        self.body = build_body()
        self.names = [p.name for p in self.body.parts]
        self.light = cp.norm(v3(-0.55, 0.7, 0.6))
        self.key = v3(1, 1, 1) * 1.35
        self.sky = v3(1, 1, 1) * 0.35
        self.noise = cp.Noise(111)
        self.noise2 = cp.Noise(112)
        self.bound = (v3(0, 10, -1), 18)

    def camera(self, w, h):
        return cp.Camera(CAM_EYE, CAM_AT, 31.0, w, h)

    def env(self, origin, dirs):
        n = len(dirs)
        with np.errstate(divide='ignore', invalid='ignore'):
            tg = np.where(dirs[:, 1] < -1e-6, -origin[1] / dirs[:, 1], np.inf)
            tw = np.where(dirs[:, 2] < -1e-6, (self.WALL_Z - origin[2]) / dirs[:, 2], np.inf)
            # the ledge: its top face, then its front face
            tt = np.where(dirs[:, 1] < -1e-6, (LEDGE_TOP - origin[1]) / dirs[:, 1], np.inf)
            zt = origin[2] + dirs[:, 2] * tt
            xt = origin[0] + dirs[:, 0] * tt
            tt = np.where((zt < LEDGE_NEAR) & (zt > LEDGE_FAR + LEDGE_SKEW * xt), tt, np.inf)
            tf = np.where(dirs[:, 2] < -1e-6, (LEDGE_NEAR - origin[2]) / dirs[:, 2], np.inf)
            yf = origin[1] + dirs[:, 1] * tf
            tf = np.where(yf < LEDGE_TOP, tf, np.inf)
        t = np.minimum.reduce([tg, tw, tt, tf])
        kind = np.argmin(np.stack([tg, tw, tt, tf]), axis=0)
        P = origin + dirs * t[:, None]
        N = np.zeros((n, 3))
        N[kind == 0] = (0, 1, 0)
        N[kind == 1] = (0, 0, 1)
        N[kind == 2] = (0, 1, 0)
        N[kind == 3] = (0, 0, 1)
        # paving behind the cat, worn and gritty
        grit = 0.85 + 0.3 * self.noise.fbm(P * v3(1, 0, 1), 0.1, 4)
        paving = np.outer(grit, v3(0.24, 0.24, 0.24))
        # a hedge behind: clumps of leaves, some catching the light, in
        # deeper shade towards both sides
        lv = self.noise.fbm(P * v3(1, 1, 0), 0.09, 4)
        lit = smoothstep(0.5, 0.75, self.noise2.fbm(P * v3(1, 1, 0) + 7.0, 0.16, 3))
        shade = smoothstep(62.0, 18.0, np.abs(P[:, 0] - 4.0))
        garden = np.outer((0.04 + 0.07 * lv + 0.2 * lit * (0.3 + 0.7 * shade)) * (0.4 + 0.6 * shade), v3(1, 1, 1))
        # the ledge: pale weathered stone, its rounded far edge catching the light
        far = LEDGE_FAR + LEDGE_SKEW * P[:, 0]
        stone = np.outer((0.76 + 0.1 * self.noise.fbm(P, 0.25, 4) + 0.08 * (self.noise2.fbm(P, 0.07, 3) - 0.5)
                          + 0.1 * smoothstep(far + 2.5, far, P[:, 2]))
                         * (1 - 0.25 * smoothstep(far + 4, LEDGE_NEAR, P[:, 2])), v3(1, 1, 1))
        A = np.where((kind == 0)[:, None], paving, np.where((kind == 1)[:, None], garden, stone))
        return t, P, N, A

    def W(self, wts, *prefixes):
        return sum(wts[i] for i, n in enumerate(self.names) if n.startswith(prefixes))

    def coat(self, P, N, wts):
        dark = v3(0.045, 0.042, 0.04)
        mid = v3(0.30, 0.28, 0.25)
        white = v3(0.70, 0.70, 0.69)
        x, y, z = P[:, 0], P[:, 1], P[:, 2]
        n1 = self.noise.fbm(P, 0.35, 3)
        n2 = self.noise2.fbm(P, 0.9, 2)
        headw = self.W(wts, 'h') - self.W(wts, 'haunch', 'hfoot', 'hpaw')
        tail = self.W(wts, 'tail')
        legs = self.W(wts, 'fore', 'wrist', 'fpaw', 'ftoe', 'hfoot', 'hpaw')
        # mackerel stripes run down round the body from the spine, following
        # the barrel: their phase goes with the angle round the body's axis
        ang = np.arctan2(x, z + 3.0)
        ph = y / 1.9 - 0.9 * np.abs(ang) + 1.0 * (n1 - 0.5)
        ragged = self.noise(P * v3(4.0, 1.2, 4.0), 1.0) - 0.5
        stripes = smoothstep(0.52, 0.85, 0.5 + 0.5 * np.sin(ph * 2 * np.pi) + 0.2 * (n2 - 0.5) + 0.3 * ragged)
        rings = smoothstep(0.5, 0.8, 0.5 + 0.5 * np.sin((x + z) * 1.6))
        # white: the bib down the chest, the belly, the front legs and paws
        bib = smoothstep(3.8, 2.2, np.abs(x) + 0.2 * np.maximum(0, y - 12)) * (z > -0.5) * (y < 17.5)
        # the throat under the chin is white too, so the bib runs up into the muzzle
        throat = self.W(wts, 'neck') * smoothstep(-0.5, 1.5, z) * smoothstep(3.6, 2.0, np.abs(x))
        is_white = np.maximum(np.maximum(bib, legs), throat) * (1 - tail) * (1 - headw)
        # the head: tabby crown with the M on the brow, white muzzle, chin and a blaze up the nose
        Pl = HEAD.local(P)
        hx, hy = Pl[:, 0], Pl[:, 1]
        hwhite = (smoothstep(0.6, -0.4, hy - 0.3 * np.abs(hx) + 0.5 * (n2 - 0.5))
                  * smoothstep(2.4, 1.5, np.abs(hx) - 0.25 * hy))
        blaze = smoothstep(0.35, 0.1, np.abs(hx) + 0.12 * (hy - 0.5)) * smoothstep(2.6, 1.6, hy) * (hy > -0.5) * 0.8
        hwhite = np.maximum(hwhite, blaze)
        hstripes = (smoothstep(0.7, 0.92, 0.5 + 0.5 * np.sin(hx * 5.2 + 0.4 * np.sin(hy * 1.3) + np.pi / 2))
                    * smoothstep(2.0, 1.1, np.abs(hx)) * smoothstep(1.9, 2.6, hy))
        hstripes = hstripes * (1 - self.W(wts, 'hear'))
        # one dark line sweeping back and down from the outer corner of each eye
        cheek = (smoothstep(0.24, 0.08, np.abs(hy - (0.75 - 0.5 * (np.abs(hx) - 2.3))))
                 * smoothstep(2.3, 2.9, np.abs(hx)))
        hpat = np.where(hy > 1.6, 0.65 * hstripes + 0.2, 0.55 * cheek * (hy > -1.2) + 0.2)
        pat = np.where(headw > 0.5, hpat, stripes)
        pat = pat * (1 - tail) + rings * tail
        tabby = mix(mid[None, :], dark[None, :], pat[:, None]) * (0.85 + 0.3 * n2)[:, None]
        w_all = np.clip(is_white + hwhite * headw, 0, 1)
        alb = mix(tabby, white[None, :], w_all[:, None])
        fur = np.ones(len(P))
        gloss = np.full(len(P), 0.05)
        HEAD.paint(P, N, wts, self.names, alb, fur, gloss, self.noise)
        return alb, fur, gloss

    def post(self, img, depth, alpha, cam):
        H, W_ = depth.shape
        focus = np.linalg.norm(CAM_EYE - HEAD.w((0, 1.0, 2.4)))
        d = np.where(np.isfinite(depth), depth, 1e4)
        coc = np.clip(np.abs(1 - focus / d) * 22.0 * (W_ / 560), 0, 14 * W_ / 560)
        img = cp.depth_of_field(img, alpha, coc, [0.0, 1.5, 3.0, 6.0, 10.0, 14.0], W_ / 560)
        # the ledge is so close that its blur spreads over what is behind it
        # (the ground seen past the ledge's edge is much farther off than the ledge's farthest corner)
        ledge = (depth < np.linalg.norm(CAM_EYE - v3(-60, LEDGE_TOP, LEDGE_FAR - 60 * LEDGE_SKEW)) + 2.0).astype(float)
        sl = 9.0 * W_ / 560
        ledge_img = cp.blur(img * ledge[..., None], sl)
        ledge_a = cp.blur(ledge, sl)
        # behind the ledge's blurred edge: what lies beyond it, carried on
        # from the pixels just above the edge
        rest = 1 - ledge
        behind = cp.blur(img * rest[..., None], 2 * sl) / np.maximum(cp.blur(rest, 2 * sl), 1e-3)[..., None]
        behind = np.where(ledge[..., None] > 0.5, behind, img)
        img = behind * (1 - ledge_a[..., None]) + ledge_img
        # where the two blurs meet they leave a faint ridge: everything there
        # is far out of focus, so a little more blur across the seam hides it
        seam = smoothstep(0.0, 0.15, ledge_a) * smoothstep(1.0, 0.85, ledge_a)
        img = mix(img, cp.blur(img, 2.0 * W_ / 560), seam[..., None])
        # blades of grass growing at both ends of the ledge, right at the
        # lens and far out of focus, in shade
        rng = np.random.default_rng(31)
        yy, xx = np.mgrid[0:H, 0:W_]
        blades = np.zeros((H, W_))
        for x0, x1, lean in ((0.0, 0.19, 1.0), (0.81, 1.0, -1.0)):
            for _ in range(14):
                bx = rng.uniform(x0, x1) * W_
                top = rng.uniform(0.62, 0.86) * H
                bend = lean * rng.uniform(0.03, 0.12) * W_
                for t in np.linspace(0, 1, 60):
                    cx = bx + bend * t * t
                    cy = H + (top - H) * t
                    r = (1 - 0.85 * t) * 0.007 * W_
                    y0_, y1_ = int(max(cy - r - 1, 0)), int(min(cy + r + 2, H))
                    x0_, x1_ = int(max(cx - r - 1, 0)), int(min(cx + r + 2, W_))
                    if y0_ >= y1_ or x0_ >= x1_:
                        continue
                    sub = (xx[y0_:y1_, x0_:x1_] - cx) ** 2 + (yy[y0_:y1_, x0_:x1_] - cy) ** 2 <= r * r
                    blades[y0_:y1_, x0_:x1_] = np.maximum(blades[y0_:y1_, x0_:x1_], sub)
        ga = np.clip(cp.blur(blades, 5.0 * W_ / 560) * 1.4, 0, 0.92)
        grass = 0.035 * (1.0 + 0.6 * (1 - yy / H))
        img = img * (1 - ga[..., None]) + (grass * ga)[..., None]
        # the print: luminance, a film curve that keeps detail in the shadows
        # and in the white fur, fine grain
        Y = img @ np.array([0.2126, 0.7152, 0.0722])
        yy, xx = np.mgrid[0:H, 0:W_]
        u, v = xx / W_ - 0.5, yy / H - 0.5
        Y = Y * (1 - 0.3 * (u * u + v * v) * 2.0)
        Y = np.where(Y < 0.6, Y, 0.6 + 0.4 * (1 - np.exp(-(Y - 0.6) / 0.4)))
        sY = cp.to_srgb(Y)
        sY = 0.04 + 0.94 * sY
        rng = np.random.default_rng(23)
        grain = cp.blur(rng.standard_normal((H, W_)), 0.55 * W_ / 560)
        sY = sY + 0.026 * grain * (0.35 + sY)
        Y = cp.from_srgb(np.clip(sY, 0, 1))
        return np.repeat(Y[..., None], 3, axis=2)


def main():
    scene = Sitting()

    def svg(uri):
        out = SVG.replace('@PHOTO@', uri)
        out = out.replace('@WHISKERS@', HEAD.whiskers(scene.camera(280, 200), color='#ececec', opacity=0.45))
        return out

    cp.run(scene, svg)


SVG = '''<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="280" height="200" viewBox="0 0 280 200">
<!-- Fortune picture 11: a black-and-white photograph of a tabby-and-white cat looking into the lens over a pale ledge, a garden far behind.
     The photograph and the whiskers are made by tools/catphoto/image11.py: change that and run it again rather than this file. -->
<image width="280" height="200" xlink:href="@PHOTO@"/>
@WHISKERS@
<g font-family="Noto Sans CJK JP" font-weight="700" font-size="40" text-anchor="middle">
  <g class="rank" fill="#ffb4cc">
    <text x="40" y="108">超</text>
    <text x="240" y="108">吉</text>
  </g>
</g>
<!-- the line on the pale ledge, in a medium weight so that 熱視線 stays open at this size -->
<text class="line" x="140" y="193" font-family="Noto Sans CJK JP" font-weight="500" font-size="15.5" text-anchor="middle" fill="#2a5cff">気持ち伝わる熱視線</text>
</svg>
'''

if __name__ == '__main__':
    main()
