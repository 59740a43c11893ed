#!/usr/bin/python3
# SPDX-License-Identifier: MIT

"""Fortune picture 6: a brown tabby-and-white cat standing on stone paving in
front of a sawn log, tail raised, looking at the camera.  Afternoon sun from
the upper left; the log lies behind the plane of focus and the garden far
behind it, both softened by distance.

    tools/catphoto/image6.py > assets/src/Image6.svg
    tools/catphoto/image6.py --png > preview.png      (the photograph alone)
"""
import numpy as np

import catphoto as cp
from catphoto import Body, Cone, Ellipsoid, Head, frame, limb, toes, v3, smoothstep, mix


CAM_EYE = v3(-14.0, 24.0, 107.0)
CAM_AT = v3(-3.5, 22.5, -6.0)

# the cat faces the camera's left; its body runs back and to the right
FWD = cp.norm(v3(-1.0, 0.0, 0.40))
SIDE = cp.norm(np.cross(v3(0, 1, 0), FWD))   # its left side, towards the camera
BODY_R = np.stack([-FWD, v3(0, 1, 0), np.cross(-FWD, v3(0, 1, 0))], axis=1)
ORIGIN = v3(12.5, 0.0, -2.0)


def B(f, u, s):
    """A point in the cat's frame: f forward from the chest, u up, s to its near side."""
    return ORIGIN + FWD * f + v3(0, 1, 0) * u + SIDE * s


HEAD_T = B(6.6, 28.0, 0.2)
# the head turned between the way the cat walks and the lens, so the muzzle shows its depth
HEAD = Head('h', R=frame((0.06, 1.0, 0.05), cp.norm(CAM_EYE - HEAD_T) + 0.75 * FWD),
            T=HEAD_T, s=1.12, iris=('#5e5a14', '#a8a83a'), nose='#c07a74',
            skin=('#d8a09a', '#6a3a34'), pupil=(0.3, 0.82), lid=0.82)
HEAD.eye_depth = 0.12
HEAD.cheek_fluff = 1.5
HEAD.muzzle_drop = 0.3
HEAD.EYE_R = 1.15
HEAD.EYES = [v3(-1.75, 1.15, 2.45), v3(1.75, 1.15, 2.45)]


def build_body():
    back = -FWD
    parts = [
        Ellipsoid('ribs', B(-6.0, 18.0, 0.0), (9.5, 7.0, 6.4), BODY_R, comb=back),
        Ellipsoid('chest', B(0.5, 17.2, 0.0), (4.8, 6.4, 5.2), BODY_R, blend=2.6, comb=(0, -1, 0), fluff=1.5),
        Ellipsoid('belly', B(-14.5, 17.4, 0.2), (7.0, 4.9, 5.6), BODY_R, blend=3.0, comb=back),
        Ellipsoid('loin', B(-19.0, 19.2, 0.0), (5.5, 4.8, 5.4), BODY_R, blend=2.5, comb=back),
        Ellipsoid('rump', B(-23.0, 18.6, 0.0), (5.4, 5.8, 5.6), BODY_R, blend=2.4, comb=back),
        # the neck rises from between the shoulder blades and the chest to the skull
        Cone('neck', B(0.4, 20.5, 0.0), HEAD.w((0, -0.8, -1.8)), 4.4, 3.3, blend=2.0, comb=(0, -1, 0.3)),
        Ellipsoid('scapN', B(-1.5, 22.0, 3.2), (3.4, 4.2, 1.6), BODY_R @ cp.rot(0, 0, -25), blend=2.0, comb=back),
        Ellipsoid('scapF', B(-1.5, 22.0, -3.2), (3.4, 4.2, 1.6), BODY_R @ cp.rot(0, 0, -25), blend=2.0, comb=back),
    ]
    head = HEAD.parts()
    # a fuller muzzle than the common head's, standing out from the face
    for p in head:
        if p.name in ('hmuzzle', 'hpadL', 'hpadR', 'hchin'):
            p.r = p.r * 1.12
            p.c = p.c + HEAD.d((0, 0, 0.3)) * HEAD.s
    parts += head
    # forelegs: the shoulder joint at the front of the chest, the upper arm back
    # to the elbow under the chest, the forearm down to the wrist, the pastern
    # angled forward to the paw; the near one a step ahead of the far one
    for side, k, step in ((1, '', 2.6), (-1, '2', -1.8)):
        s = 3.1 * side
        parts += limb('arm' + k, [(B(1.2 + step * 0.1, 18.0, s), 2.7), (B(-3.2 + step * 0.4, 12.0, s * 1.02), 2.0),
                                  (B(-1.2 + step, 4.2, s * 0.96), 1.3), (B(0.6 + step, 1.5, s * 0.95), 1.15)],
                      blend=0.9, comb=(0, -1, 0))
        parts += [Ellipsoid('elbow' + k, B(-4.0 + step * 0.4, 12.6, s * 1.02), (1.4, 1.2, 1.3), BODY_R, blend=0.8, comb=(0, -1, 0))]
        # the pad behind the wrist
        parts += [Ellipsoid('carpal' + k, B(-2.3 + step, 3.6, s * 0.96), (0.7, 0.8, 0.7), BODY_R, blend=0.5, comb=(0, -1, 0))]
        parts += [Ellipsoid('fpaw' + k, B(1.4 + step, 1.0, s * 0.95), (1.8, 1.0, 1.35), BODY_R, blend=0.6, comb=FWD)]
        parts += toes('ftoe' + k, B(1.3 + step, 0.55, s * 0.95), FWD, (0, 1, 0), size=0.95)
    # hind legs: the thigh from the hip to the knee under the flank, the shank
    # back to the hock, the foot down to the paw; the far one a step ahead
    for side, k, step in ((1, '', -2.0), (-1, '2', 2.6)):
        s = 3.0 * side
        knee = B(-18.6 + step * 0.3, 11.4, s * 1.35)
        hock = B(-25.6 + step, 6.8, s * 1.15)
        parts += [Cone('thigh' + k, B(-22.0, 18.5, s * 1.0), knee, 4.9, 2.4, blend=2.4, comb=back)]
        parts += limb('shank' + k, [(knee, 2.1), (hock, 1.1), (B(-24.2 + step, 1.4, s * 1.05), 1.0)], blend=0.7, comb=back)
        parts += [Ellipsoid('heel' + k, hock + FWD * -0.8 + v3(0, -0.2, 0), (0.9, 1.2, 0.8), BODY_R, blend=0.5, comb=(0, -1, 0))]
        parts += [Ellipsoid('hpaw' + k, B(-23.0 + step, 1.0, s * 1.05), (1.9, 0.95, 1.3), BODY_R, blend=0.6, comb=FWD)]
        parts += toes('htoe' + k, B(-23.2 + step, 0.55, s * 1.05), FWD, (0, 1, 0), size=0.85)
    # the tail raised from the croup, its tip curling forward
    parts += limb('tail', [(B(-27.0, 20.5, 0.0), 1.7), (B(-30.0, 25.0, 0.2), 1.5), (B(-31.0, 32.0, 0.5), 1.4),
                           (B(-29.8, 38.5, 0.8), 1.3), (B(-27.0, 43.0, 1.0), 1.15), (B(-23.8, 44.2, 1.2), 0.9)],
                  blend=1.0)
    return Body(parts)


# the log: a sawn trunk lying behind the cat, its cut end towards the camera's left
LOG_A = cp.norm(v3(1.0, 0.0, -0.62))
LOG_R = 13.0
LOG_C0 = v3(-42.0, LOG_R, -44.0)
LOG_LEN = 260.0
FAR_Z = -420.0


def log_hit(origin, dirs):
    """Distance along each ray to the log (inf where missed), the normal there,
    and whether it is the cut end."""
    a = LOG_A
    w = origin - LOG_C0
    dp = dirs - np.outer(dirs @ a, a)
    wp = w - (w @ a) * a
    A = np.einsum('ij,ij->i', dp, dp)
    Bq = 2 * (dp @ wp)
    C = wp @ wp - LOG_R * LOG_R
    disc = Bq * Bq - 4 * A * C
    t_side = np.full(len(dirs), np.inf)
    ok = disc > 0
    t1 = (-Bq[ok] - np.sqrt(disc[ok])) / (2 * A[ok])
    s1 = (w @ a) + t1 * (dirs[ok] @ a)
    good = (t1 > 0) & (s1 > 0) & (s1 < LOG_LEN)
    tmp = np.full(ok.sum(), np.inf)
    tmp[good] = t1[good]
    t_side[ok] = tmp
    # the cut end: the disc at s = 0
    da = dirs @ a
    with np.errstate(divide='ignore', invalid='ignore'):
        t_cap = -(w @ a) / da
    pc = origin + dirs * t_cap[:, None]
    rc = np.linalg.norm((pc - LOG_C0) - np.outer((pc - LOG_C0) @ a, a), axis=1)
    t_cap = np.where((t_cap > 0) & (rc < LOG_R) & np.isfinite(t_cap), t_cap, np.inf)
    cap = t_cap < t_side
    t = np.minimum(t_side, t_cap)
    P = origin + dirs * np.where(np.isfinite(t), t, 0)[:, None]
    q = P - LOG_C0
    radial = q - np.outer(q @ a, a)
    N = radial / (np.linalg.norm(radial, axis=1, keepdims=True) + 1e-9)
    N = np.where(cap[:, None], -a[None, :], N)
    return t, N, cap


def log_shadow(P, L):
    """How much light reaches the points P past the log: a soft edge that
    widens with the distance to the log."""
    a = LOG_A
    w0 = P - LOG_C0
    # the closest approach of each shadow ray to the log's axis
    b = L @ a
    d = w0 @ L
    e = w0 @ a
    den = 1 - b * b
    t = (b * e - d) / den
    s = np.clip((e - b * d) / den, 0, LOG_LEN)
    t = np.maximum(t, 0)
    closest = P + np.outer(t, L) - (LOG_C0 + np.outer(s, a))
    dist = np.linalg.norm(closest, axis=1)
    pen = 0.6 + 0.04 * t
    return smoothstep(-pen, pen, dist - LOG_R)


class Standing(cp.Scene):
    seed = 6
    fur_len = 0.42
    shadow_k = 7.0
    body_ao = 2.0
    env_ao = 3.0
    streak = 1.1
    streak_len = 6
    fur_scale = 1.0
    sheen = 0.08
    soften = 0.4
    tonemap = True
    exposure = 1.0
    wrap = 0.15

    def __init__(self):
        self.body = build_body()
        self.names = [p.name for p in self.body.parts]
        self.light = cp.norm(v3(-0.70, 0.72, 0.05))
        self.key = v3(1.0, 0.93, 0.80) * 2.0
        self.sky = v3(0.62, 0.74, 0.95) * 0.34
        self.bounce = (v3(0.30, 0.27, 0.22) * 0.35, v3(0, 1, 0))
        self.noise = cp.Noise(61)
        self.noise2 = cp.Noise(62)
        self.bound = (B(-12, 22, 0), 34)

    def camera(self, w, h):
        return cp.Camera(CAM_EYE, CAM_AT, 42.0, w, h)

    def env(self, origin, dirs):
        L = self.light
        with np.errstate(divide='ignore', invalid='ignore'):
            tg = np.where(dirs[:, 1] < -1e-6, -origin[1] / dirs[:, 1], np.inf)
            tw = np.where(dirs[:, 2] < -1e-6, (FAR_Z - origin[2]) / dirs[:, 2], np.inf)
        tl, Nl, cap = log_hit(origin, dirs)
        t = np.minimum(np.minimum(tg, tw), tl)
        ground = (tg <= t)
        onlog = (tl <= t) & ~ground
        P = origin + dirs * np.where(np.isfinite(t), t, 0)[:, None]
        N = np.where(ground[:, None], v3(0, 1, 0)[None, :], v3(0, 0, 1)[None, :])
        N = np.where(onlog[:, None], Nl, N)

        # paving: square slabs with sunken joints, each slab its own tone, fine grit
        gx, gz = P[:, 0] / 42.0 + 0.37, P[:, 2] / 42.0 + 0.21
        ix, iz = np.floor(gx), np.floor(gz)
        fx, fz = gx - ix, gz - iz
        joint = np.minimum(np.minimum(fx, 1 - fx), np.minimum(fz, 1 - fz)) * 42.0
        slab = self.noise(np.stack([ix * 3.1, iz * 2.7, ix * 0 + 0.5], axis=1), 1.0)
        grit = (0.86 + 0.16 * self.noise.fbm(P * v3(1, 0, 1), 0.06, 4)
                + 0.10 * (self.noise2(P * v3(1, 0, 1), 1.6) - 0.5))
        stone = np.outer(grit * (0.88 + 0.24 * slab), v3(0.36, 0.33, 0.29))
        stone = stone * (0.35 + 0.65 * smoothstep(0.25, 1.1, joint))[:, None]

        # the log: bark in long ridges along the trunk, the cut end pale wood
        q = P - LOG_C0
        along = q @ LOG_A
        up = v3(0, 1, 0)
        side = np.cross(LOG_A, up)
        ang = np.arctan2(q @ up, q @ side)
        # bark: an irregular net of fissures, stretched along the trunk, between
        # rough plates whose upper faces catch the sun
        arc = ang * LOG_R
        bp = np.stack([along * 0.09, arc * 0.30, along * 0 + 0.4], axis=1)
        nb = self.noise.fbm(bp, 1.0, 3)
        fiss = smoothstep(0.06, 0.0, np.abs(nb - 0.5)) * 0.8 + smoothstep(0.05, 0.0, np.abs(self.noise2.fbm(bp * 1.9, 1.0, 2) - 0.5)) * 0.4
        fiss = np.clip(fiss, 0, 1)
        tone = self.noise2(bp * 0.8, 1.0)
        lit = 0.3 * (nb - 0.5)
        lich = smoothstep(0.6, 0.75, self.noise2.fbm(np.stack([along * 0.05, np.cos(ang) * 2, np.sin(ang) * 2], axis=1), 1.0, 3))
        bark = np.outer((0.7 + 0.45 * tone) * (1 + lit), v3(0.15, 0.10, 0.06))
        # lichen grows on the top of the log, where the rain and light reach
        lich = lich * smoothstep(-0.1, 0.5, (q @ up) / LOG_R)
        bark = mix(bark, v3(0.24, 0.24, 0.16)[None, :], (lich * 0.5)[:, None])
        bark = bark * (1 - 0.75 * fiss)[:, None]
        # the end grain: growth rings, a darker heart, a few radial checks
        rr = np.linalg.norm(q - np.outer(along, LOG_A), axis=1) / LOG_R
        rings = 0.5 + 0.5 * np.sin(rr * 34 + 2.0 * self.noise(q * 0.15, 1.0))
        wood = mix(v3(0.40, 0.24, 0.11)[None, :], v3(0.58, 0.40, 0.22)[None, :], smoothstep(0.0, 0.6, rr)[:, None])
        wood = wood * (0.75 + 0.25 * rings)[:, None]
        check = smoothstep(0.985, 1.0, np.cos((ang + 0.2 * nb) * 3)) * smoothstep(0.1, 0.3, rr)
        wood = wood * (1 - 0.55 * check)[:, None]
        wood = mix(wood, v3(0.22, 0.14, 0.08)[None, :], smoothstep(0.9, 0.96, rr)[:, None])
        logalb = np.where(cap[:, None], wood, bark)

        # the garden: shaded leaves far behind, with a few patches of sun
        leaves = self.noise.fbm(P * v3(1, 1, 0), 0.05, 4)
        sun = smoothstep(0.60, 0.76, self.noise2.fbm(P * v3(1, 1, 0), 0.03, 3)) * smoothstep(60, 220, P[:, 1])
        garden = np.outer(0.5 + 0.9 * leaves, v3(0.035, 0.07, 0.025)) + np.outer(sun, v3(0.20, 0.26, 0.08))
        garden = garden * (0.9 + 0.6 * smoothstep(-40, 200, P[:, 1]))[:, None]

        A = np.where(ground[:, None], stone, garden)
        A = np.where(onlog[:, None], logalb, A)
        # the log's own shadow on the paving, and the dark line where it rests
        sh = np.ones(len(P))
        gi = np.nonzero(ground & np.isfinite(t))[0]
        sh[gi] = log_shadow(P[gi], L)
        qg = P[gi] - LOG_C0
        axial = np.clip(qg @ LOG_A, 0, LOG_LEN)
        dist = np.linalg.norm(qg - np.outer(axial, LOG_A), axis=1) - LOG_R
        sh[gi] *= 0.45 + 0.55 * smoothstep(0.0, 9.0, dist)
        # where a paw stands on the ground, the tight dark line of contact
        c, rad = self.bound
        near = gi[np.linalg.norm(P[gi] - np.asarray(c, float), axis=1) < rad]
        if len(near):
            dcat = self.body.sdf(P[near])
            sh[near] *= 0.08 + 0.92 * smoothstep(0.0, 3.2, dcat) ** 0.6
        A = A * sh[:, None]
        # the garden gets only the sky
        A = np.where(((~ground) & (~onlog))[:, None], A * 0.85, A)
        return t, P, N, A

    def W(self, wts, *prefixes):
        return sum(wts[i] for i, n in enumerate(self.names) if n.startswith(prefixes))

    def coat(self, P, N, wts):
        # brown mackerel tabby over the back, the flanks and the crown; white
        # chest, belly, forelegs and hind feet
        dark = v3(0.055, 0.032, 0.016)
        mid = v3(0.36, 0.22, 0.10)
        pale = v3(0.50, 0.35, 0.18)
        white = v3(0.66, 0.63, 0.58)
        rel = P - B(0, 0, 0)
        along = rel @ FWD
        up = rel[:, 1]
        side = rel @ SIDE
        n1 = self.noise.fbm(P, 0.3, 3)
        n2 = self.noise2.fbm(P, 0.9, 2)
        forelegs = self.W(wts, 'arm', 'elbow', 'carpal', 'fpaw', 'ftoe')
        hindfeet = self.W(wts, 'hpaw', 'htoe')
        shank = self.W(wts, 'shank', 'heel')
        tail = self.W(wts, 'tail')
        headw = self.W(wts, 'h') - self.W(wts, 'hpaw', 'heel', 'htoe')
        # mackerel stripes running down the flanks from the spine line
        # each stripe runs down from the spine and sweeps back over the ribs,
        # unevenly spaced, thinning and breaking up lower on the flank
        ph = (along + 0.32 * (up - 22.0)) / 2.6 + 1.6 * (n1 - 0.5) + 0.2 * np.abs(side) / 3.0
        ragged = self.noise(P * v3(5.0, 1.2, 5.0), 1.0) - 0.5
        width = 0.62 + 0.14 * smoothstep(22.0, 14.0, up)
        stripes = smoothstep(width, width + 0.22, 0.5 + 0.5 * np.sin(ph * 2 * np.pi) + 0.25 * (n2 - 0.5) + 0.35 * ragged)
        stripes = stripes * smoothstep(0.3, 0.5, self.noise2(P, 0.6))
        spine = smoothstep(22.5, 25.0, up + 1.2 * (n2 - 0.5))
        stripes = np.maximum(stripes * smoothstep(13.0, 17.0, up), spine * 0.8)
        # the shank: a few bars across the leg
        legbars = smoothstep(0.55, 0.85, 0.5 + 0.5 * np.sin(up * 1.5 + 2 * (n2 - 0.5)))
        stripes = mix(stripes, legbars * 0.8, np.clip(shank, 0, 1))
        # the tail: dark rings, wider towards the tip
        trel = P - B(-27.0, 20.5, 0.0)
        tl = np.linalg.norm(trel, axis=1)
        rings = smoothstep(0.45, 0.8, 0.5 + 0.5 * np.sin(tl * 1.05 + 0.5 * (n2 - 0.5)))
        rings = np.maximum(rings, smoothstep(26, 30, tl))
        # the white: chest and belly; the line rises towards the front
        whiteline = 14.0 + 2.5 * smoothstep(-10, 0, along) + 5.5 * smoothstep(-1.0, 3.5, along) + 1.6 * (n2 - 0.5)
        is_white = smoothstep(whiteline + 0.6, whiteline - 0.6, up) * (1 - headw) * (1 - tail)
        is_white = np.maximum(is_white, np.clip(forelegs, 0, 1) * smoothstep(-0.5, 0.5, 17.0 - up))
        is_white = np.maximum(is_white, np.clip(hindfeet, 0, 1))
        is_white = np.maximum(is_white * (1 - np.clip(self.W(wts, 'thigh') + shank, 0, 1) * 0.95),
                              np.clip(hindfeet, 0, 1) + np.clip(shank, 0, 1) * smoothstep(4.6, 3.8, up))
        # the head: tabby crown and cheeks with the forehead's M, a white blaze,
        # white muzzle and chin
        Pl = HEAD.local(P)
        hx, hy = Pl[:, 0], Pl[:, 1]
        hwhite = (smoothstep(0.5, -0.4, hy - 0.3 * np.abs(hx) + 0.5 * (n2 - 0.5))
                  * smoothstep(2.4, 1.5, np.abs(hx) - 0.35 * hy))
        blaze = (smoothstep(0.25 + 0.45 * np.clip(2.4 - hy, 0, 3), -0.1, np.abs(hx) + 0.3 * (n2 - 0.5))
                 * smoothstep(2.6, 1.6, hy) * (hy > -0.5))
        hwhite = np.maximum(hwhite, blaze * 0.95)
        # the crown's lines run back from the brow and close up over the skull
        hz_ = Pl[:, 2]
        spread = 1.0 + 0.25 * np.clip(hz_, -2, 3)
        hstripes = (smoothstep(0.72, 0.92, 0.5 + 0.5 * np.sin(hx / spread * 4.6 + np.pi / 2))
                    * smoothstep(2.4, 1.2, np.abs(hx)) * smoothstep(2.8, 3.4, hy))
        cheekline = smoothstep(0.55, 0.85, 0.5 + 0.5 * np.sin(hy * 3.4 - np.abs(hx) * 0.6)) * (np.abs(hx) > 2.5)
        hpat = np.where(hy > 2.5, 0.7 * hstripes + 0.2, 0.5 * cheekline * (hy > -1.0) + 0.12)
        pat = np.where(headw > 0.5, hpat, stripes) * (1 - tail) + rings * tail
        base = mix(pale[None, :], mid[None, :], smoothstep(8, 20, up)[:, None])
        tabby = mix(base, dark[None, :], pat[:, None])
        tabby = tabby * (0.88 + 0.24 * n2)[:, None]
        white_all = np.clip(is_white + hwhite * headw, 0, 1)
        alb = mix(tabby, white[None, :], white_all[:, None])
        fur = np.ones(len(P))
        gloss = np.full(len(P), 0.05)
        HEAD.paint(P, N, wts, self.names, alb, fur, gloss, self.noise)
        return alb, fur, gloss

    def post(self, img, depth, alpha, cam):
        H, W_ = depth.shape
        # depth of field: focused on the cat's eyes; the log, the garden and
        # the nearest paving blur with their distance from that plane
        focus = np.linalg.norm(CAM_EYE - HEAD_T)
        d = np.where(np.isfinite(depth), depth, 1e4)
        k = W_ / 560
        coc = np.clip(np.abs(1 - focus / d) * 6.5 * k, 0, 10 * k)
        img = cp.depth_of_field(img, alpha, coc, [0.0, 1.0, 2.5, 5.0, 10.0], k)
        yy, xx = np.mgrid[0:H, 0:W_]
        u, v = xx / W_ - 0.55, yy / H - 0.5
        img = img * (1 - 0.45 * (u * u + v * v) * 2.0)[..., None]
        rng = np.random.default_rng(66)
        grain = cp.blur(rng.standard_normal((H, W_)), 0.6 * k)
        img = img * (1 + 0.035 * grain)[..., None]
        return img


def main():
    scene = Standing()

    def svg(uri):
        out = SVG.replace('@PHOTO@', uri)
        cam = scene.camera(280, 200)
        out = out.replace('@WHISKERS@', HEAD.whiskers(cam, opacity=0.8) + '\n' + HEAD.catchlights(cam, scene.light))
        return out

    cp.run(scene, svg)


SVG = '''<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="280" height="200" viewBox="0 0 280 200">
<!-- Fortune picture 6: a brown tabby-and-white cat standing on stone paving in front of a sawn log, tail raised, looking at the camera.
     The photograph and the whiskers are made by tools/catphoto/image6.py: change that and run it again rather than this file. -->
<defs>
  <filter id="b06" x="-30%" y="-30%" width="160%" height="160%"><feGaussianBlur stdDeviation="0.6"/></filter>
  <filter id="b2" x="-40%" y="-40%" width="180%" height="180%"><feGaussianBlur stdDeviation="2"/></filter>
</defs>
<image width="280" height="200" xlink:href="@PHOTO@"/>
@WHISKERS@
<!-- lettering: cyan with a blue-violet shadow towards the lower right, as the sun throws it -->
<g font-family="Noto Sans CJK JP" font-weight="900" font-size="80">
  <text x="9.5" y="79.5" fill="#3a22a8" opacity="0.7" filter="url(#b2)">大吉</text>
  <text x="7" y="77" fill="#4a30c8" stroke="#4a30c8" stroke-width="1.5" stroke-linejoin="round" filter="url(#b06)">大吉</text>
  <text class="rank" x="5" y="75" fill="#30e6f6" stroke="#1a2c7a" stroke-width="1" paint-order="stroke">大吉</text>
</g>
</svg>
'''

if __name__ == '__main__':
    main()
