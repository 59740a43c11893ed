# SPDX-License-Identifier: MIT

"""父ちゃん, the cat of fortune picture 10 (picture 5, drawn by hand, shows
him too): a white cat with black and orange patches, lying stretched out on
its right side.  The title's cats are built from the same body.

The cat lies in a ground frame: f forward along his spine (towards the head),
d across the ground from belly (negative) to back (positive), h up.  The
torso is rolled a little onto its back side, as a cat lying on its side rests.
"""
import numpy as np

import catphoto as cp
from catphoto import Body, Cone, Ellipsoid, Head, frame, limb, toes, v3, smoothstep, mix

UP = v3(0, 1, 0)


class Father:
    """The cat placed at origin (a point on the ground under his chest),
    facing heading (a horizontal direction), looking at the point look_at."""

    def __init__(self, origin, heading, look_at, crown=(0.0, 0.0, 1.0), tail=None, prefix='', crown_world=None):
        self.O = np.asarray(origin, float)
        self.FWD = cp.norm(np.asarray(heading, float) * v3(1, 0, 1))
        self.DORS = cp.norm(np.cross(self.FWD, UP))     # back, away from the belly
        if self.DORS[2] > 0:
            self.DORS = -self.DORS
        # the torso's axes: rolled onto the back by about 17 degrees
        dt = cp.norm(self.DORS + 0.3 * UP)
        lt = np.cross(dt, self.FWD)
        if lt[1] < 0:
            lt = -lt
        self.R = np.stack([self.FWD, dt, lt], axis=1)
        centre = self.G(15.5, -0.5, 7.0)
        face = np.asarray(look_at, float) - centre
        # crown_world: the way the top of his head points, as a world direction
        crown = cp.norm(self.FWD * crown[0] + self.DORS * crown[1] + UP * crown[2]) if crown_world is None \
            else cp.norm(np.asarray(crown_world, float))
        self.head = Head('h', R=frame(crown, face), T=centre, s=1.35,
                         iris=('#6a5a10', '#c8b040'), nose='#c48a80', skin=('#d8a8a0', '#5a3030'),
                         pupil=(0.3, 0.8), lid=0.9)
        self.head.eye_depth = 0.15
        self.head.cheek_fluff = 1.6
        self.head.muzzle_drop = 0.3
        self.head.EYE_R = 1.2
        self.head.EYES = [v3(-1.78, 1.2, 2.4), v3(1.78, 1.2, 2.4)]
        # the tail's joints past the root, (f, d, h, radius) each
        self.tail = tail or [(-27.5, 2.6, 2.4, 1.85), (-34.0, 1.4, 1.75, 1.7),
                             (-39.0, -2.6, 1.55, 1.55), (-41.0, -7.5, 1.4, 1.3)]
        self.body = self.build()
        # several cats can share a scene: each one's parts carry its prefix
        self.prefix = prefix
        for p in self.body.parts:
            p.name = prefix + p.name
        self.head.prefix = prefix + 'h'
        self.names = [p.name for p in self.body.parts]

    def G(self, f, d, h):
        return self.O + self.FWD * f + self.DORS * d + UP * h

    def build(self):
        G, R, FWD, DORS = self.G, self.R, self.FWD, self.DORS
        back = -FWD
        H = self.head
        parts = [
            Ellipsoid('ribs', G(-4.0, 0.8, 5.3), (8.5, 7.2, 5.6), R, comb=back),
            Ellipsoid('chest', G(2.0, -0.5, 5.0), (5.5, 6.2, 5.0), R, blend=2.5, comb=back, fluff=1.4),
            Ellipsoid('belly', G(-10.5, -0.6, 5.0), (7.2, 7.4, 5.7), R, blend=3.0, comb=back),
            Ellipsoid('rump', G(-17.0, 0.6, 5.5), (6.4, 6.8, 6.0), R, blend=2.5, comb=back),
            Ellipsoid('scapula', G(0.3, 2.2, 9.4), (3.9, 3.2, 1.7), R @ cp.rot(0, 0, 20), blend=2.2, comb=back),
            Cone("neck", G(4.5, 0.8, 5.8), H.w((0, -0.6, -2.0)), 4.9, 3.9, blend=2.2, comb=back),
        ]
        parts += H.parts()
        # the upper foreleg: shoulder, elbow tucked back under the chest, the
        # forearm reaching forward across the ground to the wrist, the paw flat
        parts += limb('arm', [(G(1.2, 0.0, 8.4), 3.3), (G(-1.6, -6.6, 5.0), 2.3),
                              (G(6.2, -10.0, 2.1), 1.7), (G(8.0, -10.6, 1.75), 1.6)], blend=0.9)
        fd0 = cp.norm(FWD - 0.3 * DORS)
        parts += [Ellipsoid('fpaw', G(9.5, -11.0, 1.25), (2.3, 1.15, 1.8), np.stack([fd0, UP, np.cross(fd0, UP)], axis=1),
                            blend=0.6, comb=fd0)]
        parts += toes('ftoe', G(9.5, -11.0, 0.8), fd0, UP, size=1.2)
        # the lower foreleg, stretched forward along the ground under the chin
        parts += limb('larm', [(G(1.0, -2.0, 3.0), 3.0), (G(0.6, -6.0, 2.1), 2.15),
                               (G(8.0, -7.2, 1.7), 1.65), (G(10.1, -7.4, 1.55), 1.55)], blend=0.9)
        parts += [Ellipsoid('lpaw', G(11.5, -7.5, 1.15), (2.3, 1.1, 1.75), np.stack([FWD, UP, np.cross(FWD, UP)], axis=1),
                            blend=0.6, comb=FWD)]
        parts += toes('ltoe', G(11.5, -7.5, 0.7), FWD, UP, size=1.15)
        # the upper hind leg: the thigh down the flank to the knee, the shank
        # back to the hock, the foot on from the hock, resting on the ground
        parts += [Cone('thigh', G(-16.0, 0.5, 7.6), G(-9.5, -8.0, 5.8), 5.3, 3.1, blend=2.4, comb=(-DORS - 0.3 * FWD))]
        parts += limb('shank', [(G(-9.5, -8.0, 5.8), 3.1), (G(-20.0, -10.5, 3.2), 1.85),
                                (G(-19.5, -16.5, 1.6), 1.5)], blend=0.9)
        fd = cp.norm(0.05 * FWD - DORS)
        parts += [Ellipsoid('hpaw', G(-19.8, -18.2, 1.2), (2.5, 1.1, 1.8), np.stack([fd, UP, np.cross(fd, UP)], axis=1),
                            blend=0.6, comb=fd)]
        parts += toes('htoe', G(-19.8, -18.2, 0.75), fd, UP, size=1.2)
        # the lower hind leg, mostly under the upper one: its foot shows beyond
        parts += limb('lshank', [(G(-12.5, -5.0, 2.8), 2.9), (G(-22.0, -8.4, 1.85), 1.7),
                                 (G(-25.4, -12.0, 1.45), 1.35)], blend=0.9)
        fd2 = cp.norm(-0.6 * FWD - DORS)
        parts += [Ellipsoid('lhpaw', G(-26.0, -13.2, 1.1), (2.4, 1.05, 1.7), np.stack([fd2, UP, np.cross(fd2, UP)], axis=1),
                            blend=0.6, comb=fd2)]
        parts += toes('lhtoe', G(-26.0, -13.2, 0.65), fd2, UP, size=1.15)
        # the tail out along the ground behind him, by default the tip curling towards the belly
        parts += limb('tail', [(G(-22.0, 1.6, 5.4), 2.1)] + [(G(f, d, h), r) for f, d, h, r in self.tail], blend=1.2, fluff=2.0)
        return Body(parts)

    def bound(self):
        return (self.G(-12, -3, 4), 36)

    def W(self, wts, *prefixes):
        prefixes = tuple(self.prefix + p for p in prefixes)
        return sum((wts[i] for i, n in enumerate(self.names) if n.startswith(prefixes)), np.zeros(wts.shape[1]))

    def coat(self, P, N, wts, noise, noise2, black, orange, white, spread=1.0):
        """White with an orange and black cap over the head, an orange saddle
        with black in it over the back, a black patch on the rump, an orange
        tail with faint bands.  The patches are shapes in the body's own space,
        so they wrap round it; their edges are ragged along the hair."""
        G = self.G
        n1 = noise.fbm(P, 0.22, 3) - 0.5
        ragged = noise(P * v3(4.0, 1.5, 4.0), 1.0) - 0.5
        headw = np.clip(self.W(wts, 'h') - self.W(wts, 'hpaw', 'htoe'), 0, 1)
        tail = self.W(wts, 'tail')
        legs = self.W(wts, 'arm', 'larm', 'fpaw', 'lpaw', 'ftoe', 'ltoe', 'shank', 'lshank', 'hpaw', 'lhpaw', 'htoe', 'lhtoe')

        def blob(c, r, sq=(1, 1, 1)):
            q = (P - c) @ self.R / np.asarray(sq, float)
            return 1 - np.linalg.norm(q, axis=1) / (r * spread) + 0.55 * n1 + 0.1 * ragged

        saddle = blob(G(-7.5, 3.5, 8.0), 9.5, (1.0, 0.9, 0.8))
        inner = blob(G(-5.5, 4.5, 10.0), 5.0)
        rump = blob(G(-18.0, 4.0, 8.5), 5.6)
        shoulder = blob(G(-0.5, 5.5, 6.0), 3.2)
        body_mask = (1 - headw) * (1 - tail) * (1 - legs)
        orange_m = smoothstep(-0.06, 0.1, saddle) * body_mask
        black_m = np.maximum(smoothstep(-0.06, 0.1, inner), smoothstep(-0.06, 0.1, rump)) * body_mask
        black_m = np.maximum(black_m, smoothstep(-0.06, 0.1, shoulder) * body_mask)
        # the thigh keeps the rump's black to the knee
        black_m = np.maximum(black_m, smoothstep(-0.06, 0.1, rump + 0.3) * self.W(wts, 'thigh'))

        # the head: black over the crown and the far ear, orange over the near
        # ear and cheek, a white blaze down the middle to a white muzzle
        Pl = self.head.local(P)
        hx, hy = Pl[:, 0], Pl[:, 1]
        cap = smoothstep(0.0, 0.5, hy - 0.9 + 0.35 * np.abs(hx) * 0.0 + 1.2 * n1 + 0.25 * ragged)
        blaze = smoothstep(0.95, 0.55, np.abs(hx) - 0.12 * (hy - 1.0) + 0.3 * ragged) * (hy < 5.0)
        cap = cap * (1 - blaze)
        side_black = smoothstep(-0.3, 0.3, -hx + 0.8 * n1)
        h_black = cap * side_black * headw
        h_orange = cap * (1 - side_black) * headw
        # bands on the tail, faint, broken
        along = (P - G(-22.0, 1.6, 5.4)) @ (-self.FWD)
        bands = smoothstep(0.55, 0.85, 0.5 + 0.5 * np.sin(along / 2.6 * 2 * np.pi + 2.0 * n1)) * 0.3
        alb = np.broadcast_to(white, P.shape).copy()
        alb = mix(alb, orange[None, :] * (0.85 + 0.3 * (n1 + 0.5))[:, None], np.clip(orange_m + h_orange, 0, 1)[:, None])
        alb = mix(alb, black[None, :], np.clip(black_m + h_black, 0, 1)[:, None])
        tcol = mix(orange[None, :], orange[None, :] * 0.45, bands[:, None])
        alb = mix(alb, tcol, tail[:, None])
        fur = np.ones(len(P))
        gloss = np.full(len(P), 0.05)
        return alb, fur, gloss

    def catchlights(self, cam, light, r=0.7, opacity=0.95):
        """The key light's reflection on each cornea, drawn crisp over the
        render: a small bright spot where the light's mirror angle meets the eye."""
        out = []
        H = self.head
        for e in H.EYES:
            c = H.w(e - v3(0, 0, H.eye_depth))
            v = cp.norm(cam.eye - c)
            h = cp.norm(v + light)
            # held to the front of the eye, where the lids leave the cornea open
            front = H.d((0, 0, 1))
            p = c + cp.norm(h + 1.2 * front) * H.EYE_R * H.s * 0.95
            (x, y), = cam.project(p[None, :])
            out.append(f'<ellipse cx="{x:.2f}" cy="{y:.2f}" rx="{r:.2f}" ry="{r * 0.8:.2f}"/>')
        return f'<g fill="#fffdf6" opacity="{opacity}">' + ''.join(out) + '</g>'

    def paint_face(self, P, N, wts, alb, fur, gloss, noise):
        self.head.paint(P, N, wts, self.names, alb, fur, gloss, noise)
