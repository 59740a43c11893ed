#!/usr/bin/python3
# SPDX-License-Identifier: MIT

"""Fortune picture 7: a pale colour-point cat (cream body, dark brown mask and
ears, blue eyes) peering around a concrete post on paving stones.  Sun from
the upper left; behind, out of focus, a plastered wall with a doorway on the
left and a dark hedge on the right.

    tools/catphoto/image7.py > assets/src/Image7.svg
    tools/catphoto/image7.py --png > preview.png      (the photograph alone)
"""
import numpy as np

import catphoto as cp
from catphoto import Body, Cone, Ellipsoid, Head, frame, limb, toes, v3, smoothstep, mix


CAM_EYE = v3(-5.0, 20.0, 80.0)
CAM_AT = v3(9.0, 16.0, 0.0)

# the cat comes from behind the post towards the camera's left
FWD = cp.norm(v3(-0.75, 0.0, 0.66))
SIDE = cp.norm(np.cross(v3(0, 1, 0), FWD))
BODY_R = np.stack([-FWD, v3(0, 1, 0), np.cross(-FWD, v3(0, 1, 0))], axis=1)
ORIGIN = v3(-6.0, 0.0, -4.0)


def B(f, u, s):
    """A point in the cat's frame: f forward from the chest, u up, s to its near side."""
    return ORIGIN + FWD * f + v3(0, 1, 0) * u + SIDE * s


# the concrete post, square, close in front of the cat's right shoulder
POST_C = (9.0, 8.5)      # centre of its footprint (x, z)
POST_H = 5.6              # half its width
POST_TURN = np.radians(32.0)   # turned about its axis, so two faces show


def post_local(x, z):
    """World (x, z), relative to the post's centre, into its own square frame."""
    c, s_ = np.cos(POST_TURN), np.sin(POST_TURN)
    return c * x + s_ * z, -s_ * x + c * z


def post_world(u, w):
    c, s_ = np.cos(POST_TURN), np.sin(POST_TURN)
    return c * u - s_ * w, s_ * u + c * w


HEAD_T = B(6.4, 23.4, -0.6)
# the head turned part way from the lens towards where the cat is going, so
# the wedge of the muzzle shows
HEAD = Head('h', R=frame((0.16, 1.0, 0.0), cp.norm(CAM_EYE - HEAD_T) + 0.55 * FWD),
            T=HEAD_T, s=0.98, iris=('#163660', '#5a8cc4'), nose='#2a1a14',
            skin=('#6a4a40', '#2a1a16'), pupil=(0.34, 0.80), lid=0.8)
HEAD.eye_depth = 0.1
HEAD.cheek_fluff = 1.2
HEAD.muzzle_drop = 0.7
HEAD.EYE_R = 1.12
HEAD.EYES = [v3(-1.7, 1.15, 2.45), v3(1.7, 1.15, 2.45)]


def build_body():
    back = -FWD
    parts = [
        Ellipsoid('ribs', B(-7.0, 17.0, 0.0), (9.5, 6.6, 6.2), BODY_R, comb=back),
        Ellipsoid('chest', B(0.3, 16.0, 0.0), (4.2, 5.7, 4.6), BODY_R, blend=2.6, comb=(0, -1, 0), fluff=1.4),
        Ellipsoid('belly', B(-15.0, 15.5, 0.0), (7.0, 5.4, 5.8), BODY_R, blend=3.0, comb=back),
        Cone('neck', B(0.2, 19.5, 0.0), HEAD.w((0, -0.8, -1.8)), 4.2, 3.2, blend=2.0, comb=(0, -1, 0.3)),
        # the shoulder blades, low along the top of the back
        Ellipsoid('scapN', B(-2.2, 19.4, 2.4), (3.8, 3.4, 1.6), BODY_R @ cp.rot(0, 0, -20), blend=3.0, comb=back),
        Ellipsoid('scapF', B(-2.2, 19.4, -2.4), (3.8, 3.4, 1.6), BODY_R @ cp.rot(0, 0, -20), blend=3.0, comb=back),
    ]
    head = HEAD.parts()
    # a colour-point's head is a wedge: narrower cheeks, a longer muzzle
    for p in head:
        if p.name == 'hcheeks':
            p.r = p.r * np.array([0.84, 0.94, 1.0])
        if p.name in ('hmuzzle', 'hpadL', 'hpadR', 'hchin', 'hbridge'):
            p.c = p.c + HEAD.d((0, 0, 0.35)) * HEAD.s
    parts += head
    # the shoulder: the point of it in front of the chest, the upper arm back
    # to the elbow, the forearm, the wrist and the paw.  The near foreleg is
    # planted; the far one steps out ahead of it towards the camera's left
    for side, k, step in ((1, '', 0.0), (-1, '2', 4.2)):
        s = 3.1 * side
        parts += [Ellipsoid('deltoid' + k, B(1.2, 16.2, s * 1.05), (2.3, 3.0, 1.5), BODY_R @ cp.rot(0, 0, -30), blend=1.6, comb=(0, -1, 0))]
        parts += limb('arm' + k, [(B(1.2, 16.5, s), 2.5), (B(-2.9 + step * 0.3, 10.8, s * 1.02), 1.85),
                                  (B(-1.4 + step, 4.0, s * 0.98), 1.25), (B(0.4 + step, 1.5, s * 0.96), 1.1)],
                      blend=0.9, comb=(0, -1, 0))
        parts += [Ellipsoid('elbow' + k, B(-3.7 + step * 0.3, 11.4, s * 1.02), (1.4, 1.2, 1.3), BODY_R, blend=0.8, comb=(0, -1, 0))]
        parts += [Ellipsoid('carpal' + k, B(-2.4 + step, 3.5, s * 0.98), (0.7, 0.8, 0.7), BODY_R, blend=0.5, comb=(0, -1, 0))]
        parts += [Ellipsoid('fpaw' + k, B(1.4 + step, 1.0, s * 0.96), (1.8, 1.0, 1.35), BODY_R, blend=0.6, comb=FWD)]
        parts += toes('ftoe' + k, B(1.3 + step, 0.55, s * 0.96), FWD, (0, 1, 0), size=0.95)
    return Body(parts)


FAR_Z = -170.0


def slabs(ox, oz, dx, dz):
    """Ray against the post's square footprint, all in its own frame: entry
    and exit distances and whether the entry is through a face across u."""
    h = POST_H
    with np.errstate(divide='ignore', invalid='ignore'):
        tu1, tu2 = (-h - ox) / dx, (h - ox) / dx
        tw1, tw2 = (-h - oz) / dz, (h - oz) / dz
    tun, tuf = np.minimum(tu1, tu2), np.maximum(tu1, tu2)
    twn, twf = np.minimum(tw1, tw2), np.maximum(tw1, tw2)
    return np.maximum(tun, twn), np.minimum(tuf, twf), tun > twn


def post_hit(origin, dirs):
    """Distance along each ray to the post (inf where missed) and the normal there."""
    ou, ow = post_local(origin[0] - POST_C[0], origin[2] - POST_C[1])
    du, dw = post_local(dirs[:, 0], dirs[:, 2])
    tn, tf, uface = slabs(ou, ow, du, dw)
    hit = (tn < tf) & (tn > 0)
    t = np.where(hit, tn, np.inf)
    nu = np.where(uface, -np.sign(du), 0.0)
    nw = np.where(uface, 0.0, -np.sign(dw))
    nx, nz = post_world(nu, nw)
    N = np.stack([nx, 0 * nx, nz], axis=1)
    return t, N, uface


def post_shadow(P, L):
    """Light reaching ground points P past the post: the share of a small sun
    disc that a ray from each point can see past the post's footprint, so the
    shadow is sharp at its foot and softens with the distance."""
    base = np.arctan2(L[2], L[0])
    pu, pw = post_local(P[:, 0] - POST_C[0], P[:, 2] - POST_C[1])
    lit = np.zeros(len(P))
    offsets = np.linspace(-0.035, 0.035, 9)
    for o in offsets:
        du, dw = post_local(np.cos(base + o), np.sin(base + o))
        tn, tf, _ = slabs(pu, pw, du, dw)
        lit += ~((tn < tf) & (tf > 0))
    return lit / len(offsets)


def post_distance(P):
    """Distance on the ground from points P to the post's footprint."""
    pu, pw = post_local(P[:, 0] - POST_C[0], P[:, 2] - POST_C[1])
    du = np.maximum(np.abs(pu) - POST_H, 0)
    dw = np.maximum(np.abs(pw) - POST_H, 0)
    return np.hypot(du, dw)


class Peering(cp.Scene):
    seed = 7
    fur_len = 0.42
    shadow_k = 4.0
    body_ao = 2.0
    env_ao = 3.0
    streak = 0.9
    streak_len = 6
    fur_scale = 1.0
    sheen = 0.08
    soften = 0.4
    tonemap = True
    wrap = 0.2

    def __init__(self):
        self.body = build_body()
        self.names = [p.name for p in self.body.parts]
        self.light = cp.norm(v3(-0.60, 0.58, 0.55))
        self.key = v3(1.0, 0.94, 0.82) * 1.8
        self.sky = v3(0.62, 0.74, 0.95) * 0.36
        self.bounce = (v3(0.30, 0.28, 0.24) * 0.35, v3(0, 1, 0))
        self.noise = cp.Noise(71)
        self.noise2 = cp.Noise(72)
        self.bound = (B(-6, 18, 0), 26)

    def camera(self, w, h):
        return cp.Camera(CAM_EYE, CAM_AT, 44.0, w, h)

    def env(self, origin, dirs):
        L = self.light
        with np.errstate(divide='ignore', invalid='ignore'):
            tg = np.where(dirs[:, 1] < -1e-6, -origin[1] / dirs[:, 1], np.inf)
            tw = np.where(dirs[:, 2] < -1e-6, (FAR_Z - origin[2]) / dirs[:, 2], np.inf)
        tp, Np, _ = post_hit(origin, dirs)
        t = np.minimum(np.minimum(tg, tw), tp)
        ground = tg <= t
        onpost = (tp <= t) & ~ground
        P = origin + dirs * np.where(np.isfinite(t), t, 0)[:, None]
        N = np.where(ground[:, None], v3(0, 1, 0)[None, :], v3(0, 0, 1)[None, :])
        N = np.where(onpost[:, None], Np, N)

        # paving: rectangular granite setts in running bond, sunken joints
        gx, gz = P[:, 0] / 30.0, P[:, 2] / 20.0
        iz = np.floor(gz)
        gx = gx + 0.5 * (iz % 2)
        ix = np.floor(gx)
        fx, fz = gx - ix, gz - iz
        joint = np.minimum(np.minimum(fx, 1 - fx) * 30.0, np.minimum(fz, 1 - fz) * 20.0)
        slab = self.noise(np.stack([ix * 3.1, iz * 2.7, ix * 0 + 0.5], axis=1), 1.0)
        grit = (0.86 + 0.16 * self.noise.fbm(P * v3(1, 0, 1), 0.07, 4)
                + 0.12 * (self.noise2(P * v3(1, 0, 1), 1.8) - 0.5))
        stone = np.outer(grit * (0.85 + 0.3 * slab), v3(0.13, 0.125, 0.12))
        stone = stone * (0.35 + 0.65 * smoothstep(0.2, 1.0, joint))[:, None]

        # the post: cast concrete, pale, with the marks of its shuttering and
        # a few pits; darker and damp where it stands in the paving
        concrete = (0.82 + 0.10 * self.noise.fbm(P, 0.25, 4) + 0.06 * (self.noise2(P, 2.2) - 0.5))
        lift = smoothstep(0.55, 0.75, self.noise2.fbm(P * v3(1, 0.15, 1), 0.12, 3)) * 0.08
        pits = smoothstep(0.84, 0.9, self.noise(P, 2.6)) * 0.25
        seam = smoothstep(0.5, 0.0, np.abs(P[:, 1] - 34.0)) * 0.25
        postc = np.outer(np.clip(concrete - lift - pits - seam, 0.2, 1), v3(0.50, 0.49, 0.46))
        postc = postc * (0.7 + 0.3 * smoothstep(0.0, 4.0, P[:, 1]))[:, None]

        # behind: a plastered wall with a dark doorway on the left, a hedge on the right
        x = P[:, 0]
        y = P[:, 1]
        plaster = np.outer(0.85 + 0.15 * self.noise.fbm(P, 0.05, 3), v3(0.42, 0.37, 0.30))
        door = ((x > -96) & (x < -46) & (y < 120)).astype(float)
        jamb = (((np.abs(x + 96) < 5) | (np.abs(x + 46) < 5)) & (y < 126)) | ((np.abs(y - 123) < 4) & (x > -101) & (x < -41))
        inside = np.outer(0.6 + 0.4 * self.noise.fbm(P, 0.04, 2), v3(0.035, 0.03, 0.025))
        wall = mix(plaster, inside, door[:, None])
        wall = np.where(jamb[:, None], v3(0.09, 0.055, 0.03)[None, :], wall)
        leaves = self.noise.fbm(P * v3(1, 1, 0), 0.06, 4)
        sun = smoothstep(0.64, 0.80, self.noise2.fbm(P * v3(1, 1, 0), 0.035, 3))
        hedge = np.outer(0.5 + 0.9 * leaves, v3(0.03, 0.06, 0.022)) + np.outer(sun, v3(0.10, 0.14, 0.04))
        edge = -20 + 12 * (self.noise.fbm(P * v3(0, 1, 0), 0.05, 2) - 0.5)
        wallmix = smoothstep(edge + 6, edge - 6, x)
        backdrop = mix(hedge, wall, wallmix[:, None]) * 0.55

        A = np.where(ground[:, None], stone, backdrop)
        A = np.where(onpost[:, None], postc, A)
        gi = np.nonzero(ground & np.isfinite(t))[0]
        sh = np.ones(len(P))
        sh[gi] = post_shadow(P[gi], L)
        # the post's foot: a tight dark line where it meets the paving
        sh[gi] *= 0.4 + 0.6 * smoothstep(0.0, 5.0, post_distance(P[gi]))
        # where a paw stands on the ground, the tight dark line of contact
        c, rad = self.bound
        near = gi[np.linalg.norm(P[gi] - np.asarray(c, float), axis=1) < rad]
        if len(near):
            dcat = self.body.sdf(P[near])
            sh[near] *= 0.08 + 0.92 * smoothstep(0.0, 3.2, dcat) ** 0.6
        # shade keeps the sky's light: only the sun's share goes
        A = A * (0.32 + 0.68 * sh)[:, None]
        return t, P, N, A

    def W(self, wts, *prefixes):
        return sum(wts[i] for i, n in enumerate(self.names) if n.startswith(prefixes))

    def coat(self, P, N, wts):
        # colour-point: a cream body that warms to fawn on the back, the points
        # (mask, ears, legs) seal brown, darkest at the tips
        cream = v3(0.72, 0.62, 0.46)
        fawn = v3(0.50, 0.38, 0.24)
        seal = v3(0.016, 0.008, 0.004)
        rel = P - B(0, 0, 0)
        up = rel[:, 1]
        n2 = self.noise2.fbm(P, 0.8, 2)
        body = mix(cream[None, :], fawn[None, :], smoothstep(16, 24, up + 2 * (n2 - 0.5))[:, None])
        legs = np.clip(self.W(wts, 'arm', 'elbow', 'carpal', 'fpaw', 'ftoe'), 0, 1)
        legpt = smoothstep(15.0, 6.0, up) * legs
        ears = np.clip(self.W(wts, 'hear'), 0, 1)
        Pl = HEAD.local(P)
        hx, hy, hz = Pl[:, 0], Pl[:, 1], Pl[:, 2]
        # the mask: round the eyes, down the nose, over the muzzle and whisker pads
        md = np.hypot(hx / 4.6, (hy - 0.1) / 4.0) + 0.12 * (n2 - 0.5)
        mask = smoothstep(1.2, 0.75, md) * smoothstep(-1.0, 0.6, hz)
        headw = np.clip(self.W(wts, 'h') - self.W(wts, 'heel'), 0, 1)
        pts = np.clip(np.maximum(np.maximum(mask * headw, ears), legpt), 0, 1)
        alb = mix(body, seal[None, :], pts[:, None])
        alb = alb * (0.9 + 0.2 * n2)[:, None]
        fur = np.ones(len(P))
        gloss = np.full(len(P), 0.05)
        HEAD.paint(P, N, wts, self.names, alb, fur, gloss, self.noise)
        return alb, fur, gloss

    def post(self, img, depth, alpha, cam):
        H, W_ = depth.shape
        focus = np.linalg.norm(CAM_EYE - HEAD_T)
        d = np.where(np.isfinite(depth), depth, 1e4)
        k = W_ / 560
        coc = np.clip(np.abs(1 - focus / d) * 8.0 * k, 0, 10 * k)
        img = cp.depth_of_field(img, alpha, coc, [0.0, 1.0, 2.5, 5.0, 10.0], k)
        yy, xx = np.mgrid[0:H, 0:W_]
        u, v = xx / W_ - 0.45, yy / H - 0.5
        img = img * (1 - 0.4 * (u * u + v * v) * 2.0)[..., None]
        rng = np.random.default_rng(77)
        grain = cp.blur(rng.standard_normal((H, W_)), 0.6 * k)
        img = img * (1 + 0.035 * grain)[..., None]
        return img


def main():
    scene = Peering()

    def svg(uri):
        cam = scene.camera(280, 200)
        out = SVG.replace('@PHOTO@', uri)
        out = out.replace('@WHISKERS@', HEAD.whiskers(cam, opacity=0.8) + '\n' + HEAD.catchlights(cam, scene.light))
        return out

    cp.run(scene, svg)


SVG = '''<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="280" height="200" viewBox="0 0 280 200">
<!-- Fortune picture 7: a pale colour-point cat peering around a concrete post on paving stones.
     The photograph and the whiskers are made by tools/catphoto/image7.py: change that and run it again rather than this file. -->
<defs>
  <filter id="b06" x="-30%" y="-30%" width="160%" height="160%"><feGaussianBlur stdDeviation="0.6"/></filter>
</defs>
<image width="280" height="200" xlink:href="@PHOTO@"/>
@WHISKERS@
<!-- lettering: yellow with an orange shadow towards the lower right, as the sun throws it -->
<g font-family="Noto Serif CJK JP" font-weight="900" font-size="84" text-anchor="middle">
  <g fill="#c05000" stroke="#c05000" stroke-width="2" stroke-linejoin="round" filter="url(#b06)">
    <text x="219.5" y="90.5">寿</text>
    <text x="219.5" y="179.5">吉</text>
  </g>
  <g class="rank" fill="#ffe03a" stroke="#ffe03a" stroke-width="1.6" stroke-linejoin="round">
    <text x="217" y="88">寿</text>
    <text x="217" y="177">吉</text>
  </g>
</g>
</svg>
'''

if __name__ == '__main__':
    main()
