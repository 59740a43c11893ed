#!/usr/bin/python3
# SPDX-License-Identifier: MIT

"""Fortune picture 4: a black-and-white photograph of a tabby-and-white cat
lying on the ground and looking at the camera, a blurred pale post along the
left edge.  Sun from the upper left; the background, far behind, is in shade
and out of focus.

    tools/catphoto/image4.py > assets/src/Image4.svg
    tools/catphoto/image4.py --png > preview.png      (the photograph alone)
"""
import numpy as np

import catphoto as cp
from catphoto import Body, Cone, Ellipsoid, Head, frame, limb, toes, v3, smoothstep, mix


CAM_EYE = v3(-4.0, 30.0, 74.0)
CAM_AT = v3(2.5, 12.0, -9.0)

# the cat faces the camera's left; its body runs back to the right
FWD = cp.norm(v3(-1.0, 0.0, 0.55))          # the way the cat faces
SIDE = cp.norm(np.cross(v3(0, 1, 0), FWD))   # its left side, towards the camera
BODY_R = np.stack([-FWD, v3(0, 1, 0), np.cross(-FWD, v3(0, 1, 0))], axis=1)


def B(f, u, s):
    """A point in the cat's frame: f forward from the chest, u up, s to its near side."""
    return v3(6.0, 0.0, -6.0) + FWD * f + v3(0, 1, 0) * u + SIDE * s


# the head turned a little further than the body, into the way the cat faces
HEAD = Head('h', R=frame((0.0, 1.0, 0.1), CAM_EYE - B(5.0, 15.8, 0.3) + v3(-10, 0, 0)),
            T=B(5.0, 15.8, 0.3), s=1.2, iris=('#3a3a3a', '#a4a4a4'), nose='#5a4a48',
            skin=('#c09090', '#4a3030'), pupil=(0.26, 0.8), lid=0.86)

HEAD.eye_depth = -0.08
HEAD.cheek_fluff = 1.8
HEAD.muzzle_drop = 0.35
# eyes of a cat's true size, not a cartoon's; the whisker roots and the
# mouth only faintly marked, as they show in a photograph at this distance
HEAD.EYE_R = 1.12
HEAD.EYES = [v3(-1.7, 1.2, 2.5), v3(1.7, 1.2, 2.5)]
HEAD.pad_dots = 0.2
HEAD.mouth_ink = 0.35
HEAD.fine_iris = True
HEAD.tapered_whiskers = True


def build_body():
    back = -FWD
    parts = [
        Ellipsoid('ribs', B(-4.0, 8.2, 0.0), (8.5, 7.0, 7.0), BODY_R, comb=back),
        Ellipsoid('chest', B(1.5, 7.5, 0.0), (5.0, 6.2, 5.6), BODY_R, blend=2.5, comb=(0, -1, 0), fluff=1.6),
        Ellipsoid('belly', B(-12.0, 6.8, 0.3), (7.0, 6.0, 7.2), BODY_R, blend=3.0, comb=back),
        Ellipsoid('rump', B(-19.0, 7.2, 0.0), (5.8, 6.6, 6.8), BODY_R, blend=2.5, comb=back),
        Cone('neck', B(1.8, 10.5, 0.0), HEAD.w((0, -0.6, -1.6)), 4.6, 3.3, blend=2.0, comb=(0, -1, 0.3)),
        # the shoulder blades stand up above the line of the back, as they do
        # in a cat resting on its forelegs; the back dips behind them and
        # rises again over the hips
        Ellipsoid('scapula', B(-1.2, 13.0, 2.9), (3.4, 2.7, 1.7), BODY_R @ cp.rot(0, 0, 35), blend=2.0, comb=back),
        Ellipsoid('scapula2', B(-1.2, 13.0, -2.9), (3.4, 2.7, 1.7), BODY_R @ cp.rot(0, 0, 35), blend=2.0, comb=back),
        Ellipsoid('hip', B(-17.0, 11.6, 2.6), (2.8, 1.8, 1.8), BODY_R, blend=2.6, comb=back),
    ]
    parts += HEAD.parts()
    # front legs: the upper arm runs down and back from the shoulder blade to
    # the elbow, which juts out behind at the ground; the forearm lies along
    # the ground, narrowing to the wrist; the paw is wider and flatter than
    # the wrist, with its toes in front
    for side, k in ((1, ''), (-1, '2')):
        s = 3.6 * side
        parts += limb('arm' + k, [(B(-0.5, 9.0, s * 1.05), 2.6), (B(-2.6, 2.1, s * 1.3), 1.75),
                                  (B(3.0, 1.45, s * 1.05), 1.3), (B(6.4, 1.0, s * 0.92), 0.92)],
                      blend=0.7, comb=(0, -1, 0))
        parts += [Ellipsoid('elbow' + k, B(-3.4, 2.3, s * 1.33), (1.1, 1.2, 1.0), BODY_R, blend=0.6, comb=back)]
        parts += [Ellipsoid('fpaw' + k, B(8.1, 0.88, s * 0.9), (1.85, 0.88, 1.4), BODY_R, blend=0.7, comb=FWD)]
        parts += toes('ftoe' + k, B(8.2, 0.52, s * 0.9), FWD, (0, 1, 0), size=1.08)
    # the near hind leg folded under the body: the thigh on the flank, the knee
    # forward, the shank back to the hock, the foot forward on the ground
    parts += [Cone('thigh', B(-18.0, 8.5, 4.2), B(-10.5, 3.4, 7.4), 5.0, 2.5, blend=2.4, comb=back)]
    parts += limb('shank', [(B(-10.5, 3.4, 7.4), 2.3), (B(-20.5, 1.45, 8.2), 1.2), (B(-14.0, 1.0, 8.9), 0.95)],
                  blend=0.9, comb=back)
    parts += [Ellipsoid('hpaw', B(-12.3, 0.95, 9.0), (2.0, 0.95, 1.3), BODY_R, blend=0.6, comb=FWD)]
    parts += toes('htoe', B(-12.6, 0.5, 9.0), FWD, (0, 1, 0), size=0.95)
    # the tail leaves the rump low, runs back along the ground and curls
    # round towards the camera and forward past the hind foot, tapering to
    # a fine tip
    parts += limb('tail', [(B(-23.0, 4.6, 0.5), 1.5), (B(-26.8, 1.55, 2.6), 1.35), (B(-28.0, 1.2, 6.6), 1.18),
                           (B(-25.6, 1.0, 10.6), 1.0), (B(-21.0, 0.85, 12.9), 0.84), (B(-16.2, 0.7, 13.7), 0.66),
                           (B(-12.2, 0.52, 13.5), 0.48), (B(-9.4, 0.36, 12.9), 0.3)], blend=0.45, comb=back)
    return Body(parts)


class Lying(cp.Scene):
    seed = 4
    tmax = 300
    fur_len = 0.3
    shadow_k = 3.5
    ao_floor = 0.6
    catchlight = 0.993
    body_ao = 2.0
    env_ao = 3.5
    streak = 0.8
    streak_len = 4
    fur_scale = 1.0
    sheen = 0.1
    soften = 0.4
    WALL_Z = -140.0
    FOCUS = None

    def __init__(self):
        self.body = build_body()
        self.names = [p.name for p in self.body.parts]
        self.light = cp.norm(v3(-0.6, 0.55, 0.58))
        self.key = v3(1, 1, 1) * 1.7
        self.sky = v3(1, 1, 1) * 0.30
        # the sunlit ground throws light back up under the chin and the belly
        self.bounce = (v3(1, 1, 1) * 0.7, (0, 1, 0))
        self.noise = cp.Noise(41)
        self.noise2 = cp.Noise(42)
        self.bound = (B(-8, 8, 2), 30)

    def camera(self, w, h):
        return cp.Camera(CAM_EYE, CAM_AT, 44.0, w, h)

    def env(self, origin, dirs):
        # the ground, and far behind it a wall in shade
        with np.errstate(divide='ignore', invalid='ignore'):
            tg = np.where(dirs[:, 1] < -1e-6, -origin[1] / dirs[:, 1], np.inf)
            tw = np.where(dirs[:, 2] < -1e-6, (self.WALL_Z - origin[2]) / dirs[:, 2], np.inf)
        ground = tg < tw
        t = np.minimum(tg, tw)
        P = origin + dirs * t[:, None]
        N = np.where(ground[:, None], v3(0, 1, 0)[None, :], v3(0, 0, 1)[None, :])
        # worn concrete with grit; a wall of dark leaves
        grit = 0.8 + 0.25 * self.noise.fbm(P * v3(1, 0, 1), 0.08, 4) + 0.15 * self.noise2(P * v3(1, 0, 1), 2.5)
        stone = np.outer(grit, v3(0.30, 0.30, 0.30))
        leaves = np.outer(0.6 + 0.9 * self.noise.fbm(P * v3(1, 1, 0), 0.05, 4), v3(0.085, 0.085, 0.085))
        A = np.where(ground[:, None], stone, leaves)
        # dappled shade of a tree: the sun reaches the ground in a pool round
        # the cat; the ground in front of it, at the lower left, is in shade
        c = B(-11, 0, -1)
        r = np.hypot((P[:, 0] - c[0]) / 36.0, (P[:, 2] - c[2]) / 24.0)
        pool = smoothstep(1.2, 0.45, r + 0.45 * (self.noise.fbm(P * v3(1, 0, 1), 0.09, 4) - 0.5))
        A = A * (0.28 + 0.72 * pool)[:, None]
        return t, P, N, A

    def W(self, wts, *prefixes):
        return sum(wts[i] for i, n in enumerate(self.names) if n.startswith(prefixes))

    def coat(self, P, N, wts):
        # mackerel tabby over the back and the head's crown, white below
        dark = v3(0.06, 0.055, 0.05)
        mid = v3(0.34, 0.31, 0.27)
        white = v3(0.78, 0.77, 0.75)
        rel = P - B(0, 0, 0)
        along = rel @ FWD
        up = rel[:, 1]
        n1 = self.noise.fbm(P, 0.35, 3)
        n2 = self.noise2.fbm(P, 0.9, 2)
        # white stockings from below the elbow down; the upper arm and the
        # elbow are tabby, so the elbow's point shows against the white
        legs = self.W(wts, 'arm1', 'arm2', 'arm21', 'arm22', 'fpaw', 'hpaw', 'shank', 'ftoe', 'htoe')
        upper = self.W(wts, 'elbow', 'arm0', 'arm20')
        tail = self.W(wts, 'tail')
        headw = self.W(wts, 'h') - self.W(wts, 'hpaw', 'hip', 'htoe')
        # one set of narrow stripes, each a ring round the body from the spine
        # down the flank, sweeping back a little as it descends, so it wraps
        # the body's form; their edges are ragged along the fur
        ph = (along / 2.3 + 0.22 * np.sin(along * 0.37) - 0.08 * (13.0 - up) - 0.012 * (13.0 - up) ** 2
              + 0.35 * (n1 - 0.5))
        ragged = self.noise(P * v3(5.0, 1.2, 5.0), 1.0) - 0.5
        stripes = smoothstep(0.58, 0.82, 0.5 + 0.5 * np.sin(ph * 2 * np.pi) + 0.1 * (n2 - 0.5) + 0.16 * ragged)
        # here and there a stripe breaks into a short dash, as a real coat's do
        stripes = stripes * smoothstep(0.18, 0.34, self.noise2(P, 0.45))
        # darker along the spine, the stripes thinning down the flank
        spine = smoothstep(9.0, 13.5, up + 1.5 * (n2 - 0.5))
        stripes = np.maximum(stripes * smoothstep(3.0, 9.0, up), spine * 0.85)
        # the tail: a darker tabby, broken faint bands rather than rings
        # rings round the tail, counted along its length, darker to the tip
        arc = np.zeros(len(P))
        tw = np.zeros(len(P))
        run = 0.0
        for i, part in enumerate(self.body.parts):
            if not part.name.startswith('tail'):
                continue
            ab = part.b - part.a
            ln = np.linalg.norm(ab)
            t_ = np.clip(((P - part.a) @ ab) / (ln * ln), 0, 1)
            arc += wts[i] * (run + t_ * ln)
            tw += wts[i]
            run += ln
        arc = arc / np.maximum(tw, 1e-6)
        rings = 0.25 + 0.65 * smoothstep(0.5, 0.75, 0.5 + 0.5 * np.sin(arc / 2.6 * 2 * np.pi + 0.6 * (n2 - 0.5)))
        rings = np.maximum(rings, smoothstep(run - 4.0, run - 1.5, arc) * 0.9)
        # white: throat, chest, belly, legs and paws; the line rises towards the front
        whiteline = 5.5 + 3.0 * smoothstep(-6, 4, along) + 7.0 * smoothstep(1.0, 5.0, along) + 1.5 * (n2 - 0.5)
        is_white = smoothstep(whiteline + 1.1, whiteline - 1.1, up) * (1 - headw) * (1 - tail)
        is_white = is_white * (1 - 0.85 * smoothstep(0.2, 0.6, upper))
        is_white = np.maximum(is_white, legs * smoothstep(0.0, 0.3, legs))
        # the thigh is tabby to the hock
        is_white = is_white * (1 - self.W(wts, 'thigh') * 0.9)
        # the throat is white up to the chin, so no dark band like a collar
        # runs between the white chin and the white chest
        throat = self.W(wts, 'neck') * smoothstep(-0.5, 0.2, N @ FWD + 0.4 * (n2 - 0.5)) * smoothstep(0.7, 0.3, N[:, 1])
        is_white = np.maximum(is_white, throat)
        # the head: tabby crown and cheeks with the forehead's M, white muzzle and chin
        Pl = HEAD.local(P)
        hx, hy = Pl[:, 0], Pl[:, 1]
        hwhite = (smoothstep(0.7, -0.3, hy - 0.25 * np.abs(hx) + 0.6 * (n2 - 0.5))
                  * smoothstep(2.4, 1.6, np.abs(hx) + 0.55 * hy))
        # a short white blaze up the nose, fading out below the eyes
        hwhite = np.maximum(hwhite, smoothstep(0.35, 0.15, np.abs(hx)) * smoothstep(0.9, 0.3, hy) * (hy > -0.5) * 0.85)
        hstripes = (smoothstep(0.72, 0.92, 0.5 + 0.5 * np.sin(hx * 5.0 + 0.5 * np.sin(hy * 1.3) + np.pi / 2))
                    * smoothstep(2.0, 1.2, np.abs(hx)) * smoothstep(2.2, 2.9, hy))
        hstripes = hstripes * (1 - self.W(wts, 'hear'))
        cheekline = smoothstep(0.5, 0.8, 0.5 + 0.5 * np.sin(hy * 3.5 - np.abs(hx) * 0.6)) * (np.abs(hx) > 2.3)
        hpat = np.where(hy > 1.2, 0.6 * hstripes + 0.25, 0.35 * cheekline * (hy > -1.0) + 0.2)
        tabby = mix(mid[None, :], dark[None, :], (np.where(headw > 0.5, hpat, stripes) * (1 - tail) + rings * tail)[:, None])
        tabby = tabby * (0.85 + 0.3 * n2)[:, None]
        white_all = np.clip(is_white + hwhite * headw, 0, 1)
        alb = mix(tabby, white[None, :], white_all[:, None])
        # the clefts between the toes, where two toes (or a toe and the paw)
        # meet, in shadow, so the paw reads as a foot with toes
        cleft = np.zeros(len(P))
        for k in ('ftoe', 'ftoe2', 'htoe'):
            idx = [i for i, nm in enumerate(self.names) if nm.startswith(k) and nm[len(k):].isdigit()]
            for a_, b_ in zip(idx, idx[1:]):
                cleft += 4 * wts[a_] * wts[b_]
        alb = alb * (1 - 0.7 * np.clip(cleft, 0, 1))[:, None]
        fur = np.ones(len(P))
        gloss = np.full(len(P), 0.05)
        HEAD.paint(P, N, wts, self.names, alb, fur, gloss, self.noise)
        return alb, fur, gloss

    def post(self, img, depth, alpha, cam):
        H, W_ = depth.shape
        # depth of field: focused on the cat; the far ground and the wall blur
        focus = np.linalg.norm(CAM_EYE - B(0, 8, 0))
        d = np.where(np.isfinite(depth), depth, 1e4)
        coc = np.clip(np.abs(1 - focus / d) * 16.0 * (W_ / 560), 0, 14 * W_ / 560)
        img = cp.depth_of_field(img, alpha, coc, [0.0, 1.5, 3.0, 6.0, 10.0, 14.0], W_ / 560)
        # black-and-white: luminance, a gentle film curve, vignette and grain
        Y = img @ np.array([0.2126, 0.7152, 0.0722])
        yy, xx = np.mgrid[0:H, 0:W_]
        u, v = xx / W_ - 0.5, yy / H - 0.5
        vign = 1 - 0.55 * (u * u + v * v) * 2.2
        Y = Y * vign
        # a print's tone curve: deeper blacks and brighter whites than the linear render
        sY = cp.to_srgb(Y)
        sY = np.clip(sY + 0.22 * (sY - 0.5) * (1 - np.abs(2 * sY - 1)), 0, 1)
        # the post: pale concrete close to the lens at the left edge, far out
        # of focus: a round column lit from the left like everything else, so
        # it is brightest on the side towards the light and falls into shade
        # round its right edge, darker low down where the ground shades it
        edge = 0.085 * W_ + 0.003 * W_ * np.sin(yy / H * 2.0)
        inside = cp.blur(1 - smoothstep(-0.012 * W_, 0.012 * W_, xx - edge), 0.01 * W_)
        theta = np.clip(-0.35 + (xx / edge) * (np.pi / 2 + 0.35), -0.35, np.pi / 2)
        lam = np.clip(np.cos(theta + 0.7), 0, 1)
        cols = np.random.default_rng(11).standard_normal(W_)
        streaks = cp.blur(np.tile(cols, (H, 1)), 0.006 * W_)
        post = (0.2 + 0.62 * lam) * (1 - 0.35 * smoothstep(0.4, 1.0, yy / H)) * (1 + 0.05 * streaks)
        sY = sY * (1 - inside) + cp.to_srgb(np.clip(post, 0, 1)) * inside
        # fine, even film grain, coarse enough to survive the halving to the
        # stored size, strongest in the mid-tones as on a print
        rng = np.random.default_rng(7)
        grain = cp.blur(rng.standard_normal((H, W_)), 0.8 * W_ / 560)
        grain /= grain.std()
        sY = np.clip(sY + 0.03 * grain * (0.35 + 0.65 * (1 - np.abs(2 * sY - 1))), 0, 1)
        Y = cp.from_srgb(sY)
        return np.repeat(Y[..., None], 3, axis=2)


GLOW = '0.7'


def main():
    scene = Lying()

    def svg(uri):
        out = SVG.replace('@PHOTO@', uri)
        out = out.replace('@GLOW@', GLOW)
        out = out.replace('@WHISKERS@', HEAD.whiskers(scene.camera(280, 200), opacity=0.6))
        return out

    cp.run(scene, svg)


SVG = '''<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="280" height="200" viewBox="0 0 280 200">
<!-- Fortune picture 4: a black-and-white photograph of a tabby-and-white cat lying on the ground, looking at the camera, a blurred pale post at the left edge.
     The photograph and the whiskers are made by tools/catphoto/image4.py: change that and run it again rather than this file. -->
<defs>
  <!-- the brush face's edges are rough at this size: blur them a little and
       cut them again, so the strokes keep their shape with smooth edges -->
  <filter id="smooth" x="-5%" y="-5%" width="110%" height="110%" color-interpolation-filters="sRGB">
    <feGaussianBlur in="SourceAlpha" stdDeviation="0.9"/>
    <feComponentTransfer><feFuncA type="linear" slope="3.2" intercept="-1.1"/></feComponentTransfer>
    <feComposite in="SourceGraphic" operator="in"/>
  </filter>
  <!-- the stored JPEG keeps colour at half the width, so a sharp cyan edge on
       grey rings into magenta: the colour fades out over several pixels in a
       soft cyan glow (and a wider, fainter one beyond it), and a dark shade
       under it carries the edge in brightness -->
  <filter id="shade" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="2.6"/></filter>
  <filter id="wide" x="-40%" y="-40%" width="180%" height="180%"><feGaussianBlur stdDeviation="8"/></filter>
  <filter id="glow" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="3.5"/></filter>
</defs>
<image width="280" height="200" xlink:href="@PHOTO@"/>
@WHISKERS@
<!-- 中 is set a little wider than the face draws it, so the narrow right half
     of its box stays open at the stored size -->
<g font-family="KouzanBrushFont" font-size="114">
  <g fill="#000" stroke="#000" stroke-width="7" stroke-linejoin="round" opacity="0.9" filter="url(#shade)">
    <text x="168" y="88" transform="matrix(1.12 0 0 1 -27.1 0)">中</text><text x="12" y="191" font-size="110">吉</text>
  </g>
  <g fill="#0fd8e6" stroke="#0fd8e6" stroke-width="6" stroke-linejoin="round" opacity="0.25" filter="url(#wide)">
    <text x="168" y="88" transform="matrix(1.12 0 0 1 -27.1 0)">中</text><text x="12" y="191" font-size="110">吉</text>
  </g>
  <g fill="#0fd8e6" stroke="#0fd8e6" stroke-width="1.5" stroke-linejoin="round" opacity="@GLOW@" filter="url(#glow)">
    <text x="168" y="88" transform="matrix(1.12 0 0 1 -27.1 0)">中</text><text x="12" y="191" font-size="110">吉</text>
  </g>
  <g id="luck-fill" class="rank" fill="#19f2ff" filter="url(#smooth)">
    <text x="168" y="88" transform="matrix(1.12 0 0 1 -27.1 0)">中</text><text x="12" y="191" font-size="110">吉</text>
  </g>
</g>
</svg>
'''

if __name__ == '__main__':
    main()
