# SPDX-License-Identifier: MIT

"""Coats: colour, fur length and fur density over the cat's body at rest.

Positions are those of the rest pose (catbody: nose towards +x, left +y, up
+z, metres); the head's points are in the head's rest frame plus
catbody.HEAD_REST.  Colours are linear RGB.
"""
import numpy as np

import catbody

HX, HY, HZ = catbody.HEAD_REST


def _hash(ix, iy, iz, seed):
    h = (ix * 374761393 + iy * 668265263 + iz * 2147483647 + seed * 144665) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def noise(p, scale, seed=0):
    """Smooth value noise in [-1, 1] with features about `scale` metres across."""
    q = p / scale
    i = np.floor(q).astype(np.int64)
    f = q - i
    f = f * f * (3 - 2 * f)
    out = 0.0
    for dx in (0, 1):
        for dy in (0, 1):
            for dz in (0, 1):
                w = (f[:, 0] if dx else 1 - f[:, 0]) * (f[:, 1] if dy else 1 - f[:, 1]) * (f[:, 2] if dz else 1 - f[:, 2])
                out = out + w * _hash(i[:, 0] + dx, i[:, 1] + dy, i[:, 2] + dz, seed)
    return out * 2 - 1


def fbm(p, scale, seed=0, octaves=3):
    return sum(noise(p, scale / 2 ** k, seed + k) * 0.5 ** k for k in range(octaves)) / 1.75


def smooth(a, b, x):
    t = np.clip((x - a) / (b - a), 0, 1)
    return t * t * (3 - 2 * t)


def srgb(c):
    c = np.asarray(c, float) / 255.0
    return np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)


class TabbyAndWhite(catbody.Coat):
    """A brown mackerel tabby with a white muzzle, bib, belly and socks."""
    ground = srgb((150, 112, 72))
    pale = srgb((196, 164, 120))
    stripe = srgb((34, 25, 18))
    white = srgb((236, 232, 222))
    iris = (srgb((120, 128, 30)), srgb((190, 170, 60)))
    nose = srgb((196, 122, 116))
    inner_ear = srgb((200, 150, 140))
    whisker = (0.88, 0.86, 0.82)
    pupil = 0.30

    def __init__(self, seed=0, white_level=0.0):
        self.seed = seed
        self.white_level = white_level

    def _head_local(self, rest):
        return rest - np.array([HX, HY, HZ])

    def white_mask(self, rest, part, region):
        x, y, z = rest.T
        n = fbm(rest, 0.05, self.seed + 10)
        # belly, chest and throat: the line rises towards the front, to the chin
        line = 0.150 + 0.9 * np.clip(x + 0.01, 0, None) + 0.014 * n + self.white_level
        w = smooth(line + 0.004, line - 0.004, z)
        # the forelegs white to the elbow in front, the hind feet to the hock
        legs = np.where(region == 'foreleg', smooth(0.105, 0.090, z + 0.01 * n),
                        np.where(region == 'hindleg', smooth(0.085, 0.070, z + 0.01 * n), 0))
        w = np.maximum(w, legs)
        # the face: white muzzle and chin, and an inverted V up the bridge of the nose
        h = self._head_local(rest)
        hx, hy, hz = h.T
        nh = fbm(rest, 0.02, self.seed + 20)
        muzzle = smooth(-0.002, -0.008, hz - 0.004 * nh) * smooth(0.010, 0.022, hx)
        blaze = smooth(0.004, 0.0015, np.abs(hy) - 0.30 * (0.020 - hz) - 0.0015 * nh) * smooth(0.022, 0.030, hx)
        throat = smooth(-0.010, -0.022, hz + 0.006 * nh) * smooth(-0.02, 0.0, hx)
        face = np.maximum(np.maximum(muzzle, blaze), throat)
        w = np.where(part == 1, face, w)
        w = np.where(part >= 2, 0, w)
        return np.clip(w, 0, 1)

    def tabby(self, rest, part, region):
        """1 where the dark markings are."""
        x, y, z = rest.T
        n = fbm(rest, 0.03, self.seed + 1)
        # mackerel: narrow stripes curving down round the ribs, thinning to the belly
        phase = (x + 0.45 * np.clip(0.235 - z, 0, None) ** 1.3 + 0.006 * n) / 0.026
        band = 0.5 + 0.5 * np.cos(2 * np.pi * phase)
        width = 0.55 + 0.25 * smooth(0.17, 0.24, z)
        body = smooth(width, width + 0.12, band + 0.15 * noise(rest, 0.008, self.seed + 2))
        # the dark line along the spine
        spine = smooth(0.014, 0.006, np.abs(y) + 0.003 * n) * smooth(0.215, 0.235, z)
        body = np.maximum(body, spine)
        # bars across the legs and rings round the tail, its tip dark
        legs = smooth(0.62, 0.78, 0.5 + 0.5 * np.cos(2 * np.pi * (z + 0.004 * n) / 0.022))
        tail_t = -x - 0.20
        tail = np.maximum(smooth(0.55, 0.7, 0.5 + 0.5 * np.cos(2 * np.pi * (tail_t + 0.003 * n) / 0.032)),
                          smooth(0.26, 0.29, tail_t))
        t = np.where(region == 'tail', tail, np.where(np.isin(region, ('foreleg', 'hindleg')), legs, body))
        # the head: the M over the forehead and a line back from each eye's corner
        h = self._head_local(rest)
        hx, hy, hz = h.T
        nh = noise(rest, 0.006, self.seed + 3)
        fore = smooth(0.6, 0.8, 0.5 + 0.5 * np.cos(2 * np.pi * (hy + 0.001 * nh) / 0.0085)) \
            * smooth(0.012, 0.020, hz) * smooth(0.030, 0.016, hx)
        cheek = np.zeros_like(hx)
        for s in (1, -1):
            # a line from the outer corner of the eye back across the cheek
            d = np.abs(hz - 0.002 + 0.35 * (0.012 - hx)) + 0.2 * np.abs(s * hy - 0.03)
            cheek = np.maximum(cheek, smooth(0.0035, 0.0015, d + 0.0008 * nh) * (s * hy > 0.02) * smooth(0.018, 0.008, hx))
        crown = smooth(0.55, 0.75, 0.5 + 0.5 * np.cos(2 * np.pi * (hx + 0.002 * nh) / 0.012)) * smooth(0.022, 0.030, hz) * (hx < 0.012)
        head = np.maximum(np.maximum(fore, cheek), crown)
        t = np.where(part == 1, head, t)
        t = np.where(part == 2, 0.25, t)
        return np.clip(t, 0, 1)

    def colour(self, rest, part, region):
        x, y, z = rest.T
        # the ground lightens towards the belly and inside the legs
        g = self.ground + (self.pale - self.ground) * smooth(0.20, 0.14, z)[:, None]
        n = fbm(rest, 0.01, self.seed + 5)
        g = g * (1 + 0.12 * n)[:, None]
        t = self.tabby(rest, part, region)[:, None]
        c = g + (self.stripe - g) * t
        w = self.white_mask(rest, part, region)[:, None]
        c = c + (self.white - c) * w
        h = self._head_local(rest)
        hx, hy, hz = h.T
        # nose leather, the dark rims of the eyelids and lips, the inside of the ears
        nose = smooth(0.0062, 0.0050, np.linalg.norm((h - [0.0505, 0, -0.0030]) * [1.6, 1, 1.3], axis=1))
        c = np.where(((part == 1) & (nose > 0))[:, None], c + (self.nose - c) * nose[:, None], c)
        rim = np.zeros_like(hx)
        for s in (1, -1):
            e, g_ = catbody._eye_frame(s)
            rim = np.maximum(rim, smooth(0.0114, 0.0103, np.linalg.norm(h - e, axis=1)))
        lip = smooth(0.0022, 0.0008, np.abs(hz + 0.0215 + 0.25 * np.abs(hy) - 0.0) ) * smooth(0.026, 0.032, hx) * (np.abs(hy) < 0.02)
        dark = np.maximum(rim, lip) * (part == 1)
        c = c + (srgb((30, 22, 18)) - c) * dark[:, None]
        c = np.where((part == 3)[:, None], self.inner_ear, c)
        return c

    def length(self, rest, part, region):
        x, y, z = rest.T
        L = np.full(len(rest), 0.011)
        L = L + 0.004 * smooth(0.17, 0.13, z)            # belly and chest fur is longer
        L = np.where(region == 'tail', 0.0095, L)
        legs = np.isin(region, ('foreleg', 'hindleg'))
        L = np.where(legs, 0.0045 + 0.0065 * smooth(0.02, 0.14, z), L)
        h = self._head_local(rest)
        hx, hy, hz = h.T
        face = 0.0045 + 0.004 * smooth(0.0, -0.02, hx) + 0.003 * smooth(0.02, 0.032, np.abs(hy)) * smooth(0.02, 0.0, hx)
        face = np.where(hx > 0.028, 0.0032, face)
        L = np.where(part == 1, face, L)
        L = np.where(part == 2, 0.0032, L)
        return L

    def density(self, rest, part, region):
        d = np.ones(len(rest))
        h = self._head_local(rest)
        hx, hy, hz = h.T
        nose = np.linalg.norm((h - [0.0505, 0, -0.0030]) * [1.6, 1, 1.3], axis=1) < 0.0064
        eyes = np.zeros(len(rest), bool)
        for s in (1, -1):
            e, g = catbody._eye_frame(s)
            eyes |= np.linalg.norm(h - e, axis=1) < 0.0118
        face = (part == 1) & (nose | eyes)
        d = np.where(face, 0.0, d)
        d = np.where(part == 3, 0.0, d)
        # the pads under the paws
        d = np.where((part == 0) & (rest[:, 2] < 0.004), 0.0, d)
        return d
